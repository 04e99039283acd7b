#pragma once

#include "platform/kit/layout/layout.h"

namespace lm::slides {

using kit::Direction;
using kit::DisplayObject;
using kit::FlowLayout;
using kit::HAlign;
using kit::Insets;
using kit::VAlign;

/// A row that can round its places to whole pixels and remembers what its last pass measured, so that the panel's
/// layout controller can tell whether its three top groups fit on one line.
///
/// The first gap follows the first item, the last gap the one before the last; unset, both are the gap.
class ExtendedHorizontalLayout : public kit::FlowLayout {
public:
    struct Result {
        QSizeF content;
        QSizeF viewPort;
    };

    explicit ExtendedHorizontalLayout(double gap = 0) : _gap(gap) {}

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

private:
    double _gap;
    double _firstGap = Unset;
    double _lastGap = Unset;
    bool _snapToPixels = false;
    std::optional<Result> _result;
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
