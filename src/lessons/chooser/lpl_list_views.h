#pragma once

#include "lists/tiles/tile_renderer.h"
#include "model/records/list_item.h"
#include "platform/kit/navigation/screen_navigator.h"

#include <QSet>

namespace lm {
class LMLabel;
class TileGrid;
namespace display {
class Image;
class Quad;
} // namespace display
} // namespace lm

namespace lm::lessons {

using ListItems = std::vector<Ref<ListItem>>;

/// The pages of the lesson-model tree inside the model chooser: one sliding page of picture tiles per group, "main"
/// first. A group's `data` is the list of its children's items, a model's its taxonomy node.
///
/// Every page is registered when the items are given, and each group item gets its page's id as `guid`. While a page
/// slides in (0.4 s), group tiles and page requests are refused; model tiles still report. The views only report: the
/// chooser opens and closes.
class LPLListViews : public kit::ScreenNavigator {
public:
    static constexpr EventType<Ref<ListItem>> ON_SELECTED_GROUP{"onSelectedLPLListGroup"};
    static constexpr EventType<Ref<ListItem>> ON_SELECTED_MODEL{"onSelectedLPLModel"};
    static inline const QString MAIN = "main";

    /// Pixels, for the stage's width: three columns of tiles where they fit, else two, else one; always two rows.
    struct Properties {
        double width = 0;
        double height = 0;
        double gap = 0;
        double freeSpace = 0;
    };
    static Properties listProperties();
    static Properties listProperties(double stageWidth);

    /// 0 means 100.
    explicit LPLListViews(double width = 0, double height = 0);

    const ListItems& listItems() const { return _items; }
    /// Replaces every page, and shows "main" when there are items.
    void setListItems(ListItems items, const QString& name = {});
    /// False, and nothing happens, while a page is sliding in.
    bool showScreen(const QString& id);
    void switchToListItemView(const Ref<ListItem>& item);
    bool allowsPageChange() const { return _allowsPageChange; }

protected:
    void initialize() override;
    void onDispose() override;

private:
    /// `name` is what the reader calls the page's list: its group's name.
    void registerPages(const QString& id, const ListItems& items, const QString& name);
    QString pageIdOf(const ListItem& group);
    void choose(const Ref<ListItem>& item);

    ListItems _items;
    QSet<QString> _pageIds;
    bool _allowsPageChange = true;
};

/// One page: the items of one group as tiles, in rows.
class LPLListScreen : public kit::Screen {
public:
    /// The reader calls the page's list by `name`.
    LPLListScreen(ListItems items, Callback<Ref<ListItem>> onChoose, const QString& name = {});

    const ListItems& listItems() const { return _items; }
    const Ref<TileGrid>& grid() const { return _grid; }
    void scrollUp();

protected:
    void draw() override;

private:
    ListItems _items;
    Ref<TileGrid> _grid;
};

/// A tile of a group or a model: its name in a band at the top, its picture below.
class LPLListItemRenderer final : public TileRenderer {
public:
    static constexpr QSizeF Size{408, 388};
    static constexpr double HeaderBottom = 74;

    LPLListItemRenderer();

protected:
    void draw() override;
    void setIsSelected(bool isSelected) override;

private:
    Ref<display::Quad> _fill;
    Ref<display::Image> _picture;
    Ref<LMLabel> _label;
    Weak<ListItem> _shown;
};

} // namespace lm::lessons
