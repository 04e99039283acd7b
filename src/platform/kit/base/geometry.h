#pragma once

#include "platform/core/numbers.h"

#include <QRectF>

namespace lm::kit {

enum class Direction { Horizontal, Vertical };
enum class Side { Top, Right, Bottom, Left };

/// `Justify` stretches an item across the room that there is.
enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Middle, Bottom, Justify };

/// Distances from the four edges: `{.top = 8, .left = 32}`, `Insets::all(8)`.
struct Insets {
    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;

    static constexpr Insets all(double value) { return {value, value, value, value}; }
    static constexpr Insets symmetric(double horizontal, double vertical) {
        return {vertical, horizontal, vertical, horizontal};
    }

    double horizontal() const { return left + right; }
    double vertical() const { return top + bottom; }
    QSizeF size() const { return {horizontal(), vertical()}; }
    QPointF topLeft() const { return {left, top}; }
    /// What is left of a box at the origin; never of negative size.
    QRectF inside(QSizeF box) const { return {topLeft(), (box - size()).expandedTo({0, 0})}; }

    bool operator==(const Insets&) const = default;
};

/// Where something starts, in whole pixels, when `spare` room is left over beside it.
template <class Align>
requires std::same_as<Align, HAlign> || std::same_as<Align, VAlign>
double alignedOffset(Align align, double spare) {
    constexpr double share[] = {0, 0.5, 1, 0};
    return roundHalfUp(spare * share[static_cast<int>(align)]);
}

/// Reads and builds sizes and points along a direction, so that one piece of code serves rows and columns.
struct Axis {
    Direction direction;

    static Axis towards(Side side) {
        return {side == Side::Left || side == Side::Right ? Direction::Horizontal : Direction::Vertical};
    }

    bool isHorizontal() const { return direction == Direction::Horizontal; }
    double along(QSizeF size) const { return isHorizontal() ? size.width() : size.height(); }
    double along(QPointF point) const { return isHorizontal() ? point.x() : point.y(); }
    double across(QSizeF size) const { return isHorizontal() ? size.height() : size.width(); }
    double across(QPointF point) const { return isHorizontal() ? point.y() : point.x(); }
    QSizeF size(double along, double across) const {
        return isHorizontal() ? QSizeF(along, across) : QSizeF(across, along);
    }
    QPointF point(double along, double across) const {
        return isHorizontal() ? QPointF(along, across) : QPointF(across, along);
    }
};

/// The room that something is given. An unset side is taken from the content, within the limits.
struct SizeBounds {
    QSizeF fixed{Unset, Unset};
    QSizeF minimum{0, 0};
    QSizeF maximum{Infinity, Infinity};

    /// The size that results for a content of this size.
    QSizeF resolve(QSizeF content) const {
        const QSizeF limited = content.boundedTo(maximum).expandedTo(minimum);
        return {valueOr(fixed.width(), limited.width()), valueOr(fixed.height(), limited.height())};
    }
    bool operator==(const SizeBounds& other) const {
        const auto same = [](QSizeF a, QSizeF b) {
            return isSame(a.width(), b.width()) && isSame(a.height(), b.height());
        };
        return same(fixed, other.fixed) && same(minimum, other.minimum) && same(maximum, other.maximum);
    }
    /// The room that remains when some is taken away.
    SizeBounds less(QSizeF taken) const {
        const auto shrink = [taken](QSizeF size) {
            const auto side = [](double value) { return value < 0 ? 0 : value; };
            return QSizeF(side(size.width() - taken.width()), side(size.height() - taken.height()));
        };
        return {shrink(fixed), shrink(minimum), shrink(maximum)};
    }
};

} // namespace lm::kit
