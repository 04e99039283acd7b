/*
 * Feeds mouse, touch, wheel and key input through the harness window and checks which objects hear
 * of it, in what order and with what data. The fixture puts two quads side by side in one panel,
 * so a pointer can cross from one target to another without leaving their parent. Listeners write
 * short names into a shared log, and a test reads it with taken(), which also empties it, so each
 * check sees what happened since the last.
 */
#include "platform/display/quad.h"
#include "platform/display/sprite.h"
#include "support/harness.h"

namespace lm::display {
namespace {

using runtime::MouseButton;
using testing::ElementsAre;
using testing::IsEmpty;

class Input : public test::Harness {
protected:
    Input() {
        // The panel's initializer has already run when this body starts. The left quad covers x
        // from 0 to 100, the right one from 100 to 200.
        left = panel->addChild(make<Quad>(100, 100));
        right = panel->addChild(make<Quad>(100, 100));
        right->setX(100);
    }

    void logTouches(DisplayObject& object, const std::string& name) {
        object.on(TouchEvent::TOUCH, Owner::none(), [this, &object, name](const TouchEvent& event) {
            // Indexed by the touch's phase, so the order must match that of the phase enumeration.
            // An event that holds no touch on the object means that the pointer has left it.
            constexpr const char* Phases[] = {"hover", "began", "moved", "stationary", "ended"};
            const Touch* touch = event.touchOn(&object);
            log.push_back(name + ' ' + (touch ? Phases[int(touch->phase)] : "left"));
        });
    }
    void logEvents(EventDispatcher& source, std::initializer_list<EventName> types) {
        for (const EventName& type : types)
            source.addListener(type, {Owner::none(), [this, type] { log.emplace_back(type.name); }});
    }
    std::vector<std::string> taken() { return std::exchange(log, {}); }
    // GoogleTest calls this before it destroys the fixture, so the log still exists for listeners
    // that restart() may set off.
    void TearDown() override { restart(); }

    std::vector<std::string> log;
    Ref<Sprite> panel = show(make<Sprite>());
    Ref<Quad> left, right;
};

TEST_F(Input, APressStaysWithItsTargetAndLeavingIsAnEventWithoutATouch) {
    logTouches(*left, "a");
    logTouches(*right, "b");
    logTouches(*panel, "panel");

    mouseDown({50, 50});
    EXPECT_THAT(taken(), ElementsAre("a hover", "panel hover", "a began", "panel began"));
    // While pressed, the pointer keeps its target: moving over the right quad and releasing there
    // still goes to the left one. The target is found anew after the end. The panel holds both
    // quads and so hears no "left" until the pointer leaves the window.
    mouseUp({150, 50});
    EXPECT_THAT(taken(),
                ElementsAre("a moved", "panel moved", "a ended", "panel ended", "a left", "b hover", "panel hover"));
    mouseLeave();
    EXPECT_THAT(taken(), ElementsAre("b left", "panel left"));
}

TEST_F(Input, TheStageHearsTheEndOfAPressWhoseTargetIsGone) {
    mouseDown({50, 50});
    // Added after the press, so its beginning is not logged. With its target disposed, the end
    // goes to the stage, followed by a hover there.
    logTouches(stage(), "stage");
    disposeAndClear(left);
    mouseUp({50, 50});
    EXPECT_THAT(log, ElementsAre("stage ended", "stage hover"));
}

TEST_F(Input, TapsCountWhileCloseInTimeAndPlace) {
    std::vector<int> counts;
    panel->on(TouchEvent::TOUCH, panel, [&](const TouchEvent& event) {
        if (const Touch* touch = event.touchOn(panel.get(), TouchPhase::Ended))
            counts.push_back(touch->tapCount);
    });
    // The first three taps are at most 250 ms and 10 units apart and count up. The fourth is 60
    // units away, and the fifth comes after 301 ms, so each of them starts again at 1.
    for (const auto& [pause, x] : {std::pair{0ms, 10}, {250ms, 20}, {250ms, 20}, {100ms, 80}, {301ms, 80}}) {
        advance(pause);
        tap({double(x), 10});
    }
    EXPECT_THAT(counts, ElementsAre(1, 2, 3, 1, 1));
}

TEST_F(Input, EachFingerIsOneTouch) {
    right->setScale(2);
    touchBegin(1, {50, 50});
    touchBegin(2, {120, 20});
    std::vector<Touch> touches;
    panel->on(TouchEvent::TOUCH, panel, [&](const TouchEvent& event) { touches = event.touches; });
    // The right quad starts at x = 100 and is scaled by 2, so 140 on the stage is (140 - 100) / 2
    // = 20 in its own coordinates, and the step of 20 is 10 there. The touch that changed comes
    // first in the event; the resting finger follows as stationary.
    touchMove(2, {140, 20});

    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].target(), right.get());
    EXPECT_EQ(touches[0].locationIn(right.get()), QPointF(20, 10));
    EXPECT_EQ(touches[0].movementIn(right.get()), QPointF(10, 0));
    EXPECT_EQ(touches[1].target(), left.get());
    EXPECT_EQ(touches[1].phase, TouchPhase::Stationary);

    window().handleInput(runtime::TouchInput{runtime::TouchInput::Kind::Cancel, 1, {50, 50}});
    EXPECT_TRUE(touches[0].phase == TouchPhase::Ended && touches[0].isCancelled);
}

