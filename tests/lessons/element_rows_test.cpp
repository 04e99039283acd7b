/*
 * Checks how a row of the elements list turns taps and keys into events, and how it mirrors the
 * state of its item. The fixture shows a real list with multiple selection, whose factory gives
 * each row a filter and logs three of its events with the item's label. Visibility is kept twice,
 * in the item and as the list's selection, and showItems() brings the two into line before a test
 * acts. The tests then compare the item, the row and the log after a gesture.
 */
#include "controls/buttons/icon_buttons.h"
#include "controls/focus/focus_policy.h"
#include "controls/lists/lm_list.h"
#include "controls/text/lm_label.h"
#include "lessons/chooser/ui_list_views_item_renderer.h"
#include "platform/kit/base/focus_manager.h"
#include "support/find.h"
#include "support/themed_harness.h"

namespace lm::lessons {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Row = UIListViewsItemRenderer;

/// What a scene element looks like to a row: something that knows whether it is selected.
struct Selectable final : Object, ISelectable {
    bool isSelected() const override { return selected; }
    bool selected = false;
};

struct ElementRows : test::ThemedHarness {
    ElementRows() {
        // The focus policy and the focus manager are in place before the list is shown, as focus()
        // later relies on the active manager.
        installFocusPolicy();
        kit::FocusManager::enable(stage());
        list = show(make<LMList>());
        // Several elements can be visible at once, and each visible one is a selected row.
        list->setAllowMultipleSelection(true);
        // Up and Down must move the focus without touching the selection; otherwise focus() would
        // change the very state that a test is about to check.
        list->setSelectChildOnKeyDownOrUp(false);
        list->setItemRendererFactory([this] {
            const auto row = make<Row>();
            // The filter reads refused at each call, so a test can set it after construction, as
            // long as it does so before the rows are shown.
            row->callbackAllowSelection = [this](const ListItem& item) { return item.label != refused; };
            for (const auto& event : {Row::TOGGLE_VISIBILITY, Row::TOGGLE_SELECTION, Row::ON_ITEM_ICON_TOUCH})
                row->on(event, Owner::none(), [this, name = event.text()](const Ref<Row>& from) {
                    events << name + " " + from->model()->label;
                });
            return row;
        });
        list->setSize(800, 600);
    }

    // An element with an eye: it has an icon, can be toggled, and carries a Selectable as its
    // data.
    static Ref<ListItem> element(const QString& label, bool visible) {
        auto item = make<ListItem>(label, Value(make<Selectable>()));
        item->isToggleable = true;
        item->iconTexture = "icon-check";
        item->setIsVisible(visible);
        return item;
    }
    // A group is marked by hasChildren and a list as its data. It gets no icon, and its row shows
    // an arrow in place of an eye.
    static Ref<ListItem> group(const QString& label, bool visible) {
        auto item = make<ListItem>(label, Value::list({Value(make<ListItem>("inner"))}));
        item->isToggleable = item->hasChildren = true;
        item->setIsVisible(visible);
        return item;
    }
    // Neither toggleable nor given an icon. Its visibility flag stands for being selected.
    static Ref<ListItem> plain(const QString& label, bool selected) {
        auto item = make<ListItem>(label, Value(make<Selectable>()));
        item->setIsVisible(selected);
        return item;
    }
    // Replaces the rows and lets them settle. The log is emptied last, so that what setting up may
    // have raised does not count as a result of the test.
    void showItems(std::vector<Ref<ListItem>> items) {
        shown = std::move(items);
        list->setDataProvider(make<kit::ListCollection>(shown));
        // As the owner does: the rows of the visible items are the list's selection.
        std::set<int> visible;
        for (int index = 0; index < int(shown.size()); ++index)
            if (shown[index]->isVisible())
                visible.insert(index);
        list->setSelectedIndices(visible);
        advanceFrames(2);
        events.clear();
    }
    Ref<Row> row(int index) { return ref(dynamic_cast<Row*>(list->rendererAt(index))); }
    /// The list holds the keyboard focus and moves it over its rows.
    void focus(int index) {
        // Focus is given with the keyboard as its cause, and the arrows then walk to the row. Five
        // steps are enough for the lists here, the longest of which has four rows.
        kit::FocusManager::active()->setFocus(list.get(), kit::FocusCause::Keyboard);
        for (int step = 0; step < 5 && list->focusIndex() != index; ++step)
            press(list->focusIndex() < index ? Key::Down : Key::Up);
    }

