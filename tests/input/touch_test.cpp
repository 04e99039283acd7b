/*
 * Checks which gestures come out of raw mouse input: taps, long presses and hovering through the
 * handler, then dragging, which has its own utility. The slots write a word into a shared list, so
 * a test compares both what fired and in which order. Time is advanced by hand, which lets the
 * limits be tested to the millisecond. The drag tests reuse the same box and compare its position.
 */
#include "input/keys/control_event_handlers.h"
#include "input/touch/drag_util.h"
#include "input/touch/mouse_cursor.h"
#include "input/touch/touch_handler.h"
#include "platform/display/quad.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/buttons/button.h"
#include "support/accessibility_harness.h"

#include <QCursor>

namespace lm {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Touches : public test::AccessibilityHarness {
public:
    Touches() {
        box->setPosition(100, 100);
        handler->onDown(note("down")).onRelease(note("release")).onTap(note("tap"));
        handler->onLongPress(note("long")).onLongPressRelease(note("long release")).onDragOut(note("drag out"));
    }

    void pressFor(Millis duration) {
        mouseDown(Inside);
        advance(duration);
        mouseUp(Inside);
    }

    static constexpr QPointF Inside{150, 150};
    Ref<display::Quad> box = show(make<display::Quad>(100, 100));
    // Needs box, so it has to be declared after it.
    Ref<TouchHandler> handler = make<TouchHandler>(box.get());
};

TEST_F(Touches, APressOf500MsIsALongPressAndNoTap) {
    pressFor(499ms);
    EXPECT_THAT(takeHeard(), ElementsAre("down", "release", "tap"));

    handler->onDoubleTap(note("double"));
    // "long" comes while the button is still down. The double-tap slot and the second of waiting
    // show that no delayed tap follows either.
    pressFor(500ms);
    advance(1s);
    EXPECT_THAT(takeHeard(), ElementsAre("down", "long", "release", "long release"));
}

TEST_F(Touches, WithADoubleTapSlotASingleTapWaits300Ms) {
    handler->onDoubleTap(note("double"));
    pressFor(50ms);
    advance(299ms);
    EXPECT_THAT(takeHeard(), ElementsAre("down", "release"));
    advance(1ms);
    EXPECT_THAT(takeHeard(), ElementsAre("tap"));

    pressFor(50ms);
    // The second release falls 250 ms after the first, within the 300 ms, so both presses become
    // one double tap and the waiting single tap is dropped.
    pressFor(250ms);
    advance(1s);
    EXPECT_THAT(takeHeard(), ElementsAre("down", "release", "down", "release", "double"));

    // This event taps at once, without the wait for a second tap.
    box->dispatch(TouchHandler::EVENT_TYPE_FOCUS_TRIGGERER);
    EXPECT_THAT(takeHeard(), ElementsAre("tap"));
}

TEST_F(Touches, APressThatLeavesTheBoundsIsOver) {
    mouseDown(Inside);
    mouseMove({200, 200});
    EXPECT_THAT(takeHeard(), ElementsAre("down")) << "the edge is inside";
    mouseMove({201, 200});
    // Coming back does not revive the press: neither a long press nor a release follows.
    mouseMove(Inside);
    advance(1s);
    mouseUp(Inside);
    EXPECT_THAT(takeHeard(), ElementsAre("drag out"));
}

TEST_F(Touches, PressingRepeatsUntilTheReleaseOrTheTargetLeaves) {
    handler->onPressing(note("pressing"));
    pressFor(100ms);
    advance(1s);
    // The first call comes with the press itself and three more within the 100 ms; the second
    // after the release adds none.
    EXPECT_EQ(takeHeard().count("pressing"), 4);

    mouseDown(Inside);
    box->removeFromParent();
    advance(1s);
    EXPECT_THAT(takeHeard(), ElementsAre("down", "pressing"));
}

TEST_F(Touches, HoverAndOutFireOnceAndAClickBetweenThemChangesNothing) {
    handler->onHover(note("hover")).onOut(note("out"));
    mouseMove({110, 110});
    click(Inside);
    mouseMove({10, 10});
    EXPECT_THAT(heard, ElementsAre("hover", "down", "release", "tap", "out"));
}

TEST_F(Touches, ASlotMayDisposeTheHandlerWhichGivesTheTargetBack) {
    handler->setTarget(nullptr);
    // The handler makes its target touchable, as the click below is heard, and puts back the value
    // it found. So the value is changed while no target is set.
    box->setTouchable(false);
    handler->setTarget(box.get());
    handler->onRelease({handler, &TouchHandler::dispose});
    click(Inside);
    EXPECT_THAT(heard, ElementsAre("down", "release"));
    EXPECT_FALSE(box->touchable());
}

TEST_F(Touches, EnterAndSpaceNeedTheFocusAndADisabledControlTakesNoTap) {
    kit::FocusManager::enable(stage());
    const auto button = show(make<kit::Button>());
    handler->setTarget(button.get());
    handler->onEnter(note("enter")).onSpace(note("space")).onFocusIn(note("focus"));
    press(Key::Enter);
    press(Key::Tab);
    press(Key::Enter);
    press(Key::Space);
    EXPECT_THAT(takeHeard(), ElementsAre("focus", "enter", "space"));

    button->setIsEnabled(false);
    // Applies the pending disabled state before the click.
    button->validate();
    click(centreOf(*button));
    EXPECT_THAT(heard, IsEmpty());
}

class Drags : public Touches {
public:
    struct Witness : Object, IDragListener {
        void onDragStart(display::DisplayObject&) override { steps += '['; }
        void onDrag(display::DisplayObject&) override { steps += '.'; }
        void onDragStop(display::DisplayObject&) override { steps += ']'; }
        QString steps;
    };
};

TEST_F(Drags, ADraggableViewFollowsWithinItsLeastAndGreatestPosition) {
    const auto witness = make<Witness>();
    // The rectangle is not an area: its x and y are the least position, its width and height the
    // greatest. The box therefore stops at (300, 100).
    DragUtil::makeDragable(*box, QRectF(50, 100, 300, 100), witness);
    // A second call without bounds changes nothing: the limits still hold and the witness still
    // hears one drag.
    DragUtil::makeDragable(*box);
    drag(Inside, {900, 500}, 2);
    EXPECT_EQ(box->position(), QPointF(300, 100));
    EXPECT_EQ(witness->steps, "[..]");

    // The least x is now 100 and the greatest 50. The greatest is applied last, so x ends at 50,
    // while y follows the pointer by 20.
    DragUtil::changeBounds(*box, QRectF(100, 0, 50, 500));
    drag({350, 150}, {0, 170});
    EXPECT_EQ(box->position(), QPointF(50, 120)) << "the greatest x wins over the least";

    DragUtil::makeUnDragable(*box);
    drag({100, 150}, {400, 400});
    EXPECT_EQ(box->position(), QPointF(50, 120));
}

TEST_F(Drags, AOneShotDragEndsAtTheFirstRelease) {
    std::vector<QPointF> pointers;
    const DragUtil::Handler record{Owner::none(),
                                   [&](display::DisplayObject&, QPointF, QPointF at) { pointers.push_back(at); }};
    mouseDown({110, 120});
    // The pointer holds the box 10 right and 20 below its corner, so moving to (310, 220) puts it
    // at (300, 200). The last argument is the pointer during the move, but the box's position at
    // the release.
    DragUtil::dragUntilRelease(*box, record, record);
    mouseMove({310, 220});
    mouseUp({310, 220});
    drag({310, 220}, {600, 600});
    EXPECT_EQ(box->position(), QPointF(300, 200));
    EXPECT_THAT(pointers, ElementsAre(QPointF(310, 220), QPointF(300, 200)));
}

TEST_F(Drags, TheHandCursorsPointWithTheirFingerTip) {
    MouseCursor::init();
    for (const auto& name : {MouseCursor::FINGER_ARROWS, MouseCursor::FINGER_ARROWS_DRAGGING})
        EXPECT_EQ(runtime::cursors::named(name).hotSpot(), QPoint(16, 0));
}

} // namespace
} // namespace lm
