#pragma once

#include "platform/kit/layout/layout_group.h"
#include "platform/kit/lists/list_collection.h"

namespace lm::kit {

class List;

/// What a list needs of the control that shows one item. Rows are recycled as the list scrolls, so a row takes all that
/// it shows from `data()` whenever it is drawn with `Invalid::Data`. It raises CHANGE when its selection changes, and
/// the list follows.
///
/// Derive from `ItemRenderer`, `GroupItemRenderer` or `DefaultItemRenderer`.
class ListRow {
public:
    virtual ~ListRow() = default;

    /// Null, -1 and null while the row is not in use.
    List* owner() const { return _owner.get(); }
    virtual void setOwner(List* owner);
    int index() const { return _index; }
    virtual void setIndex(int index);
    const Item& data() const { return _data; }
    virtual void setData(const Item& data);
    /// Null when the item is not a `T`.
    template <class T>
    Ref<T> dataAs() const {
        return as<T>(_data);
    }
    /// Whether it shows the owner's last item.
    bool isLast() const;

    virtual bool isSelected() const = 0;
    virtual void setIsSelected(bool isSelected) = 0;

    Control& control() { return dynamic_cast<Control&>(*this); }

private:
    Weak<List> _owner;
    Item _data;
    int _index = -1;
};

/// Makes any control a row with a selection flag. It handles no touches.
template <std::derived_from<Control> Base>
class RowOf : public Base, public ListRow {
public:
    bool isSelected() const override { return _isSelected; }
    void setIsSelected(bool isSelected) override {
        if (this->update(_isSelected, isSelected, Invalid::Selection))
            this->dispatch(Control::CHANGE);
    }

private:
    bool _isSelected = false;
};

using ItemRenderer = RowOf<Control>;

/// A row that is a layout group.
class GroupItemRenderer : public RowOf<LayoutGroup> {
protected:
    /// Shows the item; it runs before the layout, when the data changed.
    virtual void commitData() {}
    /// After each layout.
    virtual void postLayout() {}
    void draw() override;
};

} // namespace lm::kit
