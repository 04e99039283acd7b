/*
 * Tests the small parts of the recorder one at a time on a bare stage: the speed control, the time
 * display, the recorder button and the callout that chooses the camera lock. Each test shows a
 * widget, drives it by clicks or setters, and compares its text, skins or callbacks with fixed
 * values. Where a look depends on time, as with blinking, the clock is advanced to just before and
 * exactly onto the change.
 */
#include "player/panels/recorder/camera_callout.h"
#include "player/panels/recorder/recorder_button.h"
#include "player/panels/recorder/recorder_speed_control.h"
#include "support/accessibility_harness.h"

namespace lm::player {
namespace {

using testing::ElementsAre;

using RecorderWidgets = lm::test::AccessibilityHarness;

TEST_F(RecorderWidgets, TheSpeedStepsDoubleAndHalveWithinAQuarterAndEight) {
    const auto control = show(make<RecorderSpeedControl>());
    control->setPosition(100, 100);
    std::vector<double> reported;
    control->onSpeedChange = {Owner::none(), [&](double speed) { reported.push_back(speed); }};
    const auto label = [&] { return control->label()->text(); };
    // The starting speed is shown but not reported: the list of reports begins with the first
    // setSpeed.
    EXPECT_EQ(label(), "1x") << "it starts at 1";

    control->setSpeed(3);
    EXPECT_EQ(label(), "3x");
    click(*control->faster());
    EXPECT_EQ(label(), "6x");
    // Doubling 6 would give 12, which is held at 8. The next click tries to go further and stays
    // at 8.
    click(*control->faster());
    click(*control->faster());
    EXPECT_EQ(label(), "8x");
    // Setting the speed from code reports as well, hence the leading 3. A listener therefore has
    // to cope with being told the same speed twice.
    EXPECT_THAT(reported, ElementsAre(3, 6, 8, 8)) << "a step at the top still reports";

    control->setSpeed(3);
    click(*control->slower());
    EXPECT_EQ(label(), "1.5x");
    // From 1.5 the halves are 0.75, 0.375 and then 0.1875, which is held at 0.25. The fourth click
    // shows that the lower end holds too.
    for (int i = 0; i < 4; ++i)
        click(*control->slower());
    EXPECT_EQ(control->speed(), 0.25);
    EXPECT_EQ(label(), "0.25x");

    control->setIsEnabled(false);
    // A disabled control ignores the click, and its label is dimmed to half.
    click(*control->faster());
    EXPECT_EQ(control->speed(), 0.25);
    EXPECT_EQ(control->label()->alpha(), 0.5);
}

TEST_F(RecorderWidgets, TheTimeDisplayShowsEachFieldOnItsOwn) {
    const auto display = show(make<RecorderTimeDisplay>());
    EXPECT_EQ(display->text(), "00:00:000");
    // No field carries over into its neighbour. Sixty seconds show as 00 and leave the minute at
    // 1, and 1000 milliseconds leave the second at 9. Minutes stop at 99 so that the text keeps
    // its width.
    for (const auto& [m, s, ms, text] : std::vector<std::tuple<int, int, int, QString>>{
             {1, 5, 7, "01:05:007"}, {100, 5, 7, "99:05:007"}, {1, 60, 0, "01:00:000"}, {0, 9, 1000, "00:09:000"}}) {
        display->setTime(m, s, ms);
        EXPECT_EQ(display->text(), text);
    }
}

using lm::test::contrast;

TEST_F(RecorderWidgets, TheTimeAndTheSpeedReadClearlyOnTheirSkin) {
    // Checks the measure itself first: black on white has the highest contrast there is, 21 to 1.
    // The limit of 4.5 below means nothing if this is off.
    EXPECT_NEAR(contrast(0x000000, 0xFFFFFF), 21, 1e-9);
    const auto time = show(make<RecorderTimeDisplay>());
    const auto speed = show(make<RecorderSpeedControl>());
    time->setPosition(100, 100);
    speed->setPosition(500, 100);
    // The skin's colour as drawn, at its left edge level with the digits.
    const QImage shown = capture();
    // The time display has no accessor for its text here, so the field is taken by its place among
    // the children. The assertion in the loop stops the test if that child is no longer a text
    // field.
    const std::pair<Ref<display::Sprite>, Ref<display::TextField>> digits[] = {
        {time, as<display::TextField>(time->childAt(1))}, {speed, speed->label()}};
    for (const auto& [widget, label] : digits) {
        ASSERT_TRUE(label);
        // The sample lies three pixels inside the left edge, at half the height of the label,
        // where there is skin but no digit. With the widget at y 100 and a label 20 high at y 10
        // inside it, that is y 120.
        const Rgb skin =
            lm::test::colorOf(shown, int(widget->x()) + 3, int(widget->y() + label->y() + label->height() / 2));
        EXPECT_GE(contrast(skin, label->format().color), 4.5)
            << label->text().toStdString() << " on " << std::hex << skin;
    }
}

// A blink button reads its selection the other way round: selected and at rest it shows the up
// skin, unselected it shows the record skin. Blinking swaps the two looks every 500 ms, beginning
// with the record look.
TEST_F(RecorderWidgets, ABlinkButtonFlipsItsSelectedLookEveryHalfSecond) {
    const auto button = show(make<RecorderButton>("lpl-recorder-pause-up", "lpl-recorder-pause-blink1",
                                                  "lpl-recorder-pause-hover", "", "", "lpl-recorder-pause-blink2"));
    button->setIsToggle(true);
    button->setIsBlinkButton(true);
    button->setIsSelected(true);
    // Validates before it reads, so that a pending change of state has already picked its skin and
    // icon.
    const auto look = [&] {
        button->validate();
        return std::pair(button->currentSkin(), button->currentIcon());
    };
    const auto& skins = button->ownSkins();
    const auto on = std::pair<Ref<display::DisplayObject>, Ref<display::DisplayObject>>(skins.record, button->onIcon());
    const auto off = std::pair<Ref<display::DisplayObject>, Ref<display::DisplayObject>>(skins.up, button->offIcon());

    button->startBlink();
    EXPECT_EQ(look(), on) << "at once";
    // One millisecond before the flip and then exactly on it, which pins the interval at 500 ms
    // and not merely near it.
    advance(499ms);
    EXPECT_EQ(look(), on);
    advance(1ms);
    EXPECT_EQ(look(), off);
    advance(500ms);
    EXPECT_EQ(look(), on);
    // Stopping goes back to the resting look at once, even in the middle of an on phase. The two
    // seconds after it show that no flip is left running.
    button->stopBlink();
    EXPECT_EQ(look(), off);
    advance(2s);
    EXPECT_EQ(look(), off);

    button->setIsSelected(false);
    EXPECT_EQ(look(), on) << "unselected, a blink button shows the record skin and the on icon";
}

TEST_F(RecorderWidgets, WithoutSelectedIconsTheSelectedSkinAndOnIconShow) {
    // The empty names leave out textures for some states. The button then has to fall back on what
    // it has and not show an empty icon.
    const auto button = show(make<RecorderButton>("lpl-recorder-loop-up", "lpl-recorder-loop-selected",
                                                  "lpl-recorder-loop-down", "", "", "", "lpl-recorder-loop-down"));
    button->setIsSelected(true);
    button->validate();
    EXPECT_EQ(button->currentSkin(), button->ownSkins().selected);
    EXPECT_EQ(button->currentIcon(), button->onIcon());

    button->setIsEnabled(false);
    // Dimming reaches the icons of states that are not on show as well, so a later change of state
    // cannot bring up a bright icon on a disabled button.
    EXPECT_EQ(button->icons().normal->alpha(), 0.5);
    EXPECT_EQ(button->icons().hover->alpha(), 0.5);
    EXPECT_EQ(button->icons().selectedDisabled->alpha(), 0.5);
    button->setIsEnabled(true);
    EXPECT_EQ(button->icons().selectedDisabled->alpha(), 1);

    button->setSkinSize(80, 60);
    // The size is applied to all five skins at once and not just to the current one. Otherwise the
    // button would change its size on hover or press.
    for (const auto& skin : {button->ownSkins().up, button->ownSkins().down, button->ownSkins().hover,
                             button->ownSkins().selected, button->ownSkins().record})
        EXPECT_EQ(skin->bounds().size(), QSizeF(80, 60));
}

TEST_F(RecorderWidgets, TheCameraChooserAnswersItsRowAndDeselectsItsButtonWhenClosed) {
    const auto button =
        show(make<RecorderButton>("lpl-recorder-loop-up", "lpl-recorder-loop-selected", "lpl-recorder-loop-down"));
    button->setPosition(600, 500);
    button->validate();
    std::vector<bool> chosen;
    // Opening the callout also selects the button it belongs to, and closing it must undo that
    // however it was closed.
    CameraCallout::show(*button, {Owner::none(), [&](bool locked) { chosen.push_back(locked); }});
    advanceFrames(2);
    ASSERT_TRUE(CameraCallout::isOpen());
    EXPECT_TRUE(button->isSelected());
    ASSERT_NE(CameraCallout::rowAt(0), nullptr);
    EXPECT_EQ(CameraCallout::rowAt(0)->label(), "CAMERA LOCKED");
    // Row 0 stands for locked and row 1 for unlocked, so this click has to answer false.
    click(*CameraCallout::rowAt(1));
    advanceFrames(2);
    EXPECT_THAT(chosen, ElementsAre(false));
    EXPECT_FALSE(CameraCallout::isOpen());
    EXPECT_FALSE(button->isSelected());

    CameraCallout::show(*button, {Owner::none(), [&](bool locked) { chosen.push_back(locked); }});
    advanceFrames(2);
    // A point far from the button at 600, 500 and from the callout beside it. The list still holds
    // the one answer from before, so no second answer was given.
    click(QPointF(20, 20));
    advanceFrames(2);
    EXPECT_THAT(chosen, ElementsAre(false)) << "closing by a touch outside chooses nothing";
    EXPECT_FALSE(CameraCallout::isOpen());
    EXPECT_FALSE(button->isSelected());
}

} // namespace
} // namespace lm::player
