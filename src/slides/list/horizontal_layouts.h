#pragma once

#include "platform/kit/layout/layout.h"

namespace lm::slides {

using kit::Direction;
using kit::DisplayObject;
using kit::FlowLayout;
using kit::HAlign;
using kit::Insets;
using kit::VAlign;

/// What an item asks of the row it stands in, in percent: a share of the width that the other items and the gaps
/// leave, and of the height inside the paddings. Unset asks for nothing.
struct HorizontalLayoutData {
    double percentWidth = Unset;
    double percentHeight = Unset;
};

/// A row that can round its places to whole pixels and remembers what its last pass measured, so that the panel's
/// layout controller can tell whether its three top groups fit on one line.
///
/// The first gap follows the first item, the last gap the one before the last; unset, both are the gap.
///
/// Laying out items (not mere sizes, as a list of rows does) also gives them what they ask for: every item the same
/// width when the widths are distributed, else each item with a percent width its share. Without an explicit width the
/// row is as wide as its content would be, held within its minimum and maximum. Percent heights apply in both cases.
class ExtendedHorizontalLayout : public kit::FlowLayout {
public:
    struct Result {
        QSizeF content;
        QSizeF viewPort;
    };

    explicit ExtendedHorizontalLayout(double gap = 0) : _gap(gap) {}

    bool distributeWidths() const { return _distributeWidths; }
    void setDistributeWidths(bool distribute) { update(_distributeWidths, distribute); }
    /// Kept while the item lives; data that asks for nothing forgets the item.
    void setLayoutData(const DisplayObject& item, HorizontalLayoutData data);
    HorizontalLayoutData layoutData(const DisplayObject& item) const;

    double gap() const { return _gap; }
    void setGap(double gap) { update(_gap, gap); }
    double firstGap() const { return _firstGap; }
    void setFirstGap(double gap) { update(_firstGap, gap); }
    double lastGap() const { return _lastGap; }
    void setLastGap(double gap) { update(_lastGap, gap); }
    bool snapToPixels() const { return _snapToPixels; }
    void setSnapToPixels(bool snap) { update(_snapToPixels, snap); }
    /// Empty before the first pass.
    const std::optional<Result>& layoutResult() const { return _result; }

    Arrangement arrange(std::span<const QSizeF> sizes, const kit::SizeBounds& bounds) override;
    Direction flowDirection() const override { return Direction::Horizontal; }
    std::optional<Direction> justifiedDirection() const override;
    QSizeF layOut(std::span<DisplayObject* const> items, const kit::SizeBounds& bounds) override;

private:
    /// What an item of the pass being laid out asks of its height, and what it allows.
    struct HeightShare {
        double percent = Unset;
        double minimum = 0;
        double maximum = Infinity;
    };

    double gapAfter(int index, int count) const;
    double totalGaps(int count) const;
    void giveWidths(std::span<DisplayObject* const> items, const kit::SizeBounds& bounds);

    double _gap;
    double _firstGap = Unset;
    double _lastGap = Unset;
    bool _snapToPixels = false;
    bool _distributeWidths = false;
    std::optional<Result> _result;
    std::vector<std::pair<Weak<DisplayObject>, HorizontalLayoutData>> _data;
    std::vector<HeightShare> _heights;
};

/// The row of the slides list. It can glide its items to their new places instead of moving them at once, and can
/// start one dragged item from the point where it was dropped; callers switch the gliding on for one pass and off
/// again.
class SmoothHorizontalLayout : public kit::FlowLayout {
public:
    static constexpr double GlideSeconds = 0.3;

    explicit SmoothHorizontalLayout(double gap = 0) : _gap(gap) {}

    double gap() const { return _gap; }
    void setGap(double gap) { update(_gap, gap); }
    bool tweenAnimations() const { return _tweenAnimations; }
    void setTweenAnimations(bool tween) { _tweenAnimations = tween; }
    /// The item that shows this data starts its glide at the point, in stage coordinates. Null for neither.
    void insertItemOrgPosition(Ref<Object> data, std::optional<QPointF> dropPoint);
    /// Where the last gliding pass put the dropped item, in stage coordinates.
    QPointF newItemPosition;

    Arrangement arrange(std::span<const QSizeF> sizes, const kit::SizeBounds& bounds) override;
    Direction flowDirection() const override { return Direction::Horizontal; }
    std::optional<Direction> justifiedDirection() const override;
    void placeItem(DisplayObject& item, const QRectF& place) override;

private:
    double _gap;
    bool _tweenAnimations = false;
    Ref<Object> _draggedData;
    std::optional<QPointF> _dropPoint;
};

} // namespace lm::slides
