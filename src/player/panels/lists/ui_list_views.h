#pragma once

#include "model/events/list_events.h"
#include "platform/kit/lists/list_row.h"
#include "platform/kit/navigation/screen_navigator.h"

namespace lm {
class LMList;
}

namespace lm::player {

/// The rows of one level. A row whose `data` holds one of these has a level of its own.
struct ListItems : Object {
    ListItems() = default;
    explicit ListItems(std::vector<Ref<ListItem>> rows) : rows(std::move(rows)) {}
    std::vector<Ref<ListItem>> rows;
};

/// The rows of a row with children, or null.
Ref<ListItems> childRowsOf(const ListItem& row);

/// Makes the row renderers of a level.
using RowFactory = std::function<Ref<kit::ListRow>()>;
using AllowSelection = std::function<bool(const ListItem&)>;

/// One level of `UIListViews`: a list of its rows, made when the level is shown and dropped when it is left, so it
/// always starts from what its rows hold.
class ListScreen : public kit::Screen {
public:
    struct Handlers {
        Callback<ListItem&> selection, toggle, icon;
    };

    ListScreen(std::vector<Ref<ListItem>> rows, QSizeF listSize, RowFactory rowFactory, Handlers handlers,
               AllowSelection allowSelection);

    const std::vector<Ref<ListItem>>& listItems() const { return _rows; }
    const Ref<LMList>& list() const { return _list; }
    void setWidth(double width) override;
    void setHeight(double height) override;
    /// The rows that are on show as selected, then each row read again; nothing is raised meanwhile.
    void updateRenderers();

protected:
    void initialize() override;
    void onDispose() override;

private:
    enum class Kind { Selection, Toggle, Icon };
    void onRow(Kind kind, const Ref<ListItem>& item);

    std::vector<Ref<ListItem>> _rows;
    QSizeF _listSize;
    RowFactory _rowFactory;
    Handlers _handlers;
    AllowSelection _allowSelection;
    Ref<LMList> _list;
    bool _isQuiet = false;
};

/// Shows a tree of rows one level at a time. A deeper level slides in from the right, going back slides the other
/// way, and each level knows the way back. The rows' events are passed on as its own (`UIListViewEvent`, with the row
/// as `model`), so that its owner decides what a tap means.
///
/// Each level's key is the MD5 of its row's label (low byte of each UTF-16 unit) followed by the number of its
/// children: the row keeps it in `guid`, by which saved group states find the row again. A translated label gives
/// another key. Two rows with equal labels and counts share one level: the later one's is shown.
class UIListViews : public kit::ScreenNavigator {
public:
    static inline const QString RootKey = QStringLiteral("main");

    /// 0 means 100.
    explicit UIListViews(double width = 0, double height = 0);

    const Ref<ListItems>& listItems() const { return _listItems; }
    /// The same list again changes nothing; another one starts at its root with no way back.
    void setListItems(const Ref<ListItems>& rows);
    /// Builds every level again and shows the root.
    void reset();
    /// Opens the row's level, remembering the one on show; nothing for a row without a level.
    void switchToListItemView(const ListItem& row);
    void goBack();
    void updateListItemRenderers();
    /// The rows of the level on show, or null.
    const std::vector<Ref<ListItem>>* currentListItems() const;
    int totalScreensInStack() const { return int(_history.size()); }
    ListScreen* currentScreen() const;

    AllowSelection callbackAllowSelection;
    /// By default the scene element row of the lessons' lists.
    RowFactory itemRendererType;

    static QString levelKey(const ListItem& row);

protected:
    void onDispose() override;

private:
    void build();
    void addLevel(const QString& key, const std::vector<Ref<ListItem>>& rows);
    void showLevel(const QString& key, bool remember);
    void raise(const EventType<UIListViewEvent>& type, ListItem* row);

    Ref<ListItems> _listItems;
    std::vector<QString> _history;
    QSizeF _size;
    bool _ignore = false;
};

} // namespace lm::player