TEST_F(Input, MouseEventsThatAProgramDispatchesActLikeRealOnes) {
    logTouches(*right, "b");
    for (const auto& type : {MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP})
        nativeStage().dispatchEvent(MouseEvent(type, {150, 50}));
    const auto synthesized = taken();
    // A real click at the same place must leave the same log as the three dispatched events, which
    // taken() has just cleared.
    click({150, 50});
    EXPECT_THAT(synthesized, ElementsAre("b hover", "b began", "b ended", "b hover"));
    EXPECT_EQ(synthesized, log);
}

TEST_F(Input, NativeObjectsGetClicksAndDoubleClicks) {
    const auto view = nativeStage().addChild(make<Sprite>());
    view->addChild(make<Quad>(100, 100));
    using M = MouseEvent;
    logEvents(*view, {M::ROLL_OVER, M::ROLL_OUT, M::CLICK, M::DOUBLE_CLICK, M::RIGHT_CLICK, M::MIDDLE_CLICK});

    click({50, 50});
    click({50, 50});
    EXPECT_THAT(taken(), ElementsAre("rollOver", "click", "click"));
    // Lets the earlier clicks grow too old to pair with the next tap. Of three quick taps the
    // second becomes a double click, and the third starts a new pair.
    advance(1s);
    view->setDoubleClickEnabled(true);
    for (int i = 0; i < 3; ++i)
        tap({50, 50});
    EXPECT_THAT(taken(), ElementsAre("click", "doubleClick", "click"));
    click({50, 50}, MouseButton::Right);
    click({50, 50}, MouseButton::Middle);
    drag({50, 50}, {500, 50});
    EXPECT_THAT(taken(), ElementsAre("rightClick", "middleClick", "rollOut"));
}

TEST_F(Input, TheWheelAndTheCursorFollowTheObjectUnderThePointer) {
    int lines = 0;
    right->on(MouseEvent::MOUSE_WHEEL, right, [&](const MouseEvent& event) { lines += event.delta; });
    right->setUseHandCursor(true);

    // One step of the wheel counts as three lines, so -2 gives -6. The step over the left quad
    // doesn't reach this listener.
    wheel({150, 50}, -2);
    EXPECT_EQ(window().shownCursor(), "button");
    wheel({50, 50}, 1);
    EXPECT_EQ(window().shownCursor(), "arrow");
    EXPECT_EQ(lines, -6);
    // A cursor set explicitly wins over the hand cursor of the object under the pointer.
    window().setCursor("ibeam");
    mouseMove({150, 50});
    EXPECT_EQ(window().shownCursor(), "ibeam");
}

TEST_F(Input, KeysReachThe2DTreeAndThenTheEditorUnlessHeldBack) {
    QString text;
    logEvents(*right, {KeyboardEvent::KEY_DOWN});
    logEvents(*left, {KeyboardEvent::EDIT_KEY, TextEvents::FOCUS_LOST});
    left->on(TextEvents::TEXT_INPUT, left, [&](const QString& typed) { text += typed; });
    // The high priority lets this listener run before the event reaches the quads. Preventing the
    // default for X leaves its keyDown but drops the edit key and the text. Stopping Left hides
    // its keyDown from the tree, while the editor still gets the edit key.
    nativeStage().on(KeyboardEvent::KEY_DOWN, left,
                     [](KeyboardEvent& event) {
                         if (event.key == Key::X)
                             event.preventDefault();
                         if (event.key == Key::Left)
                             event.stopImmediatePropagation();
                     },
                     {.priority = 99999});
    nativeStage().setFocus(left.get());
    nativeStage().setTextCaret({5, 5, 0, 20});

    type("Axç");
    press(Key::Left);
    press(Key::S, {.control = true});
    EXPECT_EQ(text, "Aç");
    EXPECT_THAT(taken(),
                ElementsAre("keyDown", "editKey", "keyDown", "keyDown", "editKey", "editKey", "keyDown", "editKey"));
    EXPECT_TRUE(nativeStage().isEditingText());

    // Removing an ancestor of the focused object also ends its focus, and with it the window's
    // text entry.
    panel->removeFromParent();
    EXPECT_THAT(taken(), ElementsAre("nativeFocusLost"));
    EXPECT_FALSE(window().textEntry());
}

TEST_F(Input, ACompositionIsClearedBeforeItsResultArrives) {
    for (const auto& type : {TextEvents::COMPOSITION, TextEvents::TEXT_INPUT})
        left->on(type, left, [&](const QString& text, Event& event) {
            log.push_back((event.type().text() + ':' + text).toStdString());
        });
    nativeStage().setFocus(left.get());
    // The second part is text still being composed. When the result arrives, the empty composition
    // comes first, so an editor removes the provisional "~" before it inserts the letter.
    window().handleInput(runtime::TextInput{"", "~"});
    window().handleInput(runtime::TextInput{"ã"});
    EXPECT_THAT(log, ElementsAre("textComposition:~", "textComposition:", "textInput:ã"));
}

TEST_F(Input, KeysHeldWhenTheWindowLosesTheKeyboardGoUp) {
    keyDown(Key::Right);
    // A goes down and up again before the listener exists, which leaves Right as the one key held
    // when the window is deactivated.
    press(Key::A);
    logEvents(nativeStage(), {KeyboardEvent::KEY_UP});
    window().dispatch(runtime::Window::DEACTIVATE);
    EXPECT_THAT(log, ElementsAre("keyUp"));
}

} // namespace
} // namespace lm::display
