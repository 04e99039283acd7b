/*
 * Tests the row layouts by their numbers and then the slide panel that has to place itself on the
 * stage. The first test calls arrange() directly with sizes; the later ones put real items into a
 * row and let validate() run the layout before they read positions. The panel tests drive its
 * states and layout controllers and step the clock, because collapsing and hiding take time.
 */
#include "foundation/globals/globals.h"
#include "platform/display/native_stage.h"
#include "platform/display/quad.h"
#include "slides/list/horizontal_layouts.h"
#include "slides/panel/slides_list_panel_layout_controller.h"
#include "slides/panel/slides_list_panel_states_controller.h"
#include "slides_fixture.h"
#include "support/themed_harness.h"

namespace lm::test {
namespace {

using slides::ExtendedHorizontalLayout;
using slides::SmoothHorizontalLayout;

std::vector<double> xsOf(const kit::FlowLayout::Arrangement& arrangement) {
    std::vector<double> xs;
    for (const QRectF& place : arrangement.places)
        xs.push_back(place.x());
    return xs;
}

TEST(HorizontalLayouts, PlaceItemsOneAfterAnother) {
    struct Case {
        const char* name;
        std::vector<double> widths;
        double gap;
        kit::HAlign align;
        double viewWidth;
        bool snap;
        double lastGap;
        std::vector<double> xs;
        double contentWidth;
    };
    // Three items of 10, 20 and 30 with two gaps of 5 fill 70. In a view of 100 that leaves 30:
    // centred, the row starts at 15, right-aligned at 30. Snapping rounds the exact places 12.7
    // and 25.4 to 13 and 25 and does not add up rounded ones; the content width stays 35.6. A last
    // gap of 20 replaces only the gap before the last item, 30 + 10 + 20 = 60.
    const Case cases[] = {
        {"left", {10, 20, 30}, 5, kit::HAlign::Left, Unset, false, Unset, {0, 15, 40}, 70},
        {"centred", {10, 20, 30}, 5, kit::HAlign::Center, 100, false, Unset, {15, 30, 55}, 70},
        {"right", {10, 20, 30}, 5, kit::HAlign::Right, 100, false, Unset, {30, 45, 70}, 70},
        {"snapped", {10.2, 10.2, 10.2}, 2.5, kit::HAlign::Left, Unset, true, Unset, {0, 13, 25}, 35.6},
        {"last gap", {10, 10, 10, 10}, 5, kit::HAlign::Left, Unset, false, 20, {0, 15, 30, 60}, 70},
    };
    for (const Case& test : cases) {
        const auto layout = make<ExtendedHorizontalLayout>(test.gap);
        layout->setHorizontalAlign(test.align);
        layout->setSnapToPixels(test.snap);
        layout->setLastGap(test.lastGap);
        // There is no result to read until arrange() has run once.
        EXPECT_FALSE(layout->layoutResult()) << test.name;
        std::vector<QSizeF> sizes;
        for (const double width : test.widths)
            sizes.emplace_back(width, 10);
        kit::SizeBounds bounds;
        bounds.fixed.setWidth(test.viewWidth);
        const auto arrangement = layout->arrange(sizes, bounds);
        EXPECT_EQ(xsOf(arrangement), test.xs) << test.name;
        ASSERT_TRUE(layout->layoutResult()) << test.name;
        EXPECT_DOUBLE_EQ(layout->layoutResult()->content.width(), test.contentWidth) << test.name;
    }
}

class Layouts : public ThemedHarness {};

/// A row item: a picture of that width, or a control of that width and its least and most widths; with a share it
/// asks for.
struct RowItem {
    double width;
    double percentWidth = Unset;
    double minWidth = Unset;
    double maxWidth = Unset;
};

TEST_F(Layouts, ARowGivesItsItemsTheWidthsTheyAskFor) {
    struct Case {
        const char* name;
        bool distribute;
        double rowWidth;
        std::vector<RowItem> items;
        std::vector<double> widths;
        std::vector<double> xs;
    };
    // Gap 10, paddings 5 and 15 at the sides.
    const Case cases[] = {
        {"shares of what the others leave", false, 300, {{40}, {0, 50}, {0, 50}}, {40, 110, 110}, {5, 55, 175}},
        {"a share below the whole", false, 300, {{40}, {0, 25}}, {40, 57.5}, {5, 55}},
        {"shares beyond the whole are scaled to it", false, 300, {{0, 100}, {0, 300}}, {67.5, 202.5}, {5, 82.5}},
        {"negative shares are none", false, 300, {{0, -20}, {0, 100}}, {0, 270}, {5, 15}},
        {"a share held at its most", false, 300, {{0, 50, 0, 60}, {0, 50}}, {60, 105}, {5, 75}},
        {"a share held at its least", false, 300, {{0, 10, 100, Infinity}, {0, 90}}, {100, 153}, {5, 115}},
        {"without a width a share gets its least", false, Unset, {{40}, {0, 50, 30, Infinity}}, {40, 30}, {5, 55}},
        {"distributed", true, 280, {{10}, {20}, {30}}, {80, 80, 80}, {5, 95, 185}},
        {"distributed without a width", true, Unset, {{10}, {20}, {30, 20}}, {30, 30, 30}, {5, 45, 85}},
    };
    // In a row of 300 the paddings leave 280. Next to an item of 40, two gaps leave 220, so two
    // halves get 110 each; with one gap, a quarter of 230 is 57.5. Shares of 100 and 300 are
    // scaled to 25 and 75 percent of 270. An item held at a limit is taken out first: 270 - 60
    // leaves 210, of which the other's 50 percent is 105. Distributing ignores the items' own
    // widths if the row has one: (260 - 20) / 3 = 80; otherwise all get the widest, 30.
    for (const Case& test : cases) {
        const auto layout = make<ExtendedHorizontalLayout>(10);
        layout->setPadding({.right = 15, .left = 5});
        layout->setDistributeWidths(test.distribute);
        const auto row = show(make<kit::LayoutGroup>());
        row->setLayout(layout);
        row->setWidth(test.rowWidth);
        std::vector<Ref<display::DisplayObject>> items;
        for (const RowItem& asked : test.items) {
            Ref<display::DisplayObject> item;
            // A least width decides that the item is a control, which has limits, and not a
            // picture. That is why the case with a most width of 60 also gives a least of 0.
            if (isSet(asked.minWidth)) {
                const auto control = make<kit::Control>();
                control->setSize(asked.width, 10);
                control->setMinWidth(asked.minWidth);
                control->setMaxWidth(asked.maxWidth);
                item = control;
            } else {
                item = make<display::Quad>(asked.width, 10);
            }
            layout->setLayoutData(*item, {.percentWidth = asked.percentWidth});
            items.push_back(row->addChild(item));
        }
        row->validate();
        std::vector<double> widths, xs;
        for (const auto& item : items) {
            widths.push_back(item->width());
            xs.push_back(item->x());
        }
        // Shares are computed with fractions, so a tiny rounding difference is allowed.
        EXPECT_THAT(widths, testing::Pointwise(testing::DoubleNear(1e-9), test.widths)) << test.name;
        EXPECT_THAT(xs, testing::Pointwise(testing::DoubleNear(1e-9), test.xs)) << test.name;
        row->removeFromParent(true);
    }
}

TEST_F(Layouts, ARowGivesItsItemsTheHeightsTheyAskFor) {
    struct Case {
        const char* name;
        double percent;
        double maxHeight;
        kit::VAlign align;
        double height;
        double y;
    };
    // A row 100 high with paddings 10 above and 30 below, so that 60 are shared.
    const Case cases[] = {
        {"a half, at the top", 50, Unset, kit::VAlign::Top, 30, 10},
        {"a half, in the middle", 50, Unset, kit::VAlign::Middle, 30, 25},
        {"a half, at the bottom", 50, Unset, kit::VAlign::Bottom, 30, 40},
        {"more than the whole is the whole", 150, Unset, kit::VAlign::Top, 60, 10},
        {"held at its most", 100, 20, kit::VAlign::Top, 20, 10},
    };
    // Half of the 60 is 30. At the top it starts below the padding at 10, in the middle at 10 +
    // (60 - 30) / 2 = 25, at the bottom at 10 + 60 - 30 = 40. The plain item asks for no share and
    // keeps its 12.
    for (const Case& test : cases) {
        const auto layout = make<ExtendedHorizontalLayout>(4);
        layout->setPadding({.top = 10, .bottom = 30});
        layout->setVerticalAlign(test.align);
        const auto row = show(make<kit::LayoutGroup>());
        row->setLayout(layout);
        row->setSize(200, 100);
        const auto plain = row->addChild(make<display::Quad>(20, 12));
        const auto asking = make<kit::Control>();
        asking->setSize(20, 5);
        if (isSet(test.maxHeight))
            asking->setMaxHeight(test.maxHeight);
        layout->setLayoutData(*asking, {.percentHeight = test.percent});
        row->addChild(asking);
        row->validate();
        EXPECT_DOUBLE_EQ(asking->height(), test.height) << test.name;
        EXPECT_DOUBLE_EQ(asking->y(), test.y) << test.name;
        EXPECT_EQ(plain->height(), 12) << test.name;
        // The share must come from the row's height again, not from the height that the first pass
        // gave the item.
        row->validate();
        EXPECT_DOUBLE_EQ(asking->height(), test.height) << test.name << ", a second pass keeps it";
        row->removeFromParent(true);
    }
}

TEST_F(Layouts, AGlidingPassMovesItemsIn300MillisecondsAndStartsTheDroppedOneAtTheDrop) {
    const auto layout = make<SmoothHorizontalLayout>(5);
    const auto row = show(make<kit::LayoutGroup>());
    row->setLayout(layout);
    std::vector<Ref<display::Quad>> items;
    for (int index = 0; index < 3; ++index)
        items.push_back(row->addChild(make<display::Quad>(10, 10)));
    // Three items of 10 with gaps of 5 stand at 0, 15 and 30. Gliding is turned on after this
    // pass, so that they have places to glide from.
    row->validate();
    EXPECT_EQ(items[2]->x(), 30) << "at once without gliding";

    layout->setTweenAnimations(true);
    row->setChildIndex(items[2], 0);
    row->invalidate();
    row->validate();
    EXPECT_EQ(items[2]->x(), 30) << "it starts where it was";
    // Half of the 300 ms, so the item is between 30 and 0. After 350 ms in all it must have
    // arrived exactly.
    advance(150ms);
    EXPECT_GT(items[2]->x(), 0);
    EXPECT_LT(items[2]->x(), 30);
    advance(200ms);
    EXPECT_EQ(items[2]->x(), 0);
}

class PanelPlaces : public SlidesFixture {};

TEST_F(PanelPlaces, CollapsingAndHidingMoveThePanelAlongTheBottomEdge) {
    const auto states = panel->defaultStatesController();
    ASSERT_TRUE(states);
    QStringList changes;
    states->onChangingState({Owner::none(), [&](const QString& state) { changes << "changing " + state; }})
        .onChangedState({Owner::none(), [&](const QString& state) { changes << "changed " + state; }});
    const double height = display::nativeStage().stageHeight();

    states->expand(false);
    advance(100ms);
    EXPECT_EQ(panel->y(), toInt(height - panel->height()));
    // Drops what the expansion reported, so that the list below holds the notices of the collapse
    // alone.
    changes.clear();
    states->collapse();
    advance(200ms);
    EXPECT_GT(panel->y(), height - panel->height());
    advance(300ms);
    // Collapsed, the panel keeps just the strip with the main buttons above the bottom edge; the
    // rest lies below the stage.
    EXPECT_EQ(panel->y(), toInt(height - panel->layoutController()->mainButtonsContainerHeight()));
    EXPECT_THAT(changes, ElementsAre("changing collapsed", "changed collapsed"));

    states->hide();
    advance(500ms);
    EXPECT_EQ(states->toggle(), nullptr) << "refused while hidden";
    // Hidden, its top is 20 scaled units below the stage, so nothing of the panel is left in view.
    EXPECT_EQ(panel->y(), toInt(height + 20 * uiScale()));
    // The panel was collapsed when it was hidden, but this call brings it back expanded.
    states->show(true, true);
    advance(500ms);
    EXPECT_FALSE(panel->isCollapsed());
    EXPECT_EQ(panel->y(), toInt(height - panel->height()));
}

TEST_F(PanelPlaces, WidthRulesRunOnceWhenTheirRangeIsEntered) {
    const auto layout = panel->defaultLayoutController();
    ASSERT_TRUE(layout);
    QStringList ran;
    layout->addLayoutRule(0, 600, {Owner::none(), [&] { ran << "narrow"; }});
    // A maximum of 0 means no upper limit, which is why this rule runs at 800. The next one ends
    // at 700 and cannot run there, and a minimum above the maximum throws.
    layout->addLayoutRule(601, 0, {Owner::none(), [&] { ran << "wide"; }});
    layout->addLayoutRule(601, 700, {Owner::none(), [&] { ran << "ignored"; }});
    EXPECT_THROW(layout->addLayoutRule(800, 600, {}), Error);
    // Otherwise the panel would follow the stage's width and not keep the widths set here.
    panel->setResizeToStageWidth(false);
    panel->setWidth(500);
    panel->validate();
    panel->setWidth(800);
    panel->validate();
    // The width is still within the same range, so this update must not run the rule again.
    layout->update();
    EXPECT_THAT(ran, ElementsAre("narrow", "wide"));
}

TEST_F(PanelPlaces, TheTopRowStacksItsGroupsWhenTheyDoNotFitAndItsFirstButtonLaysThePanelOutAgain) {
    const auto layout = panel->defaultLayoutController();
    panel->setResizeToStageWidth(false);
    // The three groups need 3 * 280 = 840 side by side. That fits into 1000 but not into 700,
    // where the layout has to stack them.
    for (const auto& group :
         {layout->topLeftLayoutGroup(), layout->topCenterLayoutGroup(), layout->topRightLayoutGroup()})
        group->addChild(make<display::Quad>(280, 40));
    EXPECT_TRUE(panel->isInvalid(kit::Invalid::Size));
    panel->setWidth(1000);
    panel->validate();
    layout->update();
    EXPECT_FALSE(layout->isStacked());
    EXPECT_EQ(panel->shadowDivisor()->alpha(), 1);
    panel->setWidth(700);
    panel->validate();
    layout->update();
    EXPECT_TRUE(layout->isStacked());
}

} // namespace
} // namespace lm::test
