#pragma once

#include "foundation/layout/layout_item.h"

#include <QRectF>

namespace lm {

/// `CENTER` and `MIDDLE` mean the same in both directions.
enum class Align { TOP, LEFT, RIGHT, BOTTOM, MIDDLE, CENTER };

/// Sizes and places a row or a column of items that share one parent. It is no display object: it only writes to its
/// items, when `layout()` is called.
///
///     auto row = make<HorizontalLayout>();
///     row->addItem(label);
///     row->addItem(line, "100%");
///     row->setWidth(300);
///     row->layout();
class LayoutBase : public Object {
public:
    /// A `LayoutItem` or `Spacer` is taken as it is; anything else is wrapped, with the given sizes.
    void addItem(const Ref<Object>& item, LayoutSize width = {}, LayoutSize height = {});
    /// The index is held to the ends of the list.
    void addItemAt(const Ref<Object>& item, int index, LayoutSize width = {}, LayoutSize height = {});
    /// Takes a `LayoutItem` or a target.
    void removeItem(const Ref<Object>& item);
    /// Both answer the target, or null when there is no such index.
    Ref<Object> removeItemAt(int index);
    Ref<Object> getItemAt(int index) const;

    void layout();

    /// What the items need, gaps and paddings included.
    virtual double getContentWidth() const { return Unset; }
    virtual double getContentHeight() const { return Unset; }
    QRectF getLargestItemSizes() const { return {0, 0, largestSize(Qt::Horizontal), largestSize(Qt::Vertical)}; }
    /// The extents within which the last `layout()` aligned the items.
    double widestItemValue() const { return _horizontal.extent; }
    double highestItemValue() const { return _vertical.extent; }

    double x() const { return _horizontal.origin; }
    void setX(double x) { _horizontal.origin = x; }
    double y() const { return _vertical.origin; }
    void setY(double y) { _vertical.origin = y; }
    /// A size that is not set is measured by the first `layout()`, and kept from then on.
    double width() const { return _horizontal.size; }
    void setWidth(double width) { _horizontal.size = width; }
    double height() const { return _vertical.size; }
    void setHeight(double height) { _vertical.size = height; }

    /// The gap and the paddings are cut to whole numbers. Paddings across the direction never move an item.
    double gap() const { return _gap; }
    void setGap(double gap) { _gap = toInt(gap); }
    double paddingLeft() const { return _horizontal.startPadding; }
    void setPaddingLeft(double padding) { _horizontal.startPadding = toInt(padding); }
    double paddingRight() const { return _horizontal.endPadding; }
    void setPaddingRight(double padding) { _horizontal.endPadding = toInt(padding); }
    double paddingTop() const { return _vertical.startPadding; }
    void setPaddingTop(double padding) { _vertical.startPadding = toInt(padding); }
    double paddingBottom() const { return _vertical.endPadding; }
    void setPaddingBottom(double padding) { _vertical.endPadding = toInt(padding); }

    Align horizontalAlign() const { return _horizontal.align; }
    void setHorizontalAlign(Align align) { _horizontal.align = align; }
    Align verticalAlign() const { return _vertical.align; }
    void setVerticalAlign(Align align) { _vertical.align = align; }

    bool snapToPixels() const { return _snapToPixels; }
    void setSnapToPixels(bool snap);
    bool visible() const { return _visible; }
    /// Written to every item present.
    void setVisible(bool visible);
    const QString& name() const { return _name; }
    void setName(const QString& name) { _name = name; }

    /// Forgets the items, without disposing their targets.
    void destroy() { dispose(); }

    const PropertyTable& properties() const override;

protected:
    void onDispose() override;
    virtual void doLayout() {}

    void placeAlong(Qt::Orientation direction);
    double contentSize(Qt::Orientation axis, Qt::Orientation direction) const;

private:
    struct Axis {
        Align align;
        Align endAlign;
        double origin = 0;
        double size = Unset;
        double extent = Unset;
        double startPadding = 0;
        double endPadding = 0;

        /// How much of the free room goes before an item.
        double offsetIn(double room) const;
    };

    Axis& along(Qt::Orientation axis) { return axis == Qt::Horizontal ? _horizontal : _vertical; }
    const Axis& along(Qt::Orientation axis) const { return axis == Qt::Horizontal ? _horizontal : _vertical; }
    double gapsAndPaddings(Qt::Orientation axis) const;
    double largestSize(Qt::Orientation axis) const;
    void sizeFlexibleItems(Qt::Orientation axis);

    std::vector<Ref<LayoutItem>> _items;
    Axis _horizontal{Align::LEFT, Align::RIGHT};
    Axis _vertical{Align::TOP, Align::BOTTOM};
    double _gap = 10;
    QString _name;
    bool _snapToPixels = false;
    bool _visible = true;
};

class HorizontalLayout : public LayoutBase {
public:
    double getContentWidth() const override { return contentSize(Qt::Horizontal, Qt::Horizontal); }
    double getContentHeight() const override { return contentSize(Qt::Vertical, Qt::Horizontal); }

protected:
    void doLayout() override { placeAlong(Qt::Horizontal); }
};

class VerticalLayout : public LayoutBase {
public:
    double getContentWidth() const override { return contentSize(Qt::Horizontal, Qt::Vertical); }
    double getContentHeight() const override { return contentSize(Qt::Vertical, Qt::Vertical); }

protected:
    void doLayout() override { placeAlong(Qt::Vertical); }
};

} // namespace lm
