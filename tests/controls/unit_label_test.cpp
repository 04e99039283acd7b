/*
 * Drives a UnitLabel through simulated taps, keys, drags and wheel turns, then compares its text,
 * value and events. create() puts a fresh label on the stage and hooks its events to the harness's
 * log; events() reads and empties that log, so a check covers what happened since the last
 * reading. Time is simulated too, so steps that wait or animate need settle() or advance() before
 * the next check.
 */
#include "controls/buttons/icon_buttons.h"
#include "controls/lists/lm_list.h"
#include "controls/text/lm_input.h"
#include "controls/units/unit_label.h"
#include "controls/units/unit_panels.h"
#include "input/keyboard/ui_keyboard.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/buttons/toggles.h"
#include "platform/kit/scrolling/scroll_container.h"
#include "support/accessibility_harness.h"
#include "support/find.h"

namespace lm {
namespace {

using test::find;
using test::findAll;

QString raised(const QString& mantissa, const QString& exponent) {
    return mantissa + "×10<FONT FACE=\"SuperScript\">" + exponent + "</FONT>";
}

class UnitLabels : public test::AccessibilityHarness {
public:
    UnitLabels() { kit::FocusManager::enable(stage()); }

    // May be called repeatedly in one test, as it disposes the previous label first. Listeners are
    // attached after the starting value is assigned, and takeHeard() drops what showing the label
    // noted, so the log starts empty.
    void create(const QString& magnitude = Magnitudes::LENGTH, double value = 0) {
        disposeAndClear(label);
        label = make<UnitLabel>(magnitude, 40);
        label->setPosition(400, 60);
        label->assignValue(value);
        label->addListener(UnitLabelEvent::VALUE_CHANGED, note("value"));
        label->addListener(UnitLabelEvent::FINAL_VALUE_CHANGED, note("final"));
        label->addListener(UnitLabelEvent::UNIT_CHANGED, note("unit"));
        label->callbackInputEnd = note("end");
        show(label);
        settle();
        takeHeard();
    }

    void settle() { advance(400ms); }
    void open() {
        tap(centreOf(*label));
        settle();
        ASSERT_TRUE(find<UIKeyboard>(stage()) || find<UnitPanel>(stage()));
    }
    // Commands are separated by single spaces. The key found is dereferenced, so the keypad must
    // be open and have that key: getKeyByCommand() returns null for one it lacks.
    void tapKeys(const QString& commands) {
        for (const QString& command : commands.split(' ')) {
            tap(centreOf(*find<UIKeyboard>(stage())->getKeyByCommand(command)));
            settle();
        }
    }
    void enter(const QString& text) {
        open();
        type(text + '\n');
        settle();
    }
    // The end point is worked out before the move, because a changed text can shift the label's
    // centre. Going Outside afterwards keeps the hover from lasting into the next case.
    void dragBy(QPointF movement) {
        mouseDown(centreOf(*label));
        const QPointF end = centreOf(*label) + movement;
        mouseMove(end);
        advance(200ms);
        mouseUp(end);
        mouseMove(Outside);
        settle();
    }
    QString events() { return takeHeard().join(' '); }
    // The label must be the one child left on the stage. The field needs its own search because it
    // sits inside the label, where the child count misses it.
    bool isClosed() { return stage().numChildren() == 1 && !find<LMInput>(stage()); }

