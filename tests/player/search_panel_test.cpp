/*
 * Tests the search panel against a loaded scene, from the tap on a row through to the visible
 * elements and the messages posted. The panel shows either a tree of filter groups or a flat list
 * of hits, and the text in the search field decides which. Rows are found by their label among the
 * rendered rows, so a tap goes the same way as a user's. The tests at both ends cover the list of
 * levels underneath, its keys and its way back. Every change of level is animated, which is why
 * the helpers wait a second after each action.
 */
#include "controls/buttons/icon_buttons.h"
#include "controls/lists/lm_list.h"
#include "controls/text/lm_input.h"
#include "controls/text/lm_label.h"
#include "lessons/chooser/ui_list_views_item_renderer.h"
#include "player/panels/search/ui_search_panel.h"
#include "scene_fixture.h"

namespace lm::player {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Saved group states are matched by this key, so its exact value is fixed here: a change in how it
// is built would orphan every saved state.
TEST(LevelKeys, AreTheDigestOfTheLabelAndTheNumberOfChildren) {
    ListItem bones("Bones");
    const auto children = make<ListItems>();
    for (int i = 0; i < 12; ++i)
        children->rows.push_back(make<ListItem>("bone"));
    bones.data = Value(children);
    bones.hasChildren = true;
    EXPECT_EQ(UIListViews::levelKey(bones), "b9ab98947165d7c1019cd3c3d39fbe51");
    // The row holds the same list and not a copy, so taking out a child here changes its count
    // from 12 to 11 and with it the key.
    children->rows.pop_back();
    EXPECT_NE(UIListViews::levelKey(bones), "b9ab98947165d7c1019cd3c3d39fbe51");
    ListItem translated("Knochen", Value(children));
    // Both rows hold the same 11 children but carry different labels. A state saved in one
    // language is therefore not found again in another.
    EXPECT_NE(UIListViews::levelKey(translated), UIListViews::levelKey(bones));
}

/// The panel as the display tool opens it, on the stage.
class SearchPanel : public test::Scene {
public:
    // Brings the panel to its starting state: elements, groups, and no saved group states. Setting
    // the states posts messages even when there are none to restore, so the record is emptied at
    // the end and each test starts from nothing.
    SearchPanel() {
        panel = show(make<UISearchPanel>());
        panel->setPosition(100, 20);
        panel->setSearchElements(&controller->systemsGroup()->descendants());
        panel->setGroups(group("filter_groups")->children());
        panel->setGroupStates(std::nullopt);
        panel->setHeight(680);
        advance(1s);
        takePosted();
    }

    /// The labels of the level on show.
    QStringList shownLabels() const {
        // Reads the rows in the order in which they are shown. A list without a level gives no
        // labels instead of failing.
        QStringList labels;
        if (const auto rows = panel->list()->currentListItems())
            for (const auto& row : *rows)
                labels << row->label;
        return labels;
    }
    lessons::UIListViewsItemRenderer& row(const QString& label) {
        // Relies on renderers having the same index as their rows. A row that has no renderer, for
        // instance because it is not on screen, is passed over and ends in the exception, so a tap
        // never lands on a wrong row.
        const auto screen = panel->list()->currentScreen();
        const auto rows = panel->list()->currentListItems();
        for (int i = 0; rows && i < int(rows->size()); ++i)
            if ((*rows)[i]->label == label)
                if (auto* found = dynamic_cast<lessons::UIListViewsItemRenderer*>(screen->list()->rendererAt(i)))
                    return *found;
        throw std::runtime_error("no row " + label.toStdString());
    }
    void search(const QString& text) {
        // Sets the text directly and skips the keyboard, which has a test of its own. The wait
        // gives the panel time to act on the change.
        panel->searchField()->setText(text);
        advance(1s);
    }
    void tapName(const QString& label) {
        auto& r = row(label);
        // Name and eye are separate targets in one row: the name filters, opens or selects, while
        // the eye shows or hides. The click goes to the middle of the label, clear of the eye.
        click(r.localToGlobal(r.label()->bounds().center()));
        advance(1s);
    }
    void tapEye(const QString& label) {
        auto& r = row(label);
        click(r.localToGlobal(r.eye()->bounds().center()));
        advance(1s);
    }

