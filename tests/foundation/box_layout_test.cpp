/*
 * Checks how rows and columns place their items, each test comparing exact coordinates after an
 * explicit layout call. A small helper adds a solid quad and returns it, so that its position can
 * be read once the layout has run. Unless a test sets another gap, items stand 10 apart, and the
 * expected numbers build on that.
 */
#include "foundation/layout/box_layout.h"

#include "platform/core/errors.h"
#include "platform/display/quad.h"

#include <gmock/gmock.h>

namespace lm {
namespace {

// A given width overrides the quad's own when the layout runs; left empty, the quad keeps its
// natural width.
Ref<display::Quad> add(LayoutBase& layout, double width, double height = 20, LayoutSize givenWidth = {}) {
    auto quad = make<display::Quad>(width, height);
    layout.addItem(quad, givenWidth);
    return quad;
}

TEST(BoxLayout, APercentageItemTakesWhatFixedItemsGapsAndPaddingsLeave) {
    const auto row = make<HorizontalLayout>();
    add(*row, 100);
    const auto line = add(*row, 1, 20, "100%");
    const auto last = add(*row, 1, 20, "50");
    row->setX(5);
    row->setPaddingLeft(7.9);
    row->setWidth(300);

    row->layout();

    // The padding of 7.9 counts as 7, so the line starts at 5 + 7 + 100 + 10 = 122. It gets 300 -
    // 7 - 100 - 50 - 2 * 10 = 123.
    EXPECT_EQ(line->bounds(), QRectF(122, 0, 123, 20));
    EXPECT_EQ(last->bounds().right(), 305);
}

TEST(BoxLayout, SeveralPercentagesShareTheRoomWithinTheirLimits) {
    const auto row = make<HorizontalLayout>();
    const auto first = add(*row, 400);
    for (int i = 0; i < 3; ++i)
        row->addItem(make<Spacer>("20%", LayoutSize(), 46, 140));
    const auto unlimited = add(*row, 1, 20, "20%");
    row->setGap(0);
    row->setWidth(1400);
    row->setHorizontalAlign(Align::CENTER);

    row->layout();

    // Four equal shares of the remaining 1000 give 250 each. The spacers stop at 140, and what
    // they give up is not passed on.
    EXPECT_EQ(unlimited->width(), 250);
    EXPECT_EQ(row->getContentWidth(), 400 + 3 * 140 + 250);
    // Centred: (1400 - 1070) / 2 = 165.
    EXPECT_EQ(first->x(), 165);
}

TEST(BoxLayout, AColumnKeepsTheWidthThatItFirstMeasured) {
    const auto column = make<VerticalLayout>();
    column->setHorizontalAlign(Align::RIGHT);
    add(*column, 80);
    column->addItem(make<Spacer>(0, 30));
    const auto narrow = add(*column, 30);
    column->layout();
    EXPECT_EQ(narrow->position(), QPointF(50, 70));

    const auto wide = add(*column, 100);
    column->layout();
    // The column still aligns to the 80 it measured first, so an item of 100 sticks out to the
    // left: 80 - 100 = -20.
    EXPECT_EQ(wide->position(), QPointF(-20, 100));
}

TEST(BoxLayout, NestedLayoutsShareTheParentsSpaceAndSnappingBuildsOnRoundedPositions) {
    const auto row = make<HorizontalLayout>();
    const auto column = make<VerticalLayout>();
    row->setSnapToPixels(true);
    row->setVerticalAlign(Align::MIDDLE);
    row->setX(-10.5);
    const auto first = add(*row, 10.4, 15);
    add(*column, 40);
    const auto lower = add(*column, 25);
    row->addItem(column);
    const auto last = add(*row, 5, 50);

    row->layout();
    row->setVisible(false);

    // The row's -10.5 becomes -10, and the centred 17.5 becomes 17.
    EXPECT_EQ(first->position(), QPointF(-10, 17));
    EXPECT_EQ(lower->position(), QPointF(10, 30));
    // Each item starts from the snapped one before it: -10 + 10.4 + 10 snaps to 10, then 10 + 40 +
    // 10 = 60.
    EXPECT_EQ(last->x(), 60);
    EXPECT_FALSE(lower->visible());
}

TEST(BoxLayout, OddInputIsHarmlessButAnItemNeedsAPlace) {
    const auto row = make<HorizontalLayout>();
    row->layout();
    EXPECT_THROW(row->addItem(make<Object>()), Error);

    const auto first = add(*row, 10, 10, "0%");
    const auto second = add(*row, 10, 10, "many%");
    row->setWidth(100);
    row->layout();
    // The 0% item has no width left, so only the gap precedes the second; the unreadable
    // percentage does not throw.
    EXPECT_EQ(second->x(), 10);

    EXPECT_EQ(row->getItemAt(2), nullptr);
    EXPECT_EQ(row->removeItemAt(-1), nullptr);
    row->removeItem(first);
    EXPECT_EQ(row->removeItemAt(0), second);
}

} // namespace
} // namespace lm
