/*
 * Lets the user find elements by name and switch them, or whole groups, on and off. It keeps two
 * sets of rows: a flat sorted one from setSearchElements, filtered while there is text in the
 * field, and a tree from setGroups, shown when there is none. A toggle in the list goes through
 * SelectionHandler, which turns the row's state into element visibility and remembers in `stack`
 * which groups are on; post then tells the rest of the program. An element can have a row in both
 * sets, so changes are written back to both through the handler's two dictionaries.
 */
#include "player/panels/search/ui_search_panel.h"

#include "controls/buttons/icon_buttons.h"
#include "controls/text/lm_input.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/util/string_util.h"
#include "foundation/util/system.h"
#include "foundation/util/texture_manager.h"

namespace lm::player {

using animator::ElementBase;
using animator::ElementGroup;

namespace {

/// The search field, in the panel's own frame.
class SearchField final : public LMInput {
public:
    SearchField() : LMInput(32 * uiScale(), 0x000000, false, false) {
        setBackgrounds("display-tool-searchinput-bgr", "display-tool-searchinput-bgr");
        setMinWidth(200 * uiScale());
        setMinTouchSize(200 * uiScale(), minTouchSize().height());
    }
};

// Search rows and the leaves of the tree carry their element in `data`; a group's row in the tree
// carries its child rows there instead.
Ref<ElementBase> elementOf(const ListItem& row) {
    return row.data.asObject<ElementBase>();
}

/// Before the first row with a greater label, so that equal labels keep the structure's order. Labels compare by
/// their UTF-16 units, capitals first.
void insertSorted(std::vector<Ref<ListItem>>& rows, const Ref<ListItem>& row) {
    const auto at = std::ranges::find_if(rows, [&](const auto& other) { return other->label > row->label; });
    rows.insert(at, row);
}

} // namespace

void SelectionHandler::syncListItemWithModel(const ElementBase* element) {
    if (!element)
        return;
    for (const auto* dict : {&dictListItems, &dictSearchableListItems})
        if (const auto row = dict->value(element))
            row->setIsVisible(element->visible());
}

// A group can be switched as a whole when none of its children is itself a group; an empty group
// passes too. A group holding a subgroup is refused, and onToggle then opens it instead.
bool SelectionHandler::allowSelection(const ListItem& row) {
    if (!row.hasChildren)
        return true;
    const auto children = childRowsOf(row);
    return !children || std::ranges::none_of(children->rows, [](const auto& child) { return child->hasChildren; });
}

// Covers the rows of the search list, not the tree. The rows keep their own state, and
// changeModelVisibility depends on that when it restores children from their rows.
void SelectionHandler::hideAll() {
    for (const auto& row : listItems)
        if (const auto element = elementOf(*row))
            element->setVisible(false);
}

void SelectionHandler::showAll() {
    for (const auto& row : listItems) {
        if (const auto element = elementOf(*row)) {
            element->setAlpha(1);
            element->setVisible(true);
            syncListItemWithModel(element.get());
        }
    }
}

// The row must already hold the wanted state; this carries it over to the elements. The first
// group switched on hides everything else and later ones add to it. With groups A and B: A on
// shows just A's children, B on adds B's, A off hides A's again, and B off empties the stack and
// shows everything. False means the row was refused and nothing changed.
bool SelectionHandler::changeModelVisibility(ListItem& row, bool alterChildren) {
    if (!allowSelection(row))
        return false;
    hasChangedSelection = true;
    if (!row.hasChildren) {
        if (const auto element = elementOf(row)) {
            element->setVisible(row.isVisible());
            syncListItemWithModel(element.get());
        }
        return true;
    }
    const auto group = as<ElementGroup>(row.elementGroup);
    const auto children = childRowsOf(row);
    const auto self = ref(&row);
    if (row.isVisible()) {
        // Nothing was filtered so far, so the whole model goes dark before this group's children
        // are lit.
        if (stack.empty())
            hideAll();
        for (const auto& child : children ? children->rows : std::vector<Ref<ListItem>>{}) {
            const auto element = elementOf(*child);
            if (!element)
                continue;
            if (alterChildren) {
                child->setIsVisible(true);
                element->setAlpha(1);
                element->setVisible(true);
                syncListItemWithModel(element.get());
            } else {
                // When restoring, a child switched off on its own stays off. Its row still knows
                // this, although hideAll may just have hidden the element.
                element->setVisible(child->isVisible());
            }
        }
        if (group)
            group->select(true);
        if (std::ranges::find(stack, self) == stack.end())
            stack.push_back(self);
    } else {
        std::erase(stack, self);
        // With no group left on, the filter is over and everything shows again. Without
        // `alterChildren`, switching a group off leaves the elements as they are.
        if (stack.empty() && alterChildren) {
            showAll();
        } else if (alterChildren) {
            for (const auto& child : children ? children->rows : std::vector<Ref<ListItem>>{}) {
                if (const auto element = elementOf(*child)) {
                    element->setVisible(false);
                    syncListItemWithModel(element.get());
                }
            }
        }
    }
    // Also when the last group goes: a group whose row is off must not read as on when the panel opens again.
    if (group)
        group->setSelected(row.isVisible());
    return true;
}

// Makes the parts and wires their events, but only the background becomes a child here, which puts
// it beneath what initialize adds. The parts exist from the start, so the setters can be called
// before the panel is initialized.
UISearchPanel::UISearchPanel() : _textures(make<TextureManager>()) {
    const double s = uiScale();
    _background =
        addChild(_textures->getScale9Image("display-tool-panel-bgr", QRectF(18 * s, 100 * s, 10 * s, 10 * s)));
    _background->setSize(520 * s, 600 * s);
    _search = make<SearchField>();
    _back = make<IconButton>("lpl-player-search-btnback-up", "lpl-player-search-btnback-hover",
                             "lpl-player-search-btnback-hover", 76 * s, 88 * s);
    _back->setPosition(10 * s, 18 * s);
    _back->setVisible(false);
    _list = make<UIListViews>();
    // The list asks the same rule that changeModelVisibility applies, so the two agree on which
    // rows can be switched.
    _list->callbackAllowSelection = &SelectionHandler::allowSelection;
    _list->on(UIListViewEvent::TOGGLE_SELECTION, this, &UISearchPanel::onSelect);
    _list->on(UIListViewEvent::TOGGLE_VISIBILITY, this, &UISearchPanel::onToggle);
    _list->on(UIListViewEvent::LIST_SCREEN_CHANGE, this, &UISearchPanel::decideBackButton);
    _search->on(kit::Control::CHANGE, this, &UISearchPanel::onSearch);
    _back->on(kit::Button::TRIGGERED, this, &UISearchPanel::onBack);
    on(ADDED_TO_STAGE, this, [this] {
        layOut();
        if (System::isDesktop())
            _search->setFocus();
    });
}

void UISearchPanel::initialize() {
    kit::Control::initialize();
    addChild(_back);
    addChild(_search);
    addChild(_list);
    layOut();
}

void UISearchPanel::draw() {
    setMeasuredSize(_background->width(), _background->height());
}

// The background holds the panel's size, so width and height are right before the first draw.
double UISearchPanel::width() const {
    return _background->width();
}

double UISearchPanel::height() const {
    return _background->height();
}

void UISearchPanel::setWidth(double width) {
    _background->setWidth(width);
    invalidate(kit::Invalid::Size);
}

void UISearchPanel::setHeight(double height) {
    _background->setHeight(height);
    invalidate(kit::Invalid::Size);
}

// At scale 1 and 520 × 600 the list gets 488 × 482 at (10, 88). The search field spans 18 to 492
// without the back button and 66 to 492 with it, so its right edge stays put. Its x has to be set
// before its width, which is computed from it.
void UISearchPanel::layOut() {
    const double s = uiScale();
    const double width = _background->width();
    _list->setPosition(10 * s, 88 * s);
    _list->setSize(width - 32 * s, _background->height() - 88 * s - 30 * s);
    _search->setY(18 * s);
    if (_back->visible()) {
        _search->setX(_back->x() + 56 * s);
        _search->setWidth(width - _search->x() - 28 * s);
    } else {
        _search->setX(18 * s);
        _search->setWidth(width - 36 * s - 10 * s);
    }
}

// Null keeps the current rows, while an empty list clears them.
void UISearchPanel::setSearchElements(const std::vector<Ref<ElementBase>>* elements) {
    if (!elements)
        return;
    disposeRows(_searchRows);
    _foldedLabels.clear();
    _handler.dictSearchableListItems.clear();
    for (const auto& element : *elements) {
        if (!element)
            continue;
        const auto row = make<ListItem>(element->name(), Value(element));
        row->iconTexture = "eye-icon-white";
        row->isToggleable = true;
        row->setIsVisible(element->visible());
        insertSorted(_searchRows, row);
        _handler.dictSearchableListItems.insert(element.get(), row);
    }
    // Filled after sorting, so that index i means the same row in both lists; onSearch depends on
    // that.
    _foldedLabels.clear();
    for (const auto& row : _searchRows)
        _foldedLabels.push_back(StringUtil::removeAccents(row->label.toLower()));
    // Makes onSearch ignore the change event from clearing the field, so that the list is not
    // switched here.
    _quietSearch = true;
    _search->setText({});
    _quietSearch = false;
    // hideAll and showAll walk this copy, so it has to be renewed whenever the search rows are
    // rebuilt.
    _handler.listItems = _searchRows;
}

// Makes one row per entry and recurses into groups, whose rows hold the level below. A group's row
// reads its state from the group's selection, a leaf's from the element's visibility. _groupRows
// lists a parent before its subgroups, in the order of the structure and not of the labels.
void UISearchPanel::buildTree(const std::vector<Ref<ElementBase>>& entries, std::vector<Ref<ListItem>>& level) {
    for (const auto& entry : entries) {
        if (!entry)
            continue;
        const auto row = make<ListItem>(entry->name());
        row->iconTexture = "eye-icon-white";
        row->isToggleable = true;
        row->elementBase = entry;
        if (const auto group = as<ElementGroup>(entry)) {
            const auto children = make<ListItems>();
            row->data = Value(children);
            row->hasChildren = true;
            row->ref = Value(group);
            row->elementGroup = group;
            row->setIsVisible(group->isSelected());
            _groupRows.push_back(row);
            buildTree(group->children(), children->rows);
        } else {
            row->data = Value(entry);
            row->setIsVisible(entry->visible());
            _handler.dictListItems.insert(entry.get(), row);
        }
        insertSorted(level, row);
        // A flat list of the rows from every level, so that disposeRows need not walk the tree.
        _treeRows.push_back(row);
    }
}

void UISearchPanel::setGroups(const std::vector<Ref<ElementBase>>& groups) {
    // The dictionary, the group list and the stack refer to the old rows and are emptied with
    // them. With the stack empty, the next group switched on hides everything first.
    disposeRows(_treeRows);
    _groupRows.clear();
    _handler.dictListItems.clear();
    _handler.stack.clear();
    _tree = make<ListItems>();
    buildTree(groups, _tree->rows);
    _list->setListItems(_tree);
}

void UISearchPanel::disposeRows(std::vector<Ref<ListItem>>& rows) {
    // The list is emptied before the first row is disposed, so nothing can reach a disposed row
    // through it.
    for (const auto& row : std::exchange(rows, {}))
        row->dispose();
}

GroupStates UISearchPanel::getGroupStates() const {
    GroupStates states;
    for (const auto& row : _groupRows)
        states.groups.push_back({row->guid, row->isVisible()});
    return states;
}

// Applies saved states between a start and a stop notification, and the early return sends the
// stop as well. Without states the group rows go off and the elements are left alone. Saved keys
// that match no row are ignored, and rows without a saved entry keep their state.
void UISearchPanel::setGroupStates(const std::optional<GroupStates>& states) {
    NotificationCenter::dispatchEvent(this, NotificationCenter::LPLEVT___DESERIALIZE_STATE_START);
    if (!states) {
        for (const auto& row : _groupRows)
            row->setIsVisible(false);
        NotificationCenter::dispatchEvent(this, NotificationCenter::LPLEVT___DESERIALIZE_STATE_STOP);
        return;
    }
    for (const auto& entry : states->groups)
        for (const auto& row : _groupRows)
            if (row->guid == entry.guid)
                row->setIsVisible(entry.isVisible);
    // Has to come before the loop: the rows take over the current visibility of the elements, and
    // the loop restores children from those rows after hideAll has hidden the elements.
    syncAllListItems();
    // Loops over a copy, so that a rebuild of _groupRows in the meantime cannot break the loop.
    // Groups that hold subgroups are refused here, so for them only the row changes.
    for (const auto& row : std::vector(_groupRows))
        _handler.changeModelVisibility(*row, false);
    NotificationCenter::dispatchEvent(this, NotificationCenter::LPLEVT___DESERIALIZE_STATE_STOP);
}

void UISearchPanel::syncAllListItems() {
    for (const auto& row : _searchRows)
        _handler.syncListItemWithModel(elementOf(*row).get());
}

void UISearchPanel::update() {
    if (!showsTree())
        return;
    if (const auto rows = _list->currentListItems())
        for (const auto& row : *rows)
            if (!row->hasChildren)
                if (const auto element = elementOf(*row))
                    row->setIsVisible(element->visible());
    _list->updateListItemRenderers();
}

void UISearchPanel::onSearch() {
    if (_quietSearch)
        return;
    const QString query = _search->text().toLower();
    if (StringUtil::isEmpty(query)) {
        if (!showsTree())
            _list->setListItems(_tree);
        update();
    } else {
        // The query is folded like the labels, lower case first and then without accents, so "FÉM"
        // finds "Fémur" anywhere in a label.
        const QString folded = StringUtil::removeAccents(query);
        const auto matches = make<ListItems>();
        for (std::size_t i = 0; i < _searchRows.size(); ++i) {
            const auto& row = _searchRows[i];
            if (!_foldedLabels[i].contains(folded))
                continue;
            // The element may have changed while its row was out of sight, so a match is refreshed
            // before it is shown.
            if (const auto element = elementOf(*row))
                row->setIsVisible(element->visible());
            matches->rows.push_back(row);
        }
        if (!matches->rows.empty())
            _handler.selectItems();
        _list->setListItems(matches);
        _list->updateListItemRenderers();
    }
    decideBackButton();
}

void UISearchPanel::decideBackButton() {
    _back->setVisible(!StringUtil::isEmpty(_search->text()) || _list->totalScreensInStack() > 0);
    // The back button takes room from the search field, so the layout has to follow its
    // visibility.
    layOut();
}

void UISearchPanel::onBack() {
    _search->setText({});
    _list->goBack();
}

// Called after a user's toggle or selection. setGroupStates does not call it, so restoring states
// is not announced as a change made in the panel.
void UISearchPanel::post() {
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_MODIFIED_LPL_MODEL_VISUALIZATION);
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_MODIFIED_LPL_MODEL_VISUALIZATION_BY_SETTINGS_PANEL,
                                      getGroupStates());
}

void UISearchPanel::onToggle(UIListViewEvent& event) {
    const auto row = event.model();
    if (!row)
        return;
    if (_handler.changeModelVisibility(*row, true))
        post();
    else
        _list->switchToListItemView(*row);
    _list->updateListItemRenderers();
}

void UISearchPanel::onSelect(UIListViewEvent& event) {
    const auto row = event.model();
    if (!row)
        return;
    if (!row->hasChildren) {
        if (const auto element = elementOf(*row)) {
            element->select(true);
            update();
            post();
            // Comes after post, so the rows show whatever visibility the listeners left the
            // element with.
            _handler.syncListItemWithModel(element.get());
        }
    }
    _list->updateListItemRenderers();
}

void UISearchPanel::onDispose() {
    layoutCallback = {};
    disposeRows(_searchRows);
    disposeRows(_treeRows);
    _groupRows.clear();
    // Drops the handler's remaining references to the disposed rows, in its lists, dictionaries
    // and stack.
    _handler = {};
    _search->removeFromParent(true);
    _list->removeFromParent(true);
    _back->removeFromParent(true);
    _background->removeFromParent(true);
    kit::Control::onDispose();
    // Last, because the background was drawn from this cache.
    _textures->dispose();
}

} // namespace lm::player