    static constexpr QPointF Outside{1200, 700};
    Ref<UnitLabel> label;
};

// Plain notation rounds to four fraction digits and keeps their zeros: 0.1 + 0.2 is slightly more
// than 0.3 in binary and gives 0,3000, while 12300 has no fraction and shows none. The comma
// follows the language, but the mantissa keeps its point even in pt-br.
TEST_F(UnitLabels, ShowsPlainAndScientificNumbers) {
    const struct {
        double value;
        QString plain, scientific;
    } cases[] = {
        {0, "0", "0"},
        {0.1 + 0.2, "0,3000", raised("3.0000", "-1")},
        {1.5e-7, "0,0000", raised("1.5", "-7")},
        {12300, "12300", raised("1.2300", "4")},
        {-5, "-5", raised("-5", "0")},
        {0.00123, "0,0012", raised("1.23", "-3")},
        {9.9996, "9,9996", raised("9.9996", "0")},
        {-Infinity, "-∞", "-∞"},
        {NaN, "-", "-"},
    };
    useLanguage("pt-br");
    for (const auto& [value, plain, scientific] : cases) {
        create(Magnitudes::DIMENSION_LESS, value);
        EXPECT_EQ(label->text(), plain);
        label->setForceScientificNotation(true);
        EXPECT_EQ(label->text(), scientific);
        label->setForceScientificNotation(false);
        EXPECT_EQ(label->text(), plain);
    }
}

TEST_F(UnitLabels, ValuesSetByCodeKeepTheirDigitsAndLimits) {
    create(Magnitudes::LENGTH, 1.234);
    EXPECT_EQ(label->normalizedValue(), 1.234);
    label->setValue(0.004);
    EXPECT_EQ(label->text(), "0.004 m");
    label->setValue(0.04);
    label->setMaxFractionDigits(6);
    label->setUnit("km");
    // Kilograms do not measure a length, so this call is ignored and "unit" is logged once, for
    // km.
    label->setUnit("kg");
    EXPECT_EQ(label->text(), "0.00004 km");
    EXPECT_EQ(label->value(), 0.04);

    label->setMaxFractionDigits(2);
    // The maximum of two fraction digits wins over this minimum of three. The new lower limit then
    // lifts 0.04 m to 1500 m, shown as 1.50 km, without a "value" event.
    label->setMinFractionDigits(3);
    label->setMinimum(1500);
    EXPECT_EQ(label->text(), "1.50 km");
    EXPECT_EQ(label->value(), 1500);
    EXPECT_EQ(events(), "unit");

    create(Magnitudes::THERMODYNAMIC_TEMPERATURE, 373.15);
    label->setUnit("°F");
    EXPECT_EQ(label->text(), "212 °F");
}

// A step is one unit of the last digit shown: 0.01 for 1.25, 1 for 7. Moving 5 pixels makes one
// step, 12 make ten, 25 or 45 make a hundred, so 1.25 - 100 × 0.01 = 0.25. Right and up count
// upwards; at (-4, -4) they disagree and the horizontal direction decides.
TEST_F(UnitLabels, DragsStepByTheLastDigitAndFasterWithDistance) {
    const struct {
        double start;
        QPointF movement;
        double end;
    } cases[] = {{1.25, {5, 0}, 1.26},   {1.25, {-25, 0}, 0.25}, {1.25, {0, -12}, 1.35},
                 {1.25, {-4, -4}, 1.24}, {7, {45, 0}, 107},      {1.25, {2, 2}, 1.25}};
    for (const auto& [start, movement, end] : cases) {
        create(Magnitudes::LENGTH, start);
        dragBy(movement);
        EXPECT_EQ(label->value(), end);
        EXPECT_EQ(events(), start == end ? "" : "value final");
    }

    create(Magnitudes::LENGTH, 10);
    label->setMaximum(10);
    // Pulling against the maximum still sends "value", but the value ends where it began and no
    // "final" follows.
    dragBy({0, -5});
    EXPECT_EQ(label->value(), 10);
    EXPECT_EQ(events(), "value");

    create(Magnitudes::LENGTH, 1.1e-7);
    label->setForceScientificNotation(true);
    dragBy({5, 0});
    EXPECT_EQ(label->text(), raised("1.2", "-7") + " m");
}

TEST_F(UnitLabels, TheWheelTurnsAHoveredLabelAndNotItsContainer) {
    create(Magnitudes::LENGTH, 1.5);
    const auto container = show(make<kit::ScrollContainer>());
    container->setSize(800, 300);
    container->content().addChild(makeHitArea(800, 2000));
    container->content().addChild(label);
    settle();

    const QPointF onLabel = centreOf(*label);
    mouseMove(onLabel);
    // Two turns take 1.5 to 0.9, six steps of 0.1, while the container stays put.
    wheel(onLabel, -1);
    wheel(onLabel, -1);
    settle();
    EXPECT_EQ(label->color(), label->hoverColor);
    EXPECT_EQ(label->text(), "0.9 m");
    EXPECT_EQ(container->verticalScrollPosition(), 0);
    mouseMove(Outside);
    wheel(Outside, 1);
    EXPECT_EQ(events(), "value value final");

    mouseMove(onLabel);
    label->dispose();
    wheel(onLabel, -1);
    settle();
    EXPECT_GT(container->verticalScrollPosition(), 0);
    EXPECT_EQ(label->value(), 0.9);
}

TEST_F(UnitLabels, TheKeypadEntersNumbersAndPowersOfTen) {
    create();
    open();
    tapKeys("5 10^x 3");
    saveShot("unit-keypad");
    tapKeys("enter");
    EXPECT_EQ(label->value(), 5000);
    EXPECT_EQ(events(), "end final");
    EXPECT_TRUE(isClosed());

    open();
    // The typed zero is kept, hence 2.50, and the typed unit becomes the display unit without a
    // "unit" event. The value itself stays in metres.
    tapKeys("2 . 5 0");
    type("km");
    tapKeys("enter");
    EXPECT_EQ(label->text(), "2.50 km");
    EXPECT_EQ(label->value(), 2500);
    EXPECT_EQ(events(), "value end final");
    saveShot("unit-label");

    useLanguage("pt-br");
    create();
    open();
    tapKeys("1 2 . 5 enter");
    EXPECT_EQ(label->text(), "12,5 m");

    open();
    tapKeys("5 10^x enter");
    EXPECT_EQ(label->value(), 12.5);
}

// The label starts at 7 km, so that text marks a dropped entry. A number without a unit is read in
// km, and a unit alone converts the display: 7000 m. Typed digits are kept, so 1.50*2 gives 3.00.
// Of two points the last is the decimal one: 1.234.5 is 1234.5.
TEST_F(UnitLabels, EntriesAreReadInTheDisplayUnitOrDropped) {
    const std::pair<const char*, const char*> cases[] = {
        {"2km+300m", "2.3 km"}, {"1.50*2", "3.00 km"}, {"2PI", "6.2832 km"}, {"2(3)", "6 km"},
        {"5-3", "2 km"},        {"-4 m", "-4 m"},      {"m", "7000 m"},      {"1.234.5", "1234.5 km"},
        {"-Infinity", "-∞"},    {"-", "7 km"},         {"1e5", "7 km"},      {"5kg", "7 km"},
        {"sqrt(4km)", "7 km"},  {"2*(3", "7 km"},      {"sqrt(-1)", "7 km"}, {"2***3", "7 km"},
    };
    for (const auto& [entry, shown] : cases) {
        create(Magnitudes::LENGTH, 7000);
        label->setUnit("km");
        enter(entry);
        EXPECT_EQ(label->text(), shown) << entry;
        EXPECT_TRUE(isClosed()) << entry;
    }

    create(Magnitudes::VELOCITY);
    enter("36km/h");
    EXPECT_EQ(label->text(), "36 km/h");
    EXPECT_NEAR(label->value(), 10, 1e-4);
}

TEST_F(UnitLabels, WhatTheFieldShowsIsWhatIsApplied) {
    create(Magnitudes::DIMENSION_LESS, 1.5e-7);
    // Confirming an untouched field must not read a rounded text back: four fraction digits would
    // turn 1.5e-7 into 0.
    enter("");
    EXPECT_EQ(label->value(), 1.5e-7);
    EXPECT_EQ(events(), "value end");

    open();
    EXPECT_EQ(find<UIKeyboard>(stage())->getKeyByCommand("options"), nullptr);
    type("123");
    press(Key::Backspace);
    type("\n");
    settle();
    EXPECT_EQ(label->value(), 12);

    open();
    press(Key::Delete);
    type("\n");
    settle();
    EXPECT_EQ(label->value(), 12);

    label->setMaxFractionDigits(0);
    label->assignValue(0.3);
    enter("0");
    EXPECT_EQ(label->value(), 0);
}

// The label starts at 1 and 9 is typed, so the value tells the outcome: Escape and a resize
// discard the entry, a tap elsewhere and a loss of focus apply it.
TEST_F(UnitLabels, LeavingTheInputAppliesOrDiscardsTheEntry) {
    const struct {
        const char* way;
        std::function<void()> leave;
        double value;
    } cases[] = {
        {"escape", [&] { press(Key::Escape); }, 1},
        {"resize", [&] { resize(1280, 740); }, 1},
        {"outside", [&] { tap(Outside); }, 9},
        {"focus", [&] { nativeStage().setFocus(nullptr); }, 9},
    };
    for (const auto& [way, leave, value] : cases) {
        create(Magnitudes::LENGTH, 1);
        open();
        tapKeys("9");
        // A press that starts on the keypad must not end the entry, though it is released where a
        // tap would.
        drag(centreOf(*find<UIKeyboard>(stage())), Outside);
        settle();
        ASSERT_FALSE(isClosed()) << way;
        leave();
        settle();
        EXPECT_EQ(label->value(), value) << way;
        EXPECT_EQ(events(), value == 1 ? "end" : "value end final") << way;
        EXPECT_TRUE(isClosed()) << way;
    }
}

TEST_F(UnitLabels, TheKeypadBelongsToOneLabel) {
    create();
    open();
    show(make<UnitLabel>())->dispose();
    EXPECT_TRUE(find<UIKeyboard>(stage()));

    const auto other = show(make<UnitLabel>());
    other->edit();
    EXPECT_EQ(findAll<UIKeyboard>(stage()).size(), 1u);
    EXPECT_TRUE(other->contains(find<LMInput>(stage())));
    // The label disposes itself while its entry is being applied. The reference held here keeps
    // its value readable, and the input must still close.
    other->on(UnitLabelEvent::VALUE_CHANGED, other, &UnitLabel::dispose);
    type("4\n");
    settle();
    EXPECT_EQ(other->value(), 4);
    EXPECT_TRUE(isClosed());

    // The program may end with it open.
    label->callbackInputEnd = {};
    open();
}

TEST_F(UnitLabels, TheOptionsPanelChangesUnitAndNotation) {
    useLanguage("de");
    create(Magnitudes::LENGTH, 1500);
    label->filterUnits = {"mm"};
    open();
    tapKeys("options");
    saveShot("unit-options-de");
    const auto list = find<LMList>(stage());
    EXPECT_EQ(list->selectedItem<kit::ListEntry>()->label, "Meter (m)");
    ASSERT_EQ(list->itemCount() + 1, std::ssize(Unit::getUnitsForMagnitude(Magnitudes::LENGTH)));

    const auto& items = list->dataProvider()->items();
    const auto km =
        std::ranges::find_if(items, [&](const auto& item) { return list->describe(item).label == "Kilometer (km)"; });
    ASSERT_NE(km, items.end());
    // The entry is scrolled into view first because its renderer is dereferenced below and must
    // exist by then.
    list->scrollToDisplayIndex(int(km - items.begin()));
    settle();
    click(dynamic_cast<display::DisplayObject&>(*list->itemToItemRenderer(*km)));
    EXPECT_EQ(label->text(), "1,5 km");
    EXPECT_EQ(find<LMInput>(stage())->text(), "1,5 km");
    click(find<kit::Check>(stage()));
    EXPECT_EQ(label->text(), raised("1.5", "0") + " km");

    click(findAll<IconButton>(stage()).front());
    settle();
    tapKeys("3 enter");
    EXPECT_EQ(label->value(), 3000);
    EXPECT_EQ(events(), "unit value end final");

    open();
    // With the options showing, a tap outside discards the 8; from the keypad it would apply it.
    tapKeys("8 options");
    tap(Outside);
    settle();
    EXPECT_EQ(label->value(), 3000);
    EXPECT_TRUE(isClosed());
}

TEST_F(UnitLabels, ALabelWithoutInputOffersOnlyItsUnits) {
    useLanguage("de");
    create(Magnitudes::ACCELERATION, 9.81);
    label->isInputEnabled = false;
    dragBy({25, 0});
    EXPECT_EQ(label->value(), 9.81);

    open();
    saveShot("unit-config-de");
    tap(Outside);
    resize(1280, 740);
    settle();
    ASSERT_TRUE(find<ConfigPanel>(stage()));
    click(find<IconButton>(stage()));
    settle();
    EXPECT_TRUE(isClosed());

    label->showScientificNotationKey = false;
    // Filtering out the label's own unit leaves no entry to select, hence the index of -1.
    label->filterUnits = {label->unit()};
    open();
    EXPECT_FALSE(find<kit::Check>(stage()));
    EXPECT_EQ(find<LMList>(stage())->selectedIndex(), -1);
    EXPECT_EQ(events(), "");
}

class UnitLabelsWithoutFocusManager : public test::AccessibilityHarness {};

// Losing the focus applies an entry, so a tap on a key must not count as that. Had the first tap
// ended it, 42 could not come together.
TEST_F(UnitLabelsWithoutFocusManager, TapsOnTheKeypadDoNotEndTheEntry) {
    const auto label = show(make<UnitLabel>());
    label->edit();
    for (const auto* command : {"4", "2", "enter"}) {
        advance(400ms);
        ASSERT_TRUE(find<UIKeyboard>(stage()));
        tap(centreOf(*find<UIKeyboard>(stage())->getKeyByCommand(command)));
    }
    advance(400ms);
    EXPECT_EQ(label->value(), 42);
}

} // namespace
} // namespace lm
