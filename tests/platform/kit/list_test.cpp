/*
 * Drives lists, a scrolling text and a picker on a stage of 1280 by 720 through touches, wheel,
 * keys and code, then asks the stage which row lies at a point. Items are labelled with their
 * index, so a row's label tells which item it shows, and rows of a known height let positions be
 * worked out by hand. The factory of showList counts the rows it makes, which is how the tests
 * tell that rows are reused.
 */
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/kit_harness.h"
#include "platform/kit/lists/default_item_renderer.h"
#include "platform/kit/lists/grouped_list.h"
#include "platform/kit/lists/picker_list.h"
#include "platform/kit/scrolling/scroll_container.h"

namespace lm::kit {
namespace {

using namespace testing;

std::vector<Item> entries(int count) {
    std::vector<Item> items;
    for (int index = 0; index < count; ++index)
        items.push_back(make<ListEntry>(QString::number(index)));
    return items;
}

/// 40 high; or, when uneven, from 20 to 100 by its item.
class Row final : public DefaultItemRenderer {
public:
    explicit Row(bool isUneven = false) : _isUneven(isUneven) {}

protected:
    void commitData() override {
        DefaultItemRenderer::commitData();
        // The remainder is taken before the product: label 7 gives 7 % 5 = 2, then 2 * 20 = 40, so
        // the row is 60 high. Five neighbours in a row add up to 300.
        setHeight(_isUneven ? 20 + label().toInt() % 5 * 20 : 40);
    }

private:
    bool _isUneven;
};

class Lists : public test::KitHarness {
public:
    Ref<List> showList(int count, bool isUneven = false) {
        const auto list = make<List>();
        list->setItemRendererFactory([this, isUneven] {
            ++rowsMade;
            return make<Row>(isUneven);
        });
        list->setDataProvider(make<ListCollection>(entries(count)));
        list->setVerticalScrollStep(100);
        return showAt(list, {0, 0, 300, 400});
    }

    /// The label of the row at a height on the stage; -1 for none.
    int itemAt(double y, double x = 50) {
        // Changes to the list must have been laid out before the stage is asked, or the hit would
        // be on the old rows.
        advanceFrames();
        const auto* row = dynamic_cast<Row*>(stage().targetAt({x, y}));
        return row ? row->label().toInt() : -1;
    }

