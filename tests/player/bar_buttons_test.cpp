/*
 * Puts the controls of a player bar on a test stage, drives them with simulated presses and
 * touches, and checks what they show and report. Time moves when a test calls advance, so the
 * moments of a held button's steps can be stated to the millisecond. CameraButtons wires five
 * buttons to one CCameraButtons, and its tests read the effect from the camera's mode, the
 * recorded zoom steps or the heard list. HeldStep runs StepRepeater by itself with a step that
 * notes when it was called.
 */
#include "platform/display/sprite.h"
#include "player/buttons/camera_buttons.h"
#include "player/buttons/player_button.h"
#include "player/buttons/player_speed_control.h"
#include "player/buttons/player_time_display.h"
#include "player/buttons/step_repeater.h"
#include "player/panels/recorder/camera_callout.h"
#include "player_fixture.h"
#include "viewmanager/cameracontroller/camera_names.h"

namespace lm::test {
namespace {

using player::CCameraButtons;
using player::PlayerButton;
using player::PlayerSpeedControl;
using player::PlayerTimeDisplay;
using player::StepRepeater;
using testing::ElementsAre;
using testing::IsEmpty;

using BarButtons = PlayerFixture;

TEST_F(BarButtons, TheSpeedDoublesAndHalvesBetweenItsCapsAndReportsEveryPress) {
    const auto speed = show(make<PlayerSpeedControl>());
    std::vector<double> reported;
    speed->onSpeedChange = {Owner::none(), [&](double value) { reported.push_back(value); }};
    speed->setSpeed(3);
    for (int i = 0; i < 3; ++i)
        click(speed->btnFaster());
    // The leading 3 is setSpeed being reported. The presses give 6, then 12 cut to the cap of 8,
    // then 8 again, for a press at the cap is still reported.
    EXPECT_THAT(reported, ElementsAre(3, 6, 8, 8));
    EXPECT_EQ(speed->text(), "8x");

    reported.clear();
    speed->setSpeed(1);
    for (int i = 0; i < 3; ++i)
        click(speed->btnSlower());
    EXPECT_THAT(reported, ElementsAre(1, 0.5, 0.25, 0.25));
    EXPECT_EQ(speed->text(), "0.25x");
    speed->setSpeed(1.5);
    EXPECT_EQ(speed->text(), "1.5x");

    // Disabled, the press must leave 1.5 in place instead of doubling it to 3, and the button is
    // drawn at half alpha.
    speed->setIsEnabled(false);
    click(speed->btnFaster());
    EXPECT_EQ(speed->speed(), 1.5);
    EXPECT_EQ(speed->btnFaster()->alpha(), 0.5);
}

TEST_F(BarButtons, AFreshSpeedControlReportsOneWhenItReachesTheStage) {
    const auto speed = make<PlayerSpeedControl>();
    std::vector<double> reported;
    speed->onSpeedChange = {Owner::none(), [&](double value) { reported.push_back(value); }};
    EXPECT_THAT(reported, IsEmpty());
    show(speed);
    EXPECT_THAT(reported, ElementsAre(1));
    EXPECT_EQ(speed->text(), "1x");
}

TEST_F(BarButtons, TheTimeDisplayClampsEachFieldWithoutCarrying) {
    const auto display = make<PlayerTimeDisplay>();
    display->setShowMilliseconds(true);
    display->setTime(1, 2, 3); // Before the stage: nothing to show yet.
    EXPECT_EQ(display->text(), "");
    show(display);
    // The time given before the stage is not kept for later: the display starts from zero and not
    // from 01:02:003.
    EXPECT_EQ(display->text(), "00:00:000");

    struct Case {
        int minutes, seconds, milliseconds;
        const char* shown;
    };
    // Seconds or milliseconds past their field's range fall to 0 and add nothing to the field
    // before, so 5 minutes 75 seconds reads 05:00 and not 06:15, while minutes stop at 99.
    for (const auto& [minutes, seconds, milliseconds, shown] :
         {Case{1, 15, 0, "01:15:000"}, Case{5, 75, 0, "05:00:000"}, Case{120, 7, 1200, "99:07:000"},
          Case{100, 5, 7, "99:05:007"}}) {
        display->setTime(minutes, seconds, milliseconds);
        EXPECT_EQ(display->text(), shown);
    }
    // Unlike setTime, setMilliSeconds does split its number across the fields: 61500 is 1 minute,
    // 1 second and 500.
    const std::pair<std::uint32_t, const char*> durations[] = {
        {61500, "01:01:500"}, {100 * 60000, "99:00:000"}, {1001, "00:01:001"}};
    for (const auto& [milliseconds, shown] : durations) {
        display->setMilliSeconds(milliseconds);
        EXPECT_EQ(display->text(), shown);
    }
    display->setShowMilliseconds(false);
    EXPECT_EQ(display->text(), "00:01");
}

TEST_F(BarButtons, MillisecondsAreBuiltOnlyWhenWantedAtTheFirstShowing) {
    const auto display = show(make<PlayerTimeDisplay>());
    // Asked for after the first showing, the milliseconds stay out, so the 500 given next is not
    // seen. A caller has to decide before the display reaches the stage.
    display->setShowMilliseconds(true);
    display->setTime(1, 15, 500);
    EXPECT_EQ(display->text(), "01:15");
    display->setColor(0x990000);
    EXPECT_EQ(display->color(), 0x990000);
}

/// The six camera buttons of a bar, side by side on the stage.
struct CameraButtons : PlayerFixture {
    CameraButtons() {
        const auto row = show(make<display::Sprite>());
        row->setY(300);
        const auto add = [&](bool isToggle, const char* name) {
            auto button = row->addChild(make<PlayerButton>(isToggle, QString("lpl-player-%1-up").arg(name),
                                                           QString("lpl-player-%1-down").arg(name),
                                                           QString("lpl-player-%1-down").arg(name)));
            // addChild has already counted the new button, hence the minus one: the first lands at
            // 0 and the second at 80.
            button->setX(80.0 * (row->numChildren() - 1));
            button->validate();
            return button;
        };
        zoomIn = add(false, "zoom-in");
        zoomOut = add(false, "zoom-out");
        move = row->addChild(make<PlayerButton>(true, "lpl-player-camera-move-up", "lpl-player-camera-move-selected",
                                                "lpl-player-camera-move-selected"));
        move->setX(160);
        rotate =
            row->addChild(make<PlayerButton>(true, "lpl-player-camera-rotate-up", "lpl-player-camera-rotate-selected",
                                             "lpl-player-camera-rotate-selected"));
        rotate->setX(240);
        lock = row->addChild(make<PlayerButton>(true, "lpl-player-camera-locked-up", "lpl-player-camera-locked-hover",
                                                "lpl-player-camera-locked-hover"));
        lock->setX(320);
        for (const auto& button : {move, rotate, lock})
            button->validate();
        buttons->setBtnCameraLock(lock);
        buttons->setBtnCameraMove(move);
        buttons->setBtnCameraRotate(rotate);
        buttons->setBtnZoomIn(zoomIn);
        buttons->setBtnZoomOut(zoomOut);
        buttons->refreshButtonsState();
        buttons->setLockedCameraControls(false);
        // Drops any zoom steps recorded during the set-up, so that a test counts its own.
        takeZoomSteps();
    }

