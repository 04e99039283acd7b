/*
 * Turns a tree of rows into a navigator with one registered screen per level, and passes the rows'
 * events on to the owner. `build` walks the whole tree but registers only factories, so a
 * `ListScreen` and its list come into being when their level is shown. An event runs from the row
 * renderer through `ListScreen::onRow` to a handler made in `addLevel`, which for a selection or
 * an icon first opens the row's level, if it has one. `_isQuiet` in the screen and `_ignore` in
 * the navigator swallow the events that refreshing or switching sets off.
 */
#include "player/panels/lists/ui_list_views.h"

#include "controls/lists/lm_list.h"
#include "foundation/globals/globals.h"
#include "lessons/chooser/ui_list_views_item_renderer.h"
#include "platform/codec/digests.h"
#include "platform/kit/lists/list_collection.h"

namespace lm::player {

Ref<ListItems> childRowsOf(const ListItem& row) {
    return row.data.asObject<ListItems>();
}

ListScreen::ListScreen(std::vector<Ref<ListItem>> rows, QSizeF listSize, RowFactory rowFactory, Handlers handlers,
                       AllowSelection allowSelection)
    : _rows(std::move(rows)), _listSize(listSize), _rowFactory(std::move(rowFactory)), _handlers(std::move(handlers)),
      _allowSelection(std::move(allowSelection)) {
    // This may fire before `initialize` has made the list; `updateRenderers` then returns at once,
    // and `initialize` calls it again.
    on(ADDED_TO_STAGE, this, &ListScreen::updateRenderers);
}

void ListScreen::initialize() {
    kit::Screen::initialize();
    _list = addChild(make<LMList>());
    _list->setSelectChildOnKeyDownOrUp(false);
    // Several rows can be on at the same time, and `updateRenderers` hands over their indices as
    // one set.
    _list->setAllowMultipleSelection(true);
    _list->setSize(_listSize.width(), _listSize.height());
    _list->setItemRendererFactory([this]() -> Ref<kit::ListRow> {
        using Row = lessons::UIListViewsItemRenderer;
        const auto row = _rowFactory ? _rowFactory() : make<Row>();
        // A custom factory may make rows of another class. They are used as they are, without the
        // selection callback and without these listeners.
        if (const auto scene = std::dynamic_pointer_cast<Row>(row)) {
            scene->callbackAllowSelection = _allowSelection;
            // The item is read when the event arrives, so a renderer that has been given another
            // item reports the one it now holds.
            scene->on(Row::ON_ITEM_ICON_TOUCH, this, [this](const Ref<Row>& r) { onRow(Kind::Icon, r->model()); });
            scene->on(Row::TOGGLE_VISIBILITY, this, [this](const Ref<Row>& r) { onRow(Kind::Toggle, r->model()); });
            scene->on(Row::TOGGLE_SELECTION, this, [this](const Ref<Row>& r) { onRow(Kind::Selection, r->model()); });
        }
        return row;
    });
    _list->setDataProvider(make<kit::ListCollection>(_rows));
    updateRenderers();
}

// Until `initialize` there is no list to resize; it starts with the size given to the constructor.
void ListScreen::setWidth(double width) {
    kit::Screen::setWidth(width);
    if (_list)
        _list->setWidth(width);
}

void ListScreen::setHeight(double height) {
    kit::Screen::setHeight(height);
    if (_list)
        _list->setHeight(height);
}

void ListScreen::updateRenderers() {
    if (_rows.empty() || !_list)
        return;
    // Selecting and updating rows can make them raise events as if they had been tapped; `onRow`
    // drops these while the flag is set.
    _isQuiet = true;
    std::set<int> visible;
    for (int i = 0; i < int(_rows.size()); ++i)
        if (_rows[i]->isVisible())
            visible.insert(i);
    // With three rows of which the first and last are visible, the set is {0, 2}.
    _list->setSelectedIndices(visible);
    for (int i = 0; i < int(_rows.size()); ++i)
        _list->dataProvider()->updateItemAt(i);
    _isQuiet = false;
}

void ListScreen::onRow(Kind kind, const Ref<ListItem>& item) {
    if (_isQuiet || !item)
        return;
    const auto& handler = kind == Kind::Icon     ? _handlers.icon
                          : kind == Kind::Toggle ? _handlers.toggle
                                                 : _handlers.selection;
    handler(*item);
}

void ListScreen::onDispose() {
    if (_list)
        _list->dispose();
    // The handlers point back to the navigator and the callback to its owner, so the screen lets
    // go of both along with its rows.
    _rows.clear();
    _handlers = {};
    _allowSelection = {};
    kit::Screen::onDispose();
}

UIListViews::UIListViews(double width, double height) : _size(width == 0 ? 100 : width, height == 0 ? 100 : height) {
    setTransition(kit::ScreenTransition::SlidingStack, 0.4, "easeInOut");
    // Keeps a level that slides in or out from being drawn beyond the navigator's edges.
    setClipContent(true);
}

QString UIListViews::levelKey(const ListItem& row) {
    const auto children = childRowsOf(row);
    // A row "Wing" with 3 children hashes "Wing3"; one without a child list hashes "Wing0".
    const QString text = row.label + QString::number(children ? children->rows.size() : 0);
    QByteArray bytes(text.size(), '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = char(text[i].unicode() & 0xFF);
    return QString::fromLatin1(codec::md5(bytes).toHex());
}

void UIListViews::setListItems(const Ref<ListItems>& rows) {
    // Compares the pointers, not the rows: after changing rows inside the same list, call `reset`.
    if (rows == _listItems)
        return;
    _listItems = rows;
    removeAllScreens();
    _history.clear();
    if (_listItems && !_listItems->rows.empty())
        build();
}

void UIListViews::reset() {
    removeAllScreens();
    _history.clear();
    if (_listItems)
        build();
}

void UIListViews::build() {
    // An explicit width replaces the constructor's size, while a missing explicit height keeps the
    // old one: 300 wide with no height over the default gives 300 by 100.
    if (explicitWidth() > 0)
        _size = {explicitWidth(), explicitHeight() > 0 ? explicitHeight() : _size.height()};
    addLevel(RootKey, _listItems->rows);
    showLevel(RootKey, true);
}

void UIListViews::addLevel(const QString& key, const std::vector<Ref<ListItem>>& rows) {
    ListScreen::Handlers handlers{
        .selection = {this,
                      [this](ListItem& row) {
                          if (_ignore)
                              return;
                          // The level opens before the event is raised, so a listener already
                          // finds the new level in `currentScreen`.
                          switchToListItemView(row);
                          raise(UIListViewEvent::TOGGLE_SELECTION, &row);
                      }},
        .toggle = {this,
                   [this](ListItem& row) {
                       if (!_ignore)
                           raise(UIListViewEvent::TOGGLE_VISIBILITY, &row);
                   }},
        .icon = {this,
                 [this](ListItem& row) {
                     if (_ignore)
                         return;
                     switchToListItemView(row);
                     raise(UIListViewEvent::ICON_TOUCH, &row);
                 }},
    };
    const QSizeF size = _size;
    addScreen(key, make<kit::ScreenNavigatorItem>(kit::Factory<display::DisplayObject>(
                       [rows, size, factory = itemRendererType, handlers, allow = callbackAllowSelection] {
                           return make<ListScreen>(rows, size, factory, handlers, allow);
                       })));
    for (const auto& row : rows) {
        // Goes down depth first and ends at rows without a child list, so the tree must not
        // contain itself. The key is stored in the row because `switchToListItemView` finds the
        // level by it.
        if (const auto children = childRowsOf(*row)) {
            row->guid = levelKey(*row);
            addLevel(row->guid, children->rows);
        }
    }
}

void UIListViews::showLevel(const QString& key, bool remember) {
    // At the first show no screen is active, so the root enters with an empty history.
    if (remember && activeScreen())
        _history.push_back(activeScreenID());
    // Stays set through the change event too, so row events caused by its listeners are dropped as
    // well.
    _ignore = true;
    showScreen(key);
    dispatchEvent(UIListViewEvent(UIListViewEvent::LIST_SCREEN_CHANGE));
    _ignore = false;
}

void UIListViews::switchToListItemView(const ListItem& row) {
    if (!row.guid.isEmpty() && hasScreen(row.guid))
        showLevel(row.guid, true);
}

void UIListViews::goBack() {
    if (_history.empty())
        return;
    const QString key = _history.back();
    // The level being left is not remembered, or going back twice would return to it. After root,
    // A, B the history is {root, A}; going back shows A and leaves {root}.
    _history.pop_back();
    showLevel(key, false);
}

ListScreen* UIListViews::currentScreen() const {
    return dynamic_cast<ListScreen*>(activeScreen().get());
}

void UIListViews::updateListItemRenderers() {
    if (const auto screen = currentScreen())
        screen->updateRenderers();
}

const std::vector<Ref<ListItem>>* UIListViews::currentListItems() const {
    const auto screen = currentScreen();
    return screen ? &screen->listItems() : nullptr;
}

void UIListViews::raise(const EventType<UIListViewEvent>& type, ListItem* row) {
    dispatchEvent(UIListViewEvent(type, false, ref(row)));
}

void UIListViews::onDispose() {
    // Releases the navigator's own copies of these functions; the registered factories hold
    // others.
    callbackAllowSelection = {};
    itemRendererType = {};
    kit::ScreenNavigator::onDispose();
}

} // namespace lm::player
