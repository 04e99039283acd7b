#pragma once

#include "platform/kit/base/control.h"

#include <span>

namespace lm::kit {

/// How far the items reach from their parent's origin, once validated.
QSizeF extentOf(std::span<DisplayObject* const> items);

/// Places the children of a group. It raises CHANGE when a setting changes.
class Layout : public EventDispatcher {
public:
    static constexpr EventType<> CHANGE{"change"};

    /// Measures and places the items, and answers the size of the content, padding included.
    virtual QSizeF layOut(std::span<DisplayObject* const> items, const SizeBounds& bounds) = 0;

protected:
    template <class T>
    void update(T& field, const std::type_identity_t<T>& value) {
        if (std::exchange(field, value) != value)
            dispatch(CHANGE);
    }
};

/// A layout that needs to know nothing of its items but their sizes, so that a list can use it for rows which do not
/// exist yet.
class FlowLayout : public Layout {
public:
    struct Arrangement {
        std::vector<QRectF> places;
        QSizeF contentSize{0, 0};
    };

    const Insets& padding() const { return _padding; }
    void setPadding(const Insets& padding) { update(_padding, padding); }
    HAlign horizontalAlign() const { return _horizontalAlign; }
    void setHorizontalAlign(HAlign align) { update(_horizontalAlign, align); }
    VAlign verticalAlign() const { return _verticalAlign; }
    void setVerticalAlign(VAlign align) { update(_verticalAlign, align); }
    /// When false, a list keeps a row for every item instead of only for those in view.
    bool useVirtualLayout() const { return _useVirtualLayout; }
    void setUseVirtualLayout(bool use) { update(_useVirtualLayout, use); }

    virtual Arrangement arrange(std::span<const QSizeF> sizes, const SizeBounds& bounds) = 0;
    /// The way in which line follows line.
    virtual Direction flowDirection() const { return Direction::Vertical; }
    virtual int itemsToALine() const { return 1; }
    /// The direction across which items are stretched, if they are.
    virtual std::optional<Direction> justifiedDirection() const { return {}; }
    /// An item's size, once it has been given what the layout imposes on it.
    QSizeF measureItem(DisplayObject& item, const SizeBounds& bounds) const;
    virtual void placeItem(DisplayObject& item, const QRectF& place);

    QSizeF layOut(std::span<DisplayObject* const> items, const SizeBounds& bounds) override;

private:
    Insets _padding;
    HAlign _horizontalAlign = HAlign::Left;
    VAlign _verticalAlign = VAlign::Top;
    bool _useVirtualLayout = true;
};

/// Items one after another, each of its own size. Along the direction the alignment moves them all together.
class LinearLayout : public FlowLayout {
public:
    explicit LinearLayout(Direction direction, double gap = 0) : _axis{direction}, _gap(gap) {}

    double gap() const { return _gap; }
    void setGap(double gap) { update(_gap, gap); }

    Arrangement arrange(std::span<const QSizeF> sizes, const SizeBounds& bounds) override;
    Direction flowDirection() const override { return _axis.direction; }
    std::optional<Direction> justifiedDirection() const override;

private:
    Axis _axis;
    double _gap;
};

class VerticalLayout : public LinearLayout {
public:
    explicit VerticalLayout(double gap = 0) : LinearLayout(Direction::Vertical, gap) {}
};

class HorizontalLayout : public LinearLayout {
public:
    explicit HorizontalLayout(double gap = 0) : LinearLayout(Direction::Horizontal, gap) {}
};

/// Cells as large as the largest item, in rows of as many as fit, and at least one. The alignment moves the grid.
class TiledRowsLayout : public FlowLayout {
public:
    double horizontalGap() const { return _horizontalGap; }
    void setHorizontalGap(double gap) { update(_horizontalGap, gap); }
    double verticalGap() const { return _verticalGap; }
    void setVerticalGap(double gap) { update(_verticalGap, gap); }
    void setGap(double gap);
    /// Where an item stands in its cell; in the middle by default.
    void setTileHorizontalAlign(HAlign align) { update(_tileHorizontalAlign, align); }
    /// The cells to a row in the last arrangement.
    int horizontalTileCount() const { return _columns; }
    int itemsToALine() const override { return _columns; }

    Arrangement arrange(std::span<const QSizeF> sizes, const SizeBounds& bounds) override;

private:
    double _horizontalGap = 0;
    double _verticalGap = 0;
    HAlign _tileHorizontalAlign = HAlign::Center;
    int _columns = 1;
};

} // namespace lm::kit
