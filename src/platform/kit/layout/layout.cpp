/*
 * Works out places from sizes alone and applies them to the items in a separate step, so that
 * `arrange` can also serve items that have no display object. `layOut` measures the items, passes
 * the sizes on and places each item by its index, which requires of `arrange` one place for each
 * size, in the same order. The linear layout adds up lengths along its axis and may stretch items
 * across it, while the tiled one gives all items cells of one size. Both count the padding into
 * the content and align within the spare room, which is taken as zero when the content is too
 * large.
 */
#include "platform/kit/layout/layout.h"

namespace lm::kit {

QSizeF extentOf(std::span<DisplayObject* const> items) {
    QSizeF extent(0, 0);
    for (DisplayObject* item : items) {
        const QSizeF size = measure(item);
        // Read after `measure`, which may still change the item's size. An item 30 wide whose
        // corner is at 20 reaches to 50; one that lies wholly at negative coordinates adds
        // nothing.
        const QPointF corner = item->bounds().topLeft();
        extent = extent.expandedTo(size + QSizeF(corner.x(), corner.y()));
    }
    return extent;
}

QSizeF FlowLayout::measureItem(DisplayObject& item, const SizeBounds& bounds) const {
    auto* control = dynamic_cast<Control*>(&item);
    // The imposed size is set before measuring, so that a text that wraps, say, can answer with
    // the height it has at that width.
    if (const auto direction = justifiedDirection(); direction && control) {
        // Unset when the room follows the content: the control then measures itself before it is stretched.
        const QSizeF room = bounds.less(_padding.size()).fixed;
        if (*direction == Direction::Horizontal)
            control->setWidth(room.width());
        else
            control->setHeight(room.height());
    }
    return measure(&item);
}

void FlowLayout::placeItem(DisplayObject& item, const QRectF& place) {
    // An item's position is where its pivot lies, so the scaled pivot is added to bring the corner
    // to the place: with pivot 10, scale 2 and a place at 5, x becomes 25.
    item.setPosition(place.topLeft() + QPointF(item.pivotX() * item.scaleX(), item.pivotY() * item.scaleY()));
    if (justifiedDirection() == Direction::Horizontal)
        item.setWidth(place.width());
    else if (justifiedDirection() == Direction::Vertical)
        item.setHeight(place.height());
    // The answer is not needed here; the call brings the item up to date with the size it has just
    // been given.
    measure(&item);
}

QSizeF FlowLayout::layOut(std::span<DisplayObject* const> items, const SizeBounds& bounds) {
    std::vector<QSizeF> sizes;
    for (DisplayObject* item : items)
        sizes.push_back(measureItem(*item, bounds));
    const Arrangement arrangement = arrange(sizes, bounds);
    for (std::size_t index = 0; index < items.size(); ++index)
        placeItem(*items[index], arrangement.places[index]);
    return arrangement.contentSize;
}

// Only the alignment across the axis can stretch items: a column looks at the horizontal one, a
// row at the vertical one.
std::optional<Direction> LinearLayout::justifiedDirection() const {
    if (_axis.isHorizontal())
        return verticalAlign() == VAlign::Justify ? std::optional(Direction::Vertical) : std::nullopt;
    return horizontalAlign() == HAlign::Justify ? std::optional(Direction::Horizontal) : std::nullopt;
}

FlowLayout::Arrangement LinearLayout::arrange(std::span<const QSizeF> sizes, const SizeBounds& bounds) {
    // The loop adds a gap after every item, the last included, so the sum starts one gap short: 10
    // and 20 with a gap of 5 give -5 + 15 + 25 = 35. Without items there is no gap to make up for.
    double length = sizes.empty() ? 0 : -_gap;
    double thickness = 0;
    for (const QSizeF& size : sizes) {
        length += _axis.along(size) + _gap;
        thickness = std::max(thickness, _axis.across(size));
    }
    const QSizeF room = bounds.less(padding().size()).resolve(_axis.size(length, thickness));
    const bool isJustified = justifiedDirection().has_value();
    // Stretched items take the whole room across, which also becomes the thickness of the content.
    if (isJustified)
        thickness = _axis.across(room);
    const auto aligned = [&](QSizeF size) {
        // Without the lower limit of zero, content larger than the room would begin before the
        // padding and its start would be cut off.
        const QSizeF spare = (room - size).expandedTo({0, 0});
        return padding().topLeft() +
               QPointF(alignedOffset(horizontalAlign(), spare.width()), alignedOffset(verticalAlign(), spare.height()));
    };

    Arrangement arrangement{{}, _axis.size(length, thickness) + padding().size()};
    arrangement.places.reserve(sizes.size());
    // Along the axis the spare room is shared out once, for all items together; across it, each
    // item below is aligned by its own size.
    double offset = _axis.along(aligned(_axis.size(length, thickness)));
    for (QSizeF size : sizes) {
        if (isJustified)
            size = _axis.size(_axis.along(size), thickness);
        arrangement.places.emplace_back(_axis.point(offset, _axis.across(aligned(size))), size);
        offset += _axis.along(size) + _gap;
    }
    return arrangement;
}

// Raises CHANGE once for each of the two gaps that differs, so possibly twice.
void TiledRowsLayout::setGap(double gap) {
    setHorizontalGap(gap);
    setVerticalGap(gap);
}

FlowLayout::Arrangement TiledRowsLayout::arrange(std::span<const QSizeF> sizes, const SizeBounds& bounds) {
    const int count = static_cast<int>(sizes.size());
    QSizeF cell(0, 0);
    for (const QSizeF& size : sizes)
        cell = cell.expandedTo(size);
    // A gap that is not finite counts as none, as it would spoil every sum below.
    const QSizeF gap(std::isfinite(_horizontalGap) ? _horizontalGap : 0,
                     std::isfinite(_verticalGap) ? _verticalGap : 0);
    const QSizeF pitch = cell + gap;
    const SizeBounds inner = bounds.less(padding().size());
    const double width = valueOr(inner.fixed.width(), inner.maximum.width());
    // The slack keeps a row that fits exactly from losing a cell to rounding.
    _columns = std::max(1, std::isfinite(width) ? toInt((width + gap.width()) / pitch.width() + 1e-6) : count);

    // Rounds up: 7 items in 3 columns make 6 / 3 + 1 = 3 rows.
    const int rows = count == 0 ? 0 : (count - 1) / _columns + 1;
    // Takes off the gap after the last column and row. An empty grid would become negative by
    // this, hence the lower limit.
    const QSizeF grid =
        (QSizeF(pitch.width() * std::min(_columns, count), pitch.height() * rows) - gap).expandedTo({0, 0});
    const QSizeF spare = (inner.resolve(grid) - grid).expandedTo({0, 0});
    const QPointF origin = padding().topLeft() + QPointF(alignedOffset(horizontalAlign(), spare.width()),
                                                         alignedOffset(verticalAlign(), spare.height()));

    Arrangement arrangement{{}, grid + padding().size()};
    for (int index = 0; index < count; ++index) {
        const QSizeF free = cell - sizes[index];
        // Each step is rounded from the full product, so that rounding errors do not add up: with
        // a pitch of 33.4 the third cell starts at 67.
        const QPointF corner(
            roundHalfUp(pitch.width() * (index % _columns)) + alignedOffset(_tileHorizontalAlign, free.width()),
            roundHalfUp(pitch.height() * (index / _columns)) + alignedOffset(VAlign::Middle, free.height()));
        arrangement.places.emplace_back(origin + corner, sizes[index]);
    }
    return arrangement;
}

} // namespace lm::kit