    Ref<CCameraButtons> buttons = make<CCameraButtons>();
    Ref<PlayerButton> zoomIn, zoomOut, move, rotate, lock;
};

TEST_F(CameraButtons, HoldingAZoomButtonZoomsAtOnceAndEvery30Milliseconds) {
    mouseDown(centreOf(*zoomIn));
    // A hold of 95 ms covers the steps at 0, 30, 60 and 90, four in all. The 200 ms after the
    // release would add more if the hold had not ended.
    advance(95ms);
    mouseUp(centreOf(*zoomIn));
    advance(200ms);
    EXPECT_THAT(takeZoomSteps(), ElementsAre(0.975, 0.975, 0.975, 0.975));
    EXPECT_FALSE(buttons->isZooming());
}

TEST_F(CameraButtons, EveryHeldZoomStopsWithItsOwnTouchAndAtDestroy) {
    touchBegin(1, centreOf(*zoomIn));
    touchBegin(2, centreOf(*zoomOut));
    touchEnd(1, centreOf(*zoomIn));
    touchEnd(2, centreOf(*zoomOut));
    takeZoomSteps();
    advance(200ms);
    EXPECT_THAT(takeZoomSteps(), IsEmpty());

    touchBegin(1, centreOf(*zoomOut));
    advance(40ms);
    // Destroyed in the middle of a hold, the buttons have to end the zoom themselves, since the
    // finger lifts only at the end of the test.
    buttons->destroy();
    takeZoomSteps();
    advance(200ms);
    EXPECT_THAT(takeZoomSteps(), IsEmpty());
    touchEnd(1, centreOf(*zoomOut));
}

TEST_F(CameraButtons, MoveAndRotateAreAPairThatFollowsTheCamera) {
    EXPECT_TRUE(rotate->isSelected());
    // The selected one of the pair cannot be touched, so a second press cannot switch it off and
    // leave neither selected.
    EXPECT_FALSE(rotate->touchable());
    click(move);
    EXPECT_EQ(camera().moveMode(), ControllerMode::TRANSLATE);
    EXPECT_TRUE(move->isSelected());
    EXPECT_FALSE(move->touchable());
    EXPECT_FALSE(rotate->isSelected());
    EXPECT_TRUE(rotate->touchable());
    click(rotate);
    EXPECT_EQ(camera().moveMode(), ControllerMode::ORBIT);
    EXPECT_TRUE(rotate->isSelected());
}

TEST_F(CameraButtons, TheLockDisablesTheOthersAndOnlyAChoiceIsReported) {
    // The flag is noted as "0" or "1". setLockedCameraControls changes the state silently, whereas
    // chooseLock below also tells the listeners.
    buttons->on(CCameraButtons::CAMERA_LOCK, Owner::none(), [&](bool locked) { heard << QString::number(locked); });
    buttons->setLockedCameraControls(true);
    for (const auto& button : {zoomIn, zoomOut, move, rotate})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(zoomIn->alpha(), 0.5);
    EXPECT_TRUE(lock->isEnabled());
    mouseDown(centreOf(*zoomIn));
    mouseUp(centreOf(*zoomIn));
    EXPECT_THAT(takeZoomSteps(), IsEmpty());
    EXPECT_THAT(heard, IsEmpty());

    buttons->chooseLock(false);
    EXPECT_THAT(heard, ElementsAre("0"));
    EXPECT_TRUE(zoomIn->isEnabled());

    // Here false disables and true enables, and it takes in the lock button, which
    // setLockedCameraControls leaves usable so that the lock can be undone.
    buttons->setLockAll(false);
    for (const auto& button : {zoomIn, zoomOut, move, rotate, lock})
        EXPECT_FALSE(button->isEnabled());
    buttons->setLockAll(true);
    EXPECT_TRUE(lock->isEnabled());
}

TEST_F(CameraButtons, TheLockButtonOpensTheChooserWhoseChoiceIsReported) {
    buttons->on(CCameraButtons::CAMERA_LOCK, Owner::none(), [&](bool locked) { heard << QString::number(locked); });
    click(lock);
    advance(1s);
    ASSERT_TRUE(player::CameraCallout::isOpen());
    click(*player::CameraCallout::rowAt(0));
    advance(1s);
    EXPECT_THAT(heard, ElementsAre("1"));
    EXPECT_TRUE(buttons->lockedCameraControls());
    EXPECT_FALSE(lock->isSelected());
    EXPECT_FALSE(move->isEnabled());
}

TEST_F(CameraButtons, DestroyedTheyCloseTheChooserOfTheirLockButton) {
    click(lock);
    advance(1s);
    ASSERT_TRUE(player::CameraCallout::isOpen());
    buttons->destroy();
    advance(1s);
    EXPECT_FALSE(player::CameraCallout::isOpen()) << "its rows would call the buttons that are gone";
}

TEST_F(CameraButtons, AReplacedMoveButtonNoLongerActs) {
    const auto other = show(make<PlayerButton>(true, "lpl-player-camera-move-up", "lpl-player-camera-move-selected",
                                               "lpl-player-camera-move-selected"));
    other->setY(500);
    other->validate();
    buttons->setBtnCameraMove(other);
    click(move);
    EXPECT_EQ(camera().moveMode(), ControllerMode::ORBIT);
    click(other);
    EXPECT_EQ(camera().moveMode(), ControllerMode::TRANSLATE);
    click(rotate);
    EXPECT_EQ(camera().moveMode(), ControllerMode::ORBIT);
}

/// A held step on the virtual clock: the times at which each step ran, from the press.
struct HeldStep : Harness {
    // The step returns false once the given number of times is noted, without noting another. The
    // default of 100 is not reached within the time these tests run.
    StepRepeater::Step counting(int steps = 100) {
        return [this, steps] {
            if (int(times.size()) == steps)
                return false;
            times.push_back(int((Clock::now() - start).count()));
            return true;
        };
    }
    // Declared before repeater because members are initialised in this order and repeater takes
    // owner.
    Ref<Object> owner = make<Object>();
    StepRepeater repeater{owner};
    Millis start = Clock::now();
    std::vector<int> times;
};

TEST_F(HeldStep, StepsAtOnceThenAfterHalfASecondThenEvery30Milliseconds) {
    repeater.start(counting());
    // One millisecond short of the step due at 590, so the list ends at 560.
    advance(589ms);
    EXPECT_THAT(times, ElementsAre(0, 500, 530, 560));
    EXPECT_TRUE(repeater.isRepeating());
    repeater.stop();
    advance(1s);
    EXPECT_EQ(times.size(), 4u);

    // A new press starts over, and a step with nowhere to go ends the repeat.
    times.clear();
    // Times are measured from start, read when the step runs, so it has to be set anew for this
    // press.
    start = Clock::now();
    repeater.start(counting(2));
    advance(1s);
    EXPECT_THAT(times, ElementsAre(0, 500));
    EXPECT_FALSE(repeater.isRepeating());
}

TEST_F(HeldStep, AStepThatStopsTheRepeatOrAnOwnerThatEndsStepsNoMore) {
    int steps = 0;
    repeater.start([&] {
        // stop is called from inside the running step, which still returns true; the stop has to
        // win.
        if (++steps == 2)
            repeater.stop();
        return true;
    });
    advance(1s);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(repeater.isRepeating());

    start = Clock::now();
    repeater.start(counting());
    // 520 ms falls between the steps at 500 and 530, so the owner goes while the next step is
    // pending.
    advance(520ms);
    owner->dispose();
    advance(1s);
    EXPECT_THAT(times, ElementsAre(0, 500));
}

} // namespace
} // namespace lm::test
