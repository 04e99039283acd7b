#pragma once

#include "animator/structure/elements.h"
#include "platform/display/sliced_image.h"
#include "platform/kit/base/control.h"
#include "player/panels/lists/ui_list_views.h"
#include "player/panels/search/group_states.h"

namespace lm {
class IconButton;
class LMInput;
class TextureManager;
} // namespace lm

namespace lm::player {

/// What the search panel does to the scene: an element row shows or hides its element; a leaf group switched on
/// filters the scene down to the elements of the groups that are on, and the last one switched off shows them all
/// again. Switching a group off hides its elements, also those that another group still on contains.
class SelectionHandler {
public:
    /// The rows of every searchable element and the two rows of each element.
    std::vector<Ref<ListItem>> listItems;
    QHash<const animator::ElementBase*, Ref<ListItem>> dictSearchableListItems;
    QHash<const animator::ElementBase*, Ref<ListItem>> dictListItems;
    /// The group rows that are on, in the order they were switched on.
    std::vector<Ref<ListItem>> stack;
    bool hasChangedSelection = false;

    /// The element's rows take its visibility.
    void syncListItemWithModel(const animator::ElementBase* element);
    /// Applies a row's new state to the scene; false for a group that holds a group, which filters nothing.
    /// `alterChildren` false restores saved states: each child keeps the visibility that its row holds.
    bool changeModelVisibility(ListItem& row, bool alterChildren = true);
    /// Rows without children, and groups whose children are all elements.
    static bool allowSelection(const ListItem& row);
    void hideAll();
    void showAll();
    void selectItems() { hasChangedSelection = true; }
};

/// The scene display tool's search panel: the model's filter groups as a drill-down tree, each element's eye, and a
/// search over the names of every element of the systems group that ignores case and accents. Every change is posted
/// as "ON_MODIFIED_LPL_MODEL_VISUALIZATION", followed by the group states.
///
/// The display tool makes a new one for each opening and gives it, in order, `setSearchElements`, `setGroups`, a
/// layout callback and its remembered group states; the callout disposes it.
class UISearchPanel : public kit::Control {
public:
    UISearchPanel();

    /// None is ignored.
    void setSearchElements(const std::vector<Ref<animator::ElementBase>>* elements);
    void setGroups(const std::vector<Ref<animator::ElementBase>>& groups);
    /// None switches every group row off without touching the scene.
    void setGroupStates(const std::optional<GroupStates>& states);
    GroupStates getGroupStates() const;
    /// The element rows of the level on show take their elements' visibility, while the tree is shown.
    void update();
    void syncAllListItems();

    void setWidth(double width) override;
    void setHeight(double height) override;
    double width() const override;
    double height() const override;

    Callback<> layoutCallback;

    const Ref<LMInput>& searchField() const { return _search; }
    const Ref<IconButton>& backButton() const { return _back; }
    const Ref<UIListViews>& list() const { return _list; }
    const Ref<ListItems>& filterTree() const { return _tree; }
    const std::vector<Ref<ListItem>>& groupRows() const { return _groupRows; }
    SelectionHandler& selectionHandler() { return _handler; }
    bool showsTree() const { return _list->listItems() == _tree; }

protected:
    void initialize() override;
    void draw() override;
    void onDispose() override;

private:
    void layOut();
    void decideBackButton();
    void onSearch();
    void onBack();
    void onToggle(UIListViewEvent& event);
    void onSelect(UIListViewEvent& event);
    void buildTree(const std::vector<Ref<animator::ElementBase>>& entries, std::vector<Ref<ListItem>>& level);
    void post();
    void disposeRows(std::vector<Ref<ListItem>>& rows);

    Ref<TextureManager> _textures;
    Ref<display::Scale9Image> _background;
    Ref<LMInput> _search;
    Ref<IconButton> _back;
    Ref<UIListViews> _list;
    std::vector<Ref<ListItem>> _searchRows;
    /// Each search row's label in lower case without accents, worked out once: folding is most of a search's cost.
    std::vector<QString> _foldedLabels;
    Ref<ListItems> _tree = make<ListItems>();
    std::vector<Ref<ListItem>> _treeRows;
    std::vector<Ref<ListItem>> _groupRows;
    SelectionHandler _handler;
    bool _quietSearch = false;
};

} // namespace lm::player