    Ref<UISearchPanel> panel;
};

TEST_F(SearchPanel, TheTreeIsSortedByTextUnitsAndOpensAGroupOfGroups) {
    EXPECT_THAT(shownLabels(), ElementsAre("Body", "Legs", "Vessels"));
    // Body holds the group Head, so its name opens a level. Legs and Vessels hold only elements,
    // so theirs switch a filter. Merely opening a level must post nothing, as the scene has not
    // changed.
    tapName("Body");
    EXPECT_THAT(shownLabels(), ElementsAre("Head")) << "a group that holds a group opens instead of filtering";
    EXPECT_THAT(takePosted(), IsEmpty());
    EXPECT_TRUE(panel->backButton()->visible());
    click(*panel->backButton());
    advance(1s);
    EXPECT_THAT(shownLabels(), ElementsAre("Body", "Legs", "Vessels"));
    EXPECT_FALSE(panel->backButton()->visible()) << "at the root it hides";

    // On and off again: filtering leaves the tree on the same level both times.
    tapName("Vessels");
    tapName("Vessels");
    advance(1s);
    EXPECT_THAT(shownLabels(), ElementsAre("Body", "Legs", "Vessels"));
}

// Both the query and the names are compared without case and accents, and the hit may lie anywhere
// in the name. The query for "ia" finds Tíbia by its end, for example.
TEST_F(SearchPanel, SearchingIgnoresCaseAndAccentsAndFindsAnyPartOfTheName) {
    const auto found = [this](const QString& query) {
        search(query);
        return shownLabels();
    };
    EXPECT_THAT(found("FEM"), ElementsAre("Fémur"));
    EXPECT_THAT(found("fém"), ElementsAre("Fémur"));
    EXPECT_THAT(found("CORACAO"), ElementsAre("Coração"));
    EXPECT_THAT(found("ia"), ElementsAre("Tíbia"));
    EXPECT_THAT(found("a"), ElementsAre("Aorta", "Coração", "Tíbia", "Vena cava")) << "sorted by label";
    // The space counts as part of the query. Coração has a c but no space before it, so only Vena
    // cava matches; a trimmed query would find both.
    EXPECT_THAT(found(" c"), ElementsAre("Vena cava")) << "the query is not trimmed";
    EXPECT_THAT(found("xyz"), IsEmpty());
    // The way back is offered even when nothing was found, so an empty result is not a dead end.
    EXPECT_TRUE(panel->backButton()->visible());

    // A query of nothing but spaces counts as no query, although a space within a query does
    // matter.
    search("   ");
    EXPECT_TRUE(panel->showsTree()) << "three spaces show the tree";
    EXPECT_THAT(shownLabels(), ElementsAre("Body", "Legs", "Vessels"));
    EXPECT_FALSE(panel->backButton()->visible());

    search("sk");
    // In a search, back leaves the results for the tree and clears the field, so that text and
    // list agree again.
    click(*panel->backButton());
    advance(1s);
    EXPECT_TRUE(panel->showsTree());
    EXPECT_EQ(panel->searchField()->text(), "");
}

TEST_F(SearchPanel, TypedQueriesReachTheSearchThroughTheKeyboard) {
    click(*panel->searchField());
    type("tib");
    advance(1s);
    EXPECT_THAT(shownLabels(), ElementsAre("Tíbia"));
}

// The first group switched on hides everything outside it, and further groups add their elements.
// Heart belongs to both Vessels and Legs, which makes it the case to watch when one of them goes
// off.
TEST_F(SearchPanel, FilterGroupsShowOnlyTheirElementsAndTheLastOneOffShowsAll) {
    tapName("Vessels");
    EXPECT_THAT(visibleElements(), UnorderedElementsAre("heart", "aorta", "vein"));
    EXPECT_THAT(takePosted(), ElementsAre("ON_MODIFIED_LPL_MODEL_VISUALIZATION",
                                          "ON_MODIFIED_LPL_MODEL_VISUALIZATION_BY_SETTINGS_PANEL"));
    tapName("Legs");
    // Three elements from Vessels and three from Legs give five, since heart is shared.
    EXPECT_THAT(visibleElements(), UnorderedElementsAre("heart", "aorta", "vein", "femur", "tibia"));

    tapName("Legs");
    // Heart goes with Legs although Vessels, which also holds it, is still on.
    EXPECT_THAT(visibleElements(), UnorderedElementsAre("aorta", "vein"))
        << "switching a group off hides shared elements too";
    tapName("Vessels");
    // With no filter left, all seven elements return, including skull and spine, which neither
    // group holds.
    EXPECT_EQ(visibleElements().size(), 7) << "the last group off shows everything";
    EXPECT_FALSE(group("filter_groups.vessels")->isSelected()) << "and it no longer reads as on";
    // Visible is not enough: an element left faded would still look filtered.
    for (const auto& e : controller->systemsGroup()->descendants())
        EXPECT_EQ(e->alpha(), 1);
}

TEST_F(SearchPanel, AnEyeHidesItsElementAndANameSelectsIt) {
    tapName("Vessels");
    takePosted();
    // Opens the level directly, because a tap on the name would switch the filter instead. The
    // group rows keep the order of the structure, so index 0 is Vessels here although the tree
    // shows Body first.
    panel->list()->switchToListItemView(*panel->groupRows()[0]);
    advance(1s);
    ASSERT_THAT(shownLabels(), ElementsAre("Aorta", "Coração", "Vena cava"));
    tapEye("Aorta");
    EXPECT_FALSE(element("aorta")->visible());
    // One tap on an eye posts the general message first and then the one that names the settings
    // panel as its source.
    EXPECT_THAT(takePosted(), ElementsAre("ON_MODIFIED_LPL_MODEL_VISUALIZATION",
                                          "ON_MODIFIED_LPL_MODEL_VISUALIZATION_BY_SETTINGS_PANEL"));

    tapName("Vena cava");
    EXPECT_TRUE(element("vein")->isSelected());
    EXPECT_TRUE(element("vein")->visible()) << "a name selects, it does not hide";
    EXPECT_THAT(takePosted(), ElementsAre("ON_MODIFIED_LPL_MODEL_VISUALIZATION",
                                          "ON_MODIFIED_LPL_MODEL_VISUALIZATION_BY_SETTINGS_PANEL"));
    tapName("Vena cava");
    // A second tap on the same name takes the selection off again.
    EXPECT_FALSE(element("vein")->isSelected());
}

TEST_F(SearchPanel, GroupStatesComeBackByTheirKeys) {
    tapName("Legs");
    const GroupStates saved = panel->getGroupStates();
    // Nested groups are saved too: Vessels, Legs, Body and the Head inside it make four. Index 1
    // is Legs.
    ASSERT_EQ(saved.groups.size(), 4);
    EXPECT_EQ(saved.groups[1].guid, UIListViews::levelKey(*panel->groupRows()[1]));
    // The states have to survive the trip through a plain value unchanged, as that is the form
    // they can be stored in.
    EXPECT_EQ(GroupStates::fromValue(saved.toValue()), saved);

    const auto again = show(make<UISearchPanel>());
    // Switches Legs off in the first panel, which brings all elements back. What is visible after
    // the restore can then only come from the second panel.
    tapName("Legs");
    again->setSearchElements(&controller->systemsGroup()->descendants());
    again->setGroups(group("filter_groups")->children());
    takePosted();
    again->setGroupStates(saved);
    // A restore is framed by a start and a stop, with no message about a changed model in between,
    // so listeners do not take it for a user's action.
    EXPECT_THAT(takePosted(), ElementsAre("LPLEVT___DESERIALIZE_STATE_START", "LPLEVT___DESERIALIZE_STATE_STOP"));
    EXPECT_THAT(visibleElements(), UnorderedElementsAre("heart", "femur", "tibia"));
    EXPECT_TRUE(again->getGroupStates().groups[1].isVisible);

    // No states means that the rows are reset to off, while the elements keep what the last
    // restore gave them. The pair of messages is posted all the same.
    again->setGroupStates(std::nullopt);
    EXPECT_FALSE(again->getGroupStates().groups[1].isVisible);
    EXPECT_THAT(visibleElements(), UnorderedElementsAre("heart", "femur", "tibia")) << "the scene is left alone";
    EXPECT_THAT(takePosted(), ElementsAre("LPLEVT___DESERIALIZE_STATE_START", "LPLEVT___DESERIALIZE_STATE_STOP"));
}

TEST_F(SearchPanel, AMissingListOfElementsIsIgnored) {
    // Null leaves the earlier elements in place, as the hit for Aorta shows. An empty list of
    // groups, in contrast, is taken at its word and empties the tree.
    panel->setSearchElements(nullptr);
    search("aor");
    EXPECT_THAT(shownLabels(), ElementsAre("Aorta"));
    panel->setGroups({});
    search("");
    EXPECT_THAT(shownLabels(), IsEmpty());
}

using ListViews = test::Scene;

TEST_F(ListViews, LevelsComeFromTheirRowsAndTheWayBackIsKept) {
    const auto list = show(make<UIListViews>(400, 500));
    QStringList changes;
    list->on(UIListViewEvent::LIST_SCREEN_CHANGE, Owner::none(), [&] { changes << "change"; });
    const auto group = make<ListItem>("Group", Value(make<ListItems>()));
    group->hasChildren = true;
    const auto leaf = make<ListItem>("Leaf", Value(element("heart")));
    // Toggleable rows take part in the selection of their level, which is checked further down.
    leaf->isToggleable = true;
    leaf->iconTexture = "eye-icon-white";
    const auto inner = make<ListItem>("Inner", Value(make<ListItems>(std::vector{leaf})));
    inner->hasChildren = true;
    const auto rows = make<ListItems>(std::vector{group, inner});
    list->setListItems(rows);
    advance(1s);
    EXPECT_EQ(list->currentListItems()->size(), 2);
    EXPECT_EQ(changes.size(), 1);

    // Neither call may open a screen or announce a change: the root has no level behind it, and a
    // leaf holds an element instead of rows.
    list->goBack();
    list->switchToListItemView(*leaf);
    EXPECT_EQ(changes.size(), 1) << "nothing to go back to, and a row without a level opens nothing";

    list->switchToListItemView(*group);
    advance(1s);
    // An empty level is a list with no rows, not null. Null is kept for having no level at all, as
    // at the end of this test.
    EXPECT_TRUE(list->currentListItems()->empty()) << "an empty child list is an empty level";
    list->goBack();
    list->switchToListItemView(*inner);
    advance(1s);
    // The flag is set on the row itself while its level is open. Reopening the level has to select
    // index 0 from it and not from what the old screen remembered.
    leaf->setIsVisible(true);
    list->goBack();
    advance(1s);
    list->switchToListItemView(*inner);
    advance(1s);
    EXPECT_THAT(list->currentScreen()->list()->selectedIndices(), ElementsAre(0)) << "the rows decide the selection";
    // Counts the levels to go back to and not the one on show: with the inner level open over the
    // root, it is 1.
    EXPECT_EQ(list->totalScreensInStack(), 1);

    list->setListItems(rows);
    EXPECT_EQ(list->totalScreensInStack(), 1) << "the same rows keep the level on show";
    // An empty list at the top drops the level on show and the way back together.
    list->setListItems(make<ListItems>());
    EXPECT_EQ(list->currentListItems(), nullptr);
    EXPECT_EQ(list->totalScreensInStack(), 0);
}

} // namespace
} // namespace lm::player