    int rowsMade = 0;
};

TEST_F(Lists, TenThousandItemsScrollByDragWheelBarAndCodeWithAScreenfulOfRows) {
    const auto list = showList(10000);
    record(*list, {Scroller::SCROLL_START, Scroller::SCROLL_COMPLETE, Control::CHANGE});
    EXPECT_EQ(list->maxVerticalScrollPosition(), 10000 * 40 - 400);

    drag({50, 390}, {50, 60});
    const double released = list->verticalScrollPosition();
    // The finger travels 330 and the list about 320, so the first 10 or so do not scroll it. The
    // rest of the way comes from the throw after release.
    EXPECT_NEAR(released, 320, 1);
    ASSERT_TRUE(advanceUntil([&] { return !list->isScrolling(); }));
    EXPECT_GT(list->verticalScrollPosition(), released + 100);
    EXPECT_THAT(takeHeard(), ElementsAre("scrollStart", "scrollComplete"));

    list->setVerticalScrollPosition(4000);
    wheel({50, 50}, -1);
    wheel({50, 50}, -1);
    advance(1s);
    // Two notches of the 100 step take 4000 to 4200, and 4200 / 40 = 105 is then the topmost row.
    EXPECT_EQ(itemAt(10), 105);

    list->scrollToDisplayIndex(9000, 2);
    advance(500ms);
    // Part of the way through the two seconds the list must be between its start and its goal,
    // which a jump would fail.
    EXPECT_THAT(itemAt(200), AllOf(Gt(105), Lt(9000)));
    advance(2s);
    EXPECT_EQ(itemAt(200), 9000);

    // The pointer goes far below the list, which ends at 400, so the thumb must stop at its end:
    // 399600 + 390 falls in row 9999.
    drag(centreOf(list->verticalScrollBar().thumb()), {297, 700});
    EXPECT_EQ(itemAt(390), 9999);
    // Ten rows fill the height and an eleventh shows when the edges cut rows, so 15 leaves a few
    // to spare. A list that made new rows as it scrolled would pass this at once.
    EXPECT_LE(rowsMade, 15);
    EXPECT_EQ(list->selectedIndex(), -1);

    const auto painted = window().changedFrameCount();
    advance(1s);
    // A list at rest must not repaint, or it would cost power for as long as it is shown.
    EXPECT_EQ(window().changedFrameCount(), painted);
}

TEST_F(Lists, ADragBeyondTheEndSpringsBackUnlessTheEdgesAreFirm) {
    const auto list = showList(20);
    drag({50, 50}, {50, 350});
    // A pull of 300 past the top moves the list by roughly half at most, as it resists beyond its
    // edge.
    EXPECT_THAT(list->verticalScrollPosition(), AllOf(Lt(-50), Gt(-150)));
    advance(1s);
    EXPECT_EQ(list->verticalScrollPosition(), 0);

    list->setHasElasticEdges(false);
    drag({50, 50}, {50, 350});
    EXPECT_EQ(list->verticalScrollPosition(), 0);
}

TEST_F(Lists, UnevenRowsAreReachedExactlyAndDoNotJumpWhenScrollingBack) {
    const auto list = showList(1000, true);
    list->scrollToDisplayIndex(999);
    EXPECT_EQ(itemAt(399), 999);
    list->scrollToDisplayIndex(502, 1);
    advance(2s);
    ASSERT_EQ(itemAt(200), 502);

    for (int step = 0; step < 20; ++step) {
        const int index = itemAt(200);
        // The row is looked up anew at each call, because validating may give the item another
        // renderer.
        const auto top = [&] { return list->rendererAt(index)->control().boundsIn(nullptr).top(); };
        const double before = top();
        list->setVerticalScrollPosition(list->verticalScrollPosition() - 30);
        list->validate();
        // Rows coming in above have heights not known beforehand. Whatever is learnt of them must
        // not shift the rows in view: 30 less of position is exactly 30 more of top. The 20 steps
        // cover 600, some ten rows at the average of 60.
        ASSERT_EQ(top(), before + 30) << step;
    }
}

TEST_F(Lists, TheSelectionFollowsItsItemThroughRecyclingAndEdits) {
    FocusManager::enable(stage());
    const auto list = showList(100);
    record(*list, {Control::CHANGE});
    click({50, 100});
    click({50, 100});
    press(Key::Down);
    const Item chosen = list->selectedItem();
    EXPECT_EQ(list->selectedIndex(), 3);
    // Height 100 is in row 2, and the second click on it changes nothing. The first click and the
    // key, which moves to 3, make the two events.
    EXPECT_THAT(takeHeard(), SizeIs(2));

    list->setVerticalScrollPosition(2000);
    list->validate();
    // At 2000 the view shows rows 50 to 59. Renderers used again for them must not carry the
    // selection of row 3 along.
    for (int index = 50; index < 60; ++index)
        EXPECT_FALSE(list->rendererAt(index)->isSelected());
    list->setVerticalScrollPosition(0);
    list->dataProvider()->removeItemAt(0);
    list->dataProvider()->itemAt<ListEntry>(0)->label = "77";
    // The label was set directly on the entry, so the collection has to be told before the row
    // shows it.
    list->dataProvider()->updateItemAt(0);
    EXPECT_EQ(itemAt(10), 77);
    EXPECT_EQ(list->selectedItem(), chosen);
    // With item 0 gone the chosen entry moved from 3 to 2, and the selection went with the item
    // instead of staying at its index.
    EXPECT_TRUE(list->rendererAt(2)->isSelected());

    list->dataProvider()->removeItem(chosen);
    EXPECT_EQ(list->selectedIndex(), -1);
    list->setDataProvider(nullptr);
    EXPECT_EQ(itemAt(10), -1);
}

TEST_F(Lists, HeadersHaveRowsOfTheirOwnKindAndCannotBeSelected) {
    FocusManager::enable(stage());
    const auto list = make<GroupedList>();
    list->setItemRendererType<Row>();
    list->setGroups(
        {{nullptr, entries(2)}, {make<ListEntry>("Metals"), entries(50)}, {make<ListEntry>("Gases"), entries(50)}});
    showAt(list, {0, 0, 300, 400});
    click({50, 60});
    press(Key::Down);
    // Headers count in the index: the two entries without a header are 0 and 1, "Metals" is 2 and
    // its entries are 3 to 52. From row 1 the key must step over 2. "Gases" follows at 53.
    EXPECT_EQ(list->selectedIndex(), 3);

    list->scrollToDisplayIndex(53);
    list->validate();
    const auto* header = dynamic_cast<DefaultHeaderRenderer*>(list->rendererAt(53));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->labelRenderer().text(), "Gases");
    EXPECT_TRUE(dynamic_cast<Row*>(list->rendererAt(54)));
}

TEST_F(Lists, TilesAndRowsAreVirtualToo) {
    for (const bool isTiled : {true, false}) {
        const auto list = showList(3000);
        list->setItemRendererFactory([this] {
            ++rowsMade;
            const auto row = make<Row>();
            row->setWidth(100);
            return row;
        });
        // Rows made while the list still had its first factory and layout are left out of the
        // count.
        rowsMade = 0;
        isTiled ? list->setLayout(make<TiledRowsLayout>()) : list->setLayout(make<HorizontalLayout>());
        list->scrollToDisplayIndex(2999);
        // Tiles of 100 stand three to a line in 300, so 2999, the last of 3000, ends a full line
        // and x 250 meets it. In the single line of the other layout it is the rightmost of three,
        // 40 high.
        EXPECT_EQ(itemAt(isTiled ? 380 : 20, 250), 2999);
        EXPECT_LE(rowsMade, isTiled ? 42 : 7);
        // The next round shows its list in the same place, so this one has to go first.
        list->dispose();
    }
}

TEST_F(Lists, AFixedBarTakesItsRoomFromContentThatOverflows) {
    const auto text = make<ScrollText>();
    text->setText("short");
    showAt(text, {0, 0, 200, 100});
    EXPECT_EQ(text->textRenderer().width(), 200);
    text->setText(QString("many words ").repeated(100));
    text->validate();
    // The text wraps anew in what the bar leaves, which is why nothing overflows sideways.
    EXPECT_EQ(text->textRenderer().width(), 200 - text->verticalScrollBar().width());
    EXPECT_GT(text->maxVerticalScrollPosition(), 0);
    EXPECT_EQ(text->maxHorizontalScrollPosition(), 0);
}

TEST_F(Lists, APickerOpensALongListWithinTheStageAndClosesOnAChoice) {
    FocusManager::enable(stage());
    const auto picker = make<PickerList>();
    picker->list().setItemRendererType<Row>();
    picker->list().setMinWidth(200);
    record(*picker, {Control::CHANGE});
    picker->setDataProvider(make<ListCollection>(entries(100)));
    showAt(picker, {0, 0, 200, 40});
    EXPECT_EQ(picker->button().label(), "0");
    // Setting the data selects the first entry, which counts as one change.
    EXPECT_THAT(takeHeard(), SizeIs(1));

    click(picker);
    // A hundred rows would need 4000, so the list is cut to what the stage has left below the
    // button: 720 - 40 = 680.
    EXPECT_EQ(picker->list().boundsIn(nullptr), QRectF(0, 40, 200, 680));
    click({50, 60});
    EXPECT_FALSE(picker->isOpen());
    // Height 60 is 20 into the list, row 0, which was chosen already: the list closes without a
    // change.
    EXPECT_THAT(takeHeard(), IsEmpty());

    click(picker);
    click({50, 140});
    picker->validate();
    EXPECT_EQ(picker->button().label(), "2");

    press(Key::Space);
    press(Key::Down);
    EXPECT_TRUE(picker->isOpen());
    press(Key::Enter);
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(picker->selectedIndex(), 3);
    // One change is from the click, at 100 into the list and so in row 2, and one from the keys,
    // which open, step to 3 and accept.
    EXPECT_THAT(takeHeard(), SizeIs(2));
}

} // namespace
} // namespace lm::kit
