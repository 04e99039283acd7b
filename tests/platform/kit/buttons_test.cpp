/*
 * Works the buttons, radios, tabs, slider, switch and keyboard focus of the kit as a user would,
 * with mouse, finger and keys at stage coordinates. Controls are placed at known rectangles, and
 * the checks read their state, the colours drawn and the events recorded since the last reading.
 * Much of the arithmetic rests on the places and skin sizes given in the test itself, so changing
 * one of them means working out the points pressed again.
 */
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/buttons/slider.h"
#include "platform/kit/buttons/tab_bar.h"
#include "platform/kit/buttons/toggle_switch.h"
#include "platform/kit/buttons/toggles.h"
#include "platform/kit/kit_harness.h"

namespace lm::kit {
namespace {

using namespace testing;
using display::Quad;
using test::IsColor;

class Buttons : public test::KitHarness {
public:
    // Gives every control the same 80 by 40 box at the top of the stage, so a test can tell from x
    // alone where to press.
    template <class T = Button>
    Ref<T> buttonAt(double x) {
        return showAt(make<T>(), {x, 0, 80, 40});
    }
};

TEST_F(Buttons, APressShowsEachSkinAndTriggersBeforeTheToggleFlips) {
    const auto button = buttonAt(0);
    button->setIsToggle(true);
    // One flat colour for each state, so that a single pixel tells which skin is showing.
    button->editSkins() = {.normal = make<Quad>(1, 1, 0x111111),
                           .hover = make<Quad>(1, 1, 0x444444),
                           .down = make<Quad>(1, 1, 0x888888),
                           .selected = make<Quad>(1, 1, 0xCCCCCC)};
    record(*button, {Button::TRIGGERED, Control::CHANGE});

    mouseMove({70, 30});
    EXPECT_THAT(colorAt({70, 30}), IsColor(0x444444));
    mouseDown({70, 30});
    EXPECT_THAT(colorAt({70, 30}), IsColor(0x888888));
    // Leaving with the mouse held down takes the button back to its normal look, and letting go
    // out there triggers nothing.
    mouseMove({200, 30});
    EXPECT_THAT(colorAt({70, 30}), IsColor(0x111111));
    mouseUp({200, 30});
    EXPECT_THAT(takeHeard(), IsEmpty());

    click(button);
    // Listeners of TRIGGERED run before the selection flips and still see the old value.
    EXPECT_THAT(takeHeard(), ElementsAre("triggered", "change"));
    EXPECT_THAT(colorAt({70, 30}), IsColor(0xCCCCCC));

    // The click has already selected the button, so this sets nothing new and is not reported.
    button->setIsSelected(true);
    button->setIsEnabled(false);
    click(button);
    // Disabling stops the user, not the code: the click is ignored, but this call changes the
    // selection and accounts for the one event.
    button->setIsSelected(false);
    EXPECT_THAT(takeHeard(), ElementsAre("change"));
}

TEST_F(Buttons, AButtonMeasuresItsContentOrItsSkinAndMayDisposeItselfWhenTriggered) {
    auto button = show(make<Button>());
    const auto icon = make<Quad>(20, 20);
    // A mirrored icon draws to the left of its own origin, so the layout has to go by its bounds
    // and not by its position.
    icon->setScaleX(-1);
    button->editSkins().normal = make<Quad>(50, 10);
    button->editIcons().normal = icon;
    button->setPadding(Insets::all(4));
    // The width comes from the skin, 50 against 20 + 2 * 4 = 28; the height from the icon, 28
    // against 10. The icon is centred at (50 - 20) / 2 = 15.
    EXPECT_EQ(measure(button.get()), QSizeF(50, 28));
    EXPECT_EQ(icon->bounds(), QRectF(15, 4, 20, 20));

    button->setLabel("A label that outgrows the skin");
    EXPECT_GT(measure(button.get()).width(), 100);
    // Taking the label away must also take back the room it had, down to the width of the skin.
    button->setLabel({});
    EXPECT_EQ(measure(button.get()).width(), 50);

    button->setMinTouchSize(100, 100);
    button->on(Button::TRIGGERED, button, &Button::dispose);
    // The test gives up its own reference, so the button lives on only through others; once it
    // disposes itself in the handler nothing may keep it.
    const Weak<Button> watched = std::exchange(button, nullptr);
    // Outside the 50 by 28 that is drawn, but within the touch size of 100 by 100.
    click({70, 60});
    EXPECT_FALSE(watched);
    // The test still holds the icon, so it can see that the button disposed of it along with
    // itself.
    EXPECT_TRUE(icon->isDisposed());
}

TEST_F(Buttons, RadiosKeepExactlyOneSelected) {
    const auto first = buttonAt<Radio>(0);
    const auto second = buttonAt<Radio>(100);
    // The first radio to join the default group is selected without a click.
    EXPECT_TRUE(first->isSelected());
    record(*Radio::defaultRadioGroup(), {ToggleGroup::CHANGE});
    click(second);
    // Clicking the selected radio again neither clears it nor reports a change.
    click(second);
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(Radio::defaultRadioGroup()->selectedIndex(), 1);
    EXPECT_THAT(takeHeard(), SizeIs(1));
}

TEST_F(Buttons, TabsFollowTheirItemsAndKeepTheSelectedOne) {
    const auto data = make<ListCollection>(std::vector{make<TabItem>(), make<TabItem>(), make<TabItem>()});
    const auto icon = make<Quad>(8, 8);
    data->itemAt<TabItem>(2)->icons.normal = icon;
    const auto bar = make<TabBar>();
    // Recording starts before the data arrives, so the single event counted below also shows that
    // the first selection is not reported.
    record(*bar, {Control::CHANGE});
    bar->setDataProvider(data);
    showAt(bar, {0, 0, 300, 40});
    EXPECT_TRUE(bar->tabs()[0]->isSelected());

    // Three tabs share 300, so 250 lies in the third. The second click on it changes nothing.
    click({250, 20});
    click({250, 20});
    EXPECT_EQ(bar->selectedIndex(), 2);
    EXPECT_THAT(takeHeard(), SizeIs(1));

    // The selection belongs to the item, not the index: with the first item gone, the selected one
    // moves from index 2 to 1.
    data->removeItemAt(0);
    bar->validate();
    ASSERT_THAT(bar->tabs(), SizeIs(2));
    EXPECT_TRUE(bar->tabs()[1]->isSelected());
    // The icon belongs to the item as well and follows it to its new tab instead of being disposed
    // of with the old one.
    EXPECT_EQ(icon->parent(), bar->tabs()[1].get());
    EXPECT_FALSE(icon->isDisposed());
}

TEST_F(Buttons, ASliderFollowsTheThumbWithinItsRange) {
    const auto slider = make<Slider>();
    slider->thumb().editSkins().normal = make<Quad>(20, 20);
    slider->setDirection(Direction::Vertical);
    slider->setMaximum(10);
    slider->setStep(1);
    // Without live dragging the value changes once, on letting go, whatever the thumb passes on
    // its way.
    slider->setLiveDragging(false);
    showAt(slider, {0, 100, 20, 220});
    record(*slider, {Control::BEGIN_INTERACTION, Control::CHANGE, Control::END_INTERACTION});

    // The thumb has 220 - 20 = 200 to travel for 10 values, so 20 each, counted from the bottom.
    // Going up by 63 makes 3.15, which the step rounds to 3.
    drag({10, 315}, {10, 252});
    EXPECT_EQ(slider->value(), 3);
    EXPECT_THAT(takeHeard(), ElementsAre("beginInteraction", "change", "endInteraction"));
    // The mouse ends above the top of the slider at 100, and the value stops at the maximum.
    drag({10, 150}, {10, 0});
    EXPECT_EQ(slider->value(), 10);
}

// Between two frames the thumb is still drawn where its former value put it. A press in that place, the slider moved
// on since, is on the track: it takes the value there, with the mouse as with a finger, as the same press a frame
// later would.
TEST_F(Buttons, APressBeforeTheNextFrameFindsTheThumbWhereItsValueMovedIt) {
    const auto slider = make<Slider>();
    slider->thumb().editSkins().normal = make<Quad>(20, 20);
    slider->minimumTrack().editSkins().normal = make<Quad>(1, 1);
    slider->maximumTrack().editSkins().normal = make<Quad>(1, 1);
    slider->setTrackThickness(20);
    showAt(slider, {0, 0, 220, 20});
    for (const bool withFinger : {false, true}) {
        slider->setValue(0);
        // Draws the thumb at 0, so that the value set next leaves the drawing behind.
        advanceFrames();
        ASSERT_EQ(slider->thumb().x(), 0);
        slider->setValue(0.9);
        // Had the press seized the thumb as drawn, the value would stay at 0.9; on the track it
        // becomes 0.
        withFinger ? tap({10, 10}) : click(QPointF(10, 10));
        EXPECT_EQ(slider->value(), 0) << (withFinger ? "finger" : "mouse");
    }
}

TEST_F(Buttons, ASwitchFlipsOnATapAndOnALongEnoughDrag) {
    const auto toggle = make<ToggleSwitch>();
    toggle->thumb().editSkins().normal = make<Quad>(40, 40);
    showAt(toggle, {0, 0, 140, 40});
    click(toggle);
    // Lets the thumb finish sliding over: 140 - 40 = 100 is its far end.
    advance(1s);
    EXPECT_EQ(toggle->thumb().x(), 100);
    // 30 of the 100 is too short and the switch stays on; the 80 of the next drag turns it off.
    drag({120, 20}, {90, 20});
    EXPECT_TRUE(toggle->isSelected());
    drag({120, 20}, {40, 20});
    EXPECT_FALSE(toggle->isSelected());
}

TEST_F(Buttons, TabVisitsWhatCanBeUsedAndADialogKeepsItInside) {
    FocusManager::enable(stage());
    focusPolicy().createIndicator = [](Control&) { return make<Quad>(1, 1, 0xFFFF00); };
    const auto first = buttonAt(0);
    // These three cannot be used: one is disabled, one hidden, and one lies far off the stage. Two
    // presses of Tab must therefore lead from nothing to the first button and on to the last.
    buttonAt(100)->setIsEnabled(false);
    buttonAt(200)->setVisible(false);
    buttonAt(5000);
    const auto last = buttonAt(300);
    record(*last, {Button::TRIGGERED});

    press(Key::Tab);
    press(Key::Tab);
    EXPECT_EQ(FocusManager::focusedControl(), last.get());
    EXPECT_THAT(colorAt({370, 30}), IsColor(0xFFFF00));
    press(Key::Space);
    EXPECT_THAT(takeHeard(), SizeIs(1));

    const auto dialog = show(make<display::Sprite>());
    const auto inside = dialog->addChild(make<Button>());
    // From here the keys belong to the dialog. Space must not trigger the button behind it, which
    // had the focus a moment ago.
    const auto manager = FocusManager::push(*dialog);
    press(Key::Space);
    press(Key::Tab);
    // With one control inside, forwards and backwards both come back to it.
    press(Key::Tab, {.shift = true});
    EXPECT_TRUE(inside->hasFocus());
    EXPECT_THAT(takeHeard(), IsEmpty());

    manager->dispose();
    EXPECT_TRUE(last->hasFocus());
    EXPECT_TRUE(last->showsFocus()) << "as it showed before the dialog";
    click(first);
    EXPECT_TRUE(first->hasFocus());
    // The mouse gives the focus without the indicator, which is for keyboard users.
    EXPECT_FALSE(first->showsFocus());
    // A press on the empty stage takes the focus away altogether.
    click({600, 600});
    EXPECT_EQ(FocusManager::focusedControl(), nullptr);
}

TEST_F(Buttons, TabPassesOverWhatAPanelCoversWhollyAndAPanelBuiltAnewKeepsTheFocus) {
    FocusManager::enable(stage());
    const auto first = buttonAt(0);
    const auto under = buttonAt(100);
    const auto panel = show(make<Quad>(300, 100, 0x336699));
    // From 90 to 390 the panel hides the button at 100 to 180 entirely, so the second Tab comes
    // round to the first again.
    panel->setX(90);
    press(Key::Tab);
    press(Key::Tab);
    EXPECT_EQ(FocusManager::focusedControl(), first.get());
    panel->setX(150);
    advanceFrames();
    press(Key::Tab);
    EXPECT_EQ(FocusManager::focusedControl(), under.get()) << "half of it shows";

    // Two panels alike: the focus in the first goes to the same place in the second.
    const auto build = [this](double y) {
        const auto made = show(make<display::Sprite>());
        for (const double x : {0, 100})
            place(made->addChild(make<Button>()).get(), {x, y, 80, 40});
        return made;
    };
    const auto former = build(200), twin = build(300);
    // The keyboard is named as the cause so that the focus shows, and the twin can be checked for
    // showing it too.
    FocusManager::active()->setFocus(as<Button>(former->childAt(1)).get(), FocusCause::Keyboard);
    // The focus must be carried while the former panel still has it, that is, before the panel is
    // removed.
    FocusManager::carryFocus(*former, *twin);
    former->removeFromParent(true);
    EXPECT_EQ(FocusManager::focusedControl(), twin->childAt(1).get());
    EXPECT_TRUE(as<Button>(twin->childAt(1))->showsFocus());
    // The former panel has lost the focus by now, so the call must leave the twin's focus alone.
    FocusManager::carryFocus(*former, *build(400));
    EXPECT_EQ(FocusManager::focusedControl(), twin->childAt(1).get())
        << "nothing to carry from a panel without the focus";
}

} // namespace
} // namespace lm::kit
