/*
 * Checks the pointer that is steered by keys. F9 switches the mode; the controller then turns
 * arrows, Shift, Alt and plus into movement, buttons and wheel, which reach the controls as
 * ordinary mouse events. Most tests go through the keys and read what the button or the stage
 * reports. The last one drives the mouse object directly, to pin down the order of its events.
 */
#include "foundation/globals/shell_state.h"
#include "input/accessibility/accessibility_hint.h"
#include "input/keys/key_listener.h"
#include "input/virtual_mouse/virtual_mouse.h"
#include "input/virtual_mouse/virtual_mouse_controller.h"
#include "input/virtual_mouse/virtual_mouse_view.h"
#include "model/records/screen_data.h"
#include "platform/display/quad.h"
#include "platform/kit/buttons/button.h"
#include "support/accessibility_harness.h"

namespace lm {
namespace {

using display::MouseEvent;
using testing::ElementsAre;
using testing::IsEmpty;
using Controller = VirtualMouseController;

class VirtualPointer : public test::AccessibilityHarness {
public:
    VirtualPointer() {
        Controller::init();
        mouseMove({20, 20});
        button->setPosition(150, 0);
        button->setSize(100, 50);
        button->on(kit::Button::TRIGGERED, Owner::none(), note("triggered"));
    }

    void hold(Key key, int frames) {
        keyDown(key);
        advanceFrames(frames);
        keyUp(key);
        advanceFrames();
    }
    static QPointF position() { return {Controller::mouseX(), Controller::mouseY()}; }

    Ref<kit::Button> button = show(make<kit::Button>());
};

TEST_F(VirtualPointer, TheArrowsMoveItAndShiftPressesTheButtonBeneath) {
    useLanguage("de");
    press(Key::F9);
    ASSERT_TRUE(AccessibilityHint::current());
    stage().on(display::KeyboardEvent::KEY_DOWN, Owner::none(), note("key"));
    hold(Key::Right, 25);
    // The first frame moves it by 4, as the single frame to the left below shows. 25 such steps
    // would make 100, so the 144 include a growing speed. It now stands at x 164, over the button
    // that begins at 150.
    EXPECT_EQ(position(), QPointF(20 + 144, 20));

    keyDown(Key::Shift);
    EXPECT_EQ(button->currentState(), kit::ButtonState::Down);
    saveShot("virtual-mouse");
    keyUp(Key::Shift);
    // No "key" is among these: the keys used for steering do not reach the stage's own listeners.
    EXPECT_THAT(heard, ElementsAre("triggered"));

    hold(Key::Left, 1);
    hold(Key::Up, 20);
    EXPECT_EQ(position(), QPointF(160, 0)) << "the speed starts anew, and the stage is the limit";
}

TEST_F(VirtualPointer, TheModeSurvivesARestartWithoutABanner) {
    press(Key::F9);
    // Lets go of the old program's button before the restart.
    button = nullptr;
    restartProgram();
    Controller::init();
    EXPECT_TRUE(Controller::VIRTUALMOUSE_ENABLED());
    Controller::setVirtualMouseEnabled(true);
    EXPECT_FALSE(AccessibilityHint::current());

    // The pointer's view has to stay the last child, and so on top, even when something is added
    // after it.
    nativeStage().addChild(make<display::Quad>(10, 10));
    EXPECT_TRUE(as<VirtualMouseView>(nativeStage().children().back()));
}

TEST_F(VirtualPointer, TheConnectScreenKeepsItsKeys) {
    shellState().activeScreenID = ScreenData::CONNECT()->id();
    press(Key::F9);
    EXPECT_FALSE(Controller::VIRTUALMOUSE_ENABLED());
    shellState().activeScreenID = "apps";
    press(Key::F9);
    EXPECT_TRUE(Controller::VIRTUALMOUSE_ENABLED());
}

TEST_F(VirtualPointer, SwitchingOffReleasesTheHeldButtons) {
    nativeStage().on(MouseEvent::RIGHT_MOUSE_UP, Owner::none(), note("right up"));
    press(Key::F9);
    mouseMove({160, 20});
    keyDown(Key::Shift);
    keyDown(Key::Alt);
    // Switching off lets go of both buttons at once, so the key releases that follow must not
    // raise a second event.
    press(Key::F9);
    keyUp(Key::Shift);
    keyUp(Key::Alt);
    EXPECT_THAT(takeHeard(), ElementsAre("triggered", "right up"));

    press(Key::F9);
    press(Key::Shift);
    EXPECT_THAT(takeHeard(), ElementsAre("triggered"));
}

TEST_F(VirtualPointer, PlusTurnsTheWheelUntilItsKeyComesUp) {
    int turned = 0;
    nativeStage().on(MouseEvent::MOUSE_WHEEL, Owner::none(), [&](const MouseEvent& event) { turned += event.delta; });
    press(Key::F9);
    window().handleInput(runtime::KeyInput{true, Key::Equal, U'+'});
    advanceFrames(3);
    // The character differs because Shift was let go first, so the release has to be matched by
    // key. The three frames after it add nothing to the 15.
    window().handleInput(runtime::KeyInput{false, Key::Equal, U'='});
    advanceFrames(3);
    EXPECT_EQ(turned, 15);
}

TEST_F(VirtualPointer, RaisesWhatARealMouseWould) {
    const auto box = [&](const QString& name, double x) {
        auto made = nativeStage().addChild(make<display::Quad>(100, 100));
        made->setX(x);
        for (const auto& type : {MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OUT,
                                 MouseEvent::MOUSE_OVER, MouseEvent::ROLL_OVER, MouseEvent::MOUSE_DOWN,
                                 MouseEvent::MOUSE_UP, MouseEvent::CLICK, MouseEvent::DOUBLE_CLICK})
            made->on(type, Owner::none(), note(name + " " + type.text()));
        return made;
    };
    box("A", 300);
    box("B", 500)->setDoubleClickEnabled(true);
    const auto mouse = make<VirtualMouse>(&nativeStage(), 350, 50);
    // The glass lies over B and would otherwise take its events.
    mouse->ignore(*box("glass", 500));
    takeHeard();

    mouse->press();
    mouse->setX(550);
    mouse->release();
    // There is no click, as the press was on A and the release on B. The move is reported before A
    // is left.
    EXPECT_THAT(takeHeard(), ElementsAre("A mouseDown", "B mouseMove", "A mouseOut", "A rollOut", "B mouseOver",
                                         "B rollOver", "B mouseUp"));

    mouse->disableEvent(MouseEvent::MOUSE_UP);
    mouse->doubleClick();
    EXPECT_THAT(takeHeard(), ElementsAre("B mouseDown", "B click", "B mouseDown", "B click", "B doubleClick"));

    mouse->lock();
    mouse->setX(350);
    // While locked, only the last position counts. It goes from 550 to 560, both on B, so the
    // unlock raises a single move and the detour over A leaves no trace.
    mouse->setX(560);
    EXPECT_THAT(heard, IsEmpty());
    mouse->unlock();
    EXPECT_THAT(heard, ElementsAre("B mouseMove"));

    mouse->setX(-1);
    mouse->on(display::NativeStage::MOUSE_LEAVE, Owner::none(), note("left"));
    mouse->setX(1);
    // The first exit came before the listener was added, so only this one is counted.
    mouse->setX(-1);
    EXPECT_TRUE(mouse->lastEvent()->is(display::NativeStage::MOUSE_LEAVE));
    EXPECT_EQ(heard.count("left"), 1);
}

} // namespace
} // namespace lm
