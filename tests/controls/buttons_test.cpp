/*
 * Drives the button classes with simulated mouse input and checks their events, sizes, colours and
 * grouping. The harness puts a button on the stage, moves and clicks the mouse, and collects in
 * heard whatever the noted callbacks report, until takeHeard empties it. Layout is deferred, so
 * tests validate or measure a button before they rely on its size or its pixels.
 */
#include "controls/buttons/icon_buttons.h"
#include "controls/buttons/lm_toggle_button.h"
#include "controls/buttons/small_buttons.h"
#include "controls/buttons/text_button.h"
#include "controls/buttons/toggle_buttons.h"
#include "support/accessibility_harness.h"

namespace lm {
namespace {

using test::IsColor;
using testing::ElementsAre;

using Buttons = test::AccessibilityHarness;

TEST_F(Buttons, EachClickBubblesOnceAndReachesTheTouchHandler) {
    stage().on(ButtonEvent::CLICK, Owner::none(), note("click"));
    // Emptying heard and disposing of the button leaves nothing behind for the next one. The order
    // of the two notes is left open; a click that bubbled twice would add a third and fail.
    const auto tryOut = [&](const auto& button) {
        show(button)->validate();
        button->touchHandler().onTap(note("tap"));
        click(button);
        EXPECT_THAT(takeHeard(), testing::UnorderedElementsAre("click", "tap")) << button->className().toStdString();
        button->dispose();
    };
    tryOut(make<SmallRedButton>("No"));
    tryOut(make<SmallColoredButton>("Maybe"));
    tryOut(make<TextButton>("More"));
}

// Entering gives hover, and moving on within the button gives nothing new. The click adds down, up
// and hover again since the mouse is still over it, leaving gives up, and disabling ends the list.
TEST_F(Buttons, TheStateCallbackHearsEachNewState) {
    const auto button = show(make<SmallGreenButton>("Go"));
    button->validate();
    button->stateChangeCallback = {Owner::none(), [&](kit::ButtonState state) { heard << kit::stateName(state); }};
    mouseMove({10, 10});
    mouseMove({20, 10});
    click(QPointF(20, 10));
    mouseMove({900, 500});
    button->setIsEnabled(false);
    EXPECT_THAT(heard, ElementsAre("hover", "down", "up", "hover", "up", "disabled"));
}

TEST_F(Buttons, ASmallButtonGrowsWithItsLabelAndChangesItsForm) {
    const auto button = show(make<SmallYellowButton>("OK"));
    EXPECT_EQ(kit::measure(button.get()), QSizeF(354, 66));
    // With the default width of 354 gone, the label alone decides the width: under 100 for OK,
    // over 400 for the long text.
    button->setDefaultWidth(Unset);
    EXPECT_LT(kit::measure(button.get()).width(), 100);
    button->setLabel("Nutzungsbedingungen akzeptieren");
    EXPECT_GT(kit::measure(button.get()).width(), 400);

    button->convertToMobileButton();
    EXPECT_EQ(kit::measure(button.get()).height(), 100);
    EXPECT_THAT(colorAt({1, 1}), IsColor(0xFFC200));
    button->setIsEnabled(false);
    EXPECT_EQ(button->alpha(), 0.5);
    button->convertToDesktopButton();
    // The button is still disabled here. Half alpha marks that only in the mobile form, so going
    // back to the desktop form has to lift it.
    EXPECT_EQ(button->alpha(), 1);
    EXPECT_EQ(kit::measure(button.get()).height(), 66);
}

TEST_F(Buttons, AnIconButtonSnapsTintsAndToleratesAMissingPicture) {
    const auto button = show(make<IconButton>("no-such-picture", "", "skin-white"));
    // A missing picture is reported as an error but does not stop the button. The report is taken
    // here so that it does not count as an unexpected error later.
    EXPECT_THAT(takeUncaughtErrors(), ElementsAre("Missing picture: no-such-picture")) << "only tests mind it";
    button->setPosition(10.4, 10.6);
    EXPECT_EQ(button->position(), QPointF(10, 11));
    button->setColorHover(0xFF0000);
    button->setIsToggle(true);
    button->validate();
    click(button);
    // The mouse has to leave first, otherwise the red could come from hovering and would prove
    // nothing about the selection.
    mouseMove({900, 500});
    EXPECT_THAT(colorAt(centreOf(*button)), IsColor(0xFF0000)) << "the hover icon stands for the selection";

    button->setIsEnabled(false);
    EXPECT_EQ(button->alpha(), 0.3);
}

TEST_F(Buttons, ATextButtonsUnderlineFollowsItsState) {
    const auto button = show(make<TextButton>("link", true, 0xC80000, 0x0000C8));
    // The selected colour is worked out from the normal one: red falls from 0xC8, 200, to 0xB4,
    // 180, and the channels at zero stay there.
    EXPECT_EQ(button->labelSelectedColor(), 0xB40000u);
    button->validate();
    // The line runs 6 pixels below the baseline; rounding picks the whole pixel row it is drawn
    // on.
    const QPointF onLine(20, roundHalfUp(button->labelRenderer().baseline() + 6));
    EXPECT_THAT(colorAt(onLine), IsColor(0xC80000));
    mouseMove({5, 5});
    EXPECT_THAT(colorAt(onLine), IsColor(0x0000C8));
    button->setUseUnderline(false);
    // With the line gone, the same point shows what an empty part of the stage shows.
    EXPECT_EQ(colorAt(onLine), colorAt({900, 500}));
}

// The factory validates the button itself, so its size can be read at once, without a validate
// here.
TEST_F(Buttons, FactoriesHandBackAValidatedButtonThatCallsBack) {
    using T = TransparentButton;
    const auto back = T::create(stage(), "", T::BACK_UP, T::BACK_DOWN);
    const auto fresh = T::create(stage(), "NEU", T::NEW_UP, T::NEW_DOWN, note("new"));
    EXPECT_LT(back->width(), 87);
    EXPECT_EQ(fresh->actualSize(), QSizeF(87, 87));
    click(fresh);
    EXPECT_THAT(heard, ElementsAre("new"));

    const QImage picture(40, 40, QImage::Format_ARGB32);
    const auto standard = TopTabBarButton::create(stage(), "A", picture, picture);
    const auto narrow = TopTabBarButton::create(stage(), "B", picture, picture, false, {}, 90);
    // The first call, with the defaults, shows the down icon on hover; the second, with its
    // further arguments, keeps the normal one.
    EXPECT_EQ(standard->icons().hover, standard->icons().down);
    EXPECT_EQ(narrow->icons().hover, narrow->icons().normal);
}

// A click cannot deselect a selected radio toggle; that happens only when another in its group is
// chosen. The groups are kept in the static BUTTONS_GROUPS, so toggles have to leave them again or
// they would remain listed after the test.
TEST_F(Buttons, OnlyItsGroupDeselectsARadioToggle) {
    std::vector<Ref<LMToggleButton>> group;
    for (const char* name : {"a", "b", "c"}) {
        // The reference points into the vector and holds only until the next emplace_back, so it
        // is not used beyond this round. The button is already counted, which puts the three at x
        // 200, 400 and 600.
        const auto& button = group.emplace_back(show(make<LMToggleButton>()));
        button->setX(200.0 * group.size());
        button->setIsRadio(true);
        button->setButtonGroup("menu");
        button->on(kit::Control::CHANGE, Owner::none(), note(name));
        button->validate();
    }
    group[0]->setIsSelected(true);
    takeHeard();
    click(group[0]);
    EXPECT_TRUE(group[0]->isSelected());
    click(group[1]);
    // The click on the selected a is silent. The click on b then reports b first and after it the
    // rest of the group in order, including c, which was not selected before.
    EXPECT_THAT(heard, ElementsAre("b", "a", "c"));
    EXPECT_FALSE(group[0]->isSelected());
    EXPECT_EQ(stage().children().back(), group[1]) << "hovering brings it to the front";

    // Disposing takes a out and the empty group name takes b out, which leaves c. When c goes too,
    // the entry for the group disappears along with it.
    group[0]->dispose();
    group[1]->setButtonGroup("");
    EXPECT_EQ(LMToggleButton::BUTTONS_GROUPS->at("menu").size(), 1u);
    group[2]->dispose();
    EXPECT_TRUE(LMToggleButton::BUTTONS_GROUPS->empty());
}

// On the stage, taking the group away puts the button in the default radio group; off the stage it
// may be without one.
TEST_F(Buttons, ARadioButtonOnTheStageAlwaysHasAGroup) {
    const auto button = show(make<ToggleButton>());
    button->setToggleGroup(make<kit::ToggleGroup>());
    button->setToggleGroup(nullptr);
    EXPECT_EQ(button->toggleGroup(), kit::Radio::defaultRadioGroup());
    button->removeFromParent();
    button->setToggleGroup(nullptr);
    EXPECT_EQ(button->toggleGroup(), nullptr);
}

TEST_F(Buttons, ASwitchFitsItsLongerTextAndCentresTheOneThatShows) {
    const auto toggle = show(make<LMToggleSwitch>());
    toggle->setOnText("An");
    toggle->setOffText("Ausgeschaltet");
    toggle->setPadding({});
    toggle->validate();
    const double thumb = toggle->thumb().width();
    // The width is the thumb, the longer of the two texts and 16 pixels on either side of that
    // text, so the switch keeps its size when it flips.
    EXPECT_EQ(toggle->width(), thumb + toggle->offLabel().width() + 32);
    EXPECT_NEAR(toggle->offLabel().x(), thumb + 16, 1);

    click(toggle);
    // The thumb slides, so time has to pass before positions are final. The on text is then
    // centred in the space left of the thumb; one pixel of tolerance allows for rounding.
    advance(1s);
    EXPECT_NEAR(toggle->onLabel().x() + toggle->onLabel().width() / 2, (toggle->width() - thumb) / 2, 1);
}

} // namespace
} // namespace lm