    Ref<LMList> list;
    std::vector<Ref<ListItem>> shown;
    QString refused;
    QStringList events;
};

TEST_F(ElementRows, TapsTurnIntoOneEventEachAndTheLabelOfAVisibleElementSelectsIt) {
    struct Case {
        const char* name;
        Ref<ListItem> item;
        bool onEye;
        bool visibleAfter;
        QStringList events;
    };
    // The columns after the item say whether the eye or the label is tapped, whether the item is
    // visible afterwards, and what is logged. A label tap on a hidden element also makes it
    // visible but raises the selection event alone. On a group the label works the visibility, and
    // a selected plain row stays as it is, without an event.
    const Case cases[] = {
        {"visible element, eye", element("a", true), true, false, {"toggle_visibility a"}},
        {"visible element, label", element("b", true), false, true, {"toggle_selection b"}},
        {"hidden element, eye", element("c", false), true, true, {"toggle_visibility c"}},
        {"hidden element, label", element("d", false), false, true, {"toggle_selection d"}},
        {"hidden group", group("e", false), false, true, {"toggle_visibility e"}},
        {"visible group", group("f", true), false, false, {"toggle_visibility f"}},
        {"plain, unselected", plain("g", false), false, true, {"toggle_selection g"}},
        {"plain, selected", plain("h", true), false, true, {}},
    };
    for (const auto& [name, item, onEye, visibleAfter, expected] : cases) {
        SCOPED_TRACE(name);
        showItems({item});
        const auto tapped = row(0);
        ASSERT_TRUE(tapped);
        EXPECT_EQ(tapped->isSelected(), item->isVisible()) << "the row shows its item";
        // The eye and the label are of different types, so one branch is cast to their common base
        // to let the conditional yield a single reference.
        click(onEye ? static_cast<display::DisplayObject&>(*tapped->eye()) : *tapped->label());
        EXPECT_EQ(events, expected);
        EXPECT_EQ(item->isVisible(), visibleAfter);
        EXPECT_EQ(tapped->isSelected(), visibleAfter);
        // Groups and plain rows have no eye. Where there is one, it is dimmed to 0.3 while the
        // element is hidden.
        if (tapped->eye())
            EXPECT_EQ(tapped->eye()->alpha(), visibleAfter ? 1 : 0.3);
    }
}

TEST_F(ElementRows, RefreshingFromTheItemsRaisesNothingAndEachKindShowsItsParts) {
    // Has to be set before showItems(), because the rows ask the filter about this label as they
    // are filled.
    refused = "refused group";
    const auto first = element("first", true);
    showItems({first, group("group", true), group("refused group", true), element("last", false)});
    EXPECT_THAT(events, IsEmpty());
    first->setIsVisible(false);
    // Makes the rows read their items again after a change made behind their back. The row must
    // follow it without reporting it as if a user had acted.
    list->dataProvider()->updateAll();
    advanceFrames(2);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_FALSE(row(0)->isSelected());

    EXPECT_TRUE(row(0)->eye() && !row(0)->arrow()->visible());
    EXPECT_TRUE(!row(1)->eye() && row(1)->arrow()->visible());
    EXPECT_TRUE(row(1)->showsHighlight() && row(1)->showsSeparator());
    EXPECT_FALSE(row(2)->showsHighlight() || row(2)->showsSeparator()) << "an owner that refuses it";
    EXPECT_TRUE(row(2)->showsBottomLine());
    EXPECT_FALSE(row(3)->showsBottomLine()) << "the last row";
}

// Right on a closed group raises both the visibility event and the icon event, in that order, and
// the Left that follows raises none.
TEST_F(ElementRows, KeysOpenGroupsAndSpaceActsAsATapOnTheLabel) {
    showItems({group("group", false), element("element", true), plain("plain", true)});
    focus(0);
    press(Key::Right);
    EXPECT_THAT(events, ElementsAre("toggle_visibility group", "onItemIconTouch group"));
    events.clear();
    press(Key::Left);
    EXPECT_THAT(events, IsEmpty());

    focus(1);
    press(Key::Space);
    EXPECT_THAT(events, ElementsAre("toggle_selection element"));
    EXPECT_TRUE(row(1)->isSelected());
    events.clear();
    // The press is split into down and up so that Escape falls between them. Space acts on its
    // release, and a cancelled press must leave nothing behind for that release.
    keyDown(Key::Space);
    press(Key::Escape);
    keyUp(Key::Space);
    EXPECT_THAT(events, IsEmpty()) << "Escape between cancels";

    focus(2);
    press(Key::Space);
    EXPECT_FALSE(row(2)->isSelected());
    EXPECT_THAT(events, IsEmpty()) << "a row that is not toggleable goes without an event";
}

} // namespace
} // namespace lm::lessons
