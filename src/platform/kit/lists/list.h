#pragma once

#include "platform/display/texture/texture.h"
#include "platform/kit/lists/list_row.h"
#include "platform/kit/scrolling/scroller.h"

#include <map>
#include <set>

namespace lm::kit {

/// How the standard rows show an item.
struct ItemLook {
    QString label;
    Ref<display::Texture> icon;
    /// Shown as it is, in place of `icon`.
    Ref<DisplayObject> iconObject;
    QString accessory;
};

/// An item that says itself how it is shown, so that its list needs no describer. Derive from it to carry more.
class ListEntry : public Object, public ItemLook {
public:
    explicit ListEntry(const QString& label = {}, Ref<display::Texture> icon = nullptr)
        : ItemLook{label, std::move(icon), nullptr, {}} {}
};

/// A scrolling list with rows only for the items in view. Rows may differ in size: each is measured when it comes into
/// view, and the others are taken to be like the first. By default they are stacked and stretched to the list's width.
///
/// CHANGE reports the selection, which follows its item when others are added or removed and is cleared by new data.
class List : public Scroller {
public:
    List();

    const Ref<ListCollection>& dataProvider() const { return _data; }
    virtual void setDataProvider(Ref<ListCollection> data);
    int itemCount() const { return _data ? _data->length() : 0; }
    const Ref<FlowLayout>& layout() const { return _layout; }
    void setLayout(Ref<FlowLayout> layout);

    /// `DefaultItemRenderer` by default.
    void setItemRendererFactory(Factory<ListRow> factory);
    template <std::derived_from<ListRow> Row>
    void setItemRendererType() {
        setItemRendererFactory([] { return make<Row>(); });
    }
    /// `setDescriber<Language>([](const Language& language) { return ItemLook{language.name}; })`. Items of other
    /// classes are described by themselves if they are `ListEntry`s, and are blank otherwise.
    template <class T>
    void setDescriber(std::function<ItemLook(const T&)> describer) {
        _describer = [describer = std::move(describer)](const Object& item) -> std::optional<ItemLook> {
            const auto* typed = dynamic_cast<const T*>(&item);
            return typed ? std::optional(describer(*typed)) : std::nullopt;
        };
        refreshRows();
    }
    ItemLook describe(const Item& item) const;

    /// The first of the selected ones; -1 for none, which is also what an index without an item selects.
    int selectedIndex() const { return _selection.empty() ? -1 : *_selection.begin(); }
    virtual void setSelectedIndex(int index) { setSelectedIndices({index}); }
    template <class T = Object>
    Ref<T> selectedItem() const {
        return _data ? _data->itemAt<T>(selectedIndex()) : nullptr;
    }
    void setSelectedItem(const Item& item) { setSelectedIndex(_data ? _data->indexOf(item) : -1); }
    const std::set<int>& selectedIndices() const { return _selection; }
    void setSelectedIndices(std::set<int> indices);
    bool allowMultipleSelection() const { return _allowMultipleSelection; }
    void setAllowMultipleSelection(bool allow) { _allowMultipleSelection = allow; }
    bool isSelectable() const { return _isSelectable; }
    void setIsSelectable(bool isSelectable);

    /// Brings an item into view at the next draw: one that is near by as little as it takes, one far away to the
    /// middle.
    void scrollToDisplayIndex(int index, double seconds = 0);
    /// The row of an item in view, as last drawn; null for the others.
    ListRow* rendererAt(int index) const;
    ListRow* itemToItemRenderer(const Item& item) const { return rendererAt(_data ? _data->indexOf(item) : -1); }
    /// An item's place in the content, as last drawn; an estimate for one that was never in view.
    QRectF itemBounds(int index) const;

    bool isFocusGroup() const override { return true; }
    /// Beneath the rows, which stay readable through it.
    const DisplayObject* focusIndicatorBeneath() const override { return &viewPort(); }

protected:
    /// Rows are recycled only among items of one kind. Kind 0 is the items' own; no other can be selected.
    virtual int rowKind(int) const { return 0; }
    virtual Ref<ListRow> createRow(int kind);
    /// Throws all rows away.
    void resetRows();
    /// Hands the selection to the rows; it runs at once whenever that changes.
    virtual void showSelection();

    QSizeF layOutContent(const SizeBounds& view) override;
    void onRedirected() override { _journey.reset(); }
    /// Up, Down, Home and End move the selection.
    void onKeyDown(display::KeyboardEvent& event) override;
    void onDispose() override;

private:
    struct ActiveRow {
        Ref<ListRow> row;
        int kind;
    };
    struct Journey {
        int index;
        double seconds;
        /// Where the content stood when it began.
        std::optional<QPointF> start = {};
    };

    bool canSelect(int index) const;
    void onDataChange(const ListCollection::Change& change);
    void onRowChange(ListRow& row);
    void refreshRows();
    void estimateSizes(const SizeBounds& view);
    void arrange(const SizeBounds& view);
    std::pair<int, int> indicesInView() const;
    bool fillView(const SizeBounds& view);
    void keepInPlace(int index, QPointF formerPlace);
    void travel();
    ListRow& rowFor(int index);
    void release(const ActiveRow& active);
    void parkSpareRows();

    Ref<ListCollection> _data;
    Ref<FlowLayout> _layout;
    Factory<ListRow> _rowFactory;
    std::function<std::optional<ItemLook>(const Object&)> _describer;
    std::map<int, ActiveRow> _rows;
    std::vector<ActiveRow> _spareRows;
    /// Invalid for an item that has been neither measured nor estimated.
    std::vector<QSizeF> _sizes;
    FlowLayout::Arrangement _arrangement;
    SizeBounds _arrangedFor;
    std::set<int> _selection;
    std::optional<Journey> _journey;
    bool _needsArranging = true;
    bool _isSelectable = true;
    bool _allowMultipleSelection = false;
    bool _isUpdatingRows = false;
};

} // namespace lm::kit
