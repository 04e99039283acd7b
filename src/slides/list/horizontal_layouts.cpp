/*
 * Computes where the items of a horizontal row stand, for a plain row with percent sizes and for
 * the gliding row of the slides list. Both line the items up from the left padding, settle the
 * view size against the bounds, and then shift the row by its alignment. The extended row first
 * hands out widths, then measures, arranges and places, because each step reads what the one
 * before has set. Percent heights travel from its layout pass to the arranging step through a
 * member that is filled and emptied within the pass. The gliding row changes how items are placed,
 * not how places are found.
 */
#include "slides/list/horizontal_layouts.h"

#include "foundation/tween/tween_util.h"
#include "platform/core/numbers.h"
#include "platform/kit/lists/list_row.h"

namespace lm::slides {

namespace {

// An item taller than the room sticks out instead of being cut: with top 10 and room 100, a
// middle-aligned height of 40 lands at 40, and one of 120 at 0, ten over on both sides.
double verticalPlace(VAlign align, double top, double room, double height) {
    switch (align) {
    case VAlign::Bottom: return top + room - height;
    case VAlign::Middle: return top + (room - height) / 2;
    default: return top;
    }
}

double horizontalOffset(HAlign align, double spare) {
    // A row wider than its view stays at the left edge; a negative offset would push its first
    // items out of sight.
    if (spare <= 0)
        return 0;
    switch (align) {
    case HAlign::Right: return spare;
    case HAlign::Center: return spare / 2;
    default: return 0;
    }
}

/// The x of every item, gaps as given, and the content's size.
struct Row {
    std::vector<double> xs;
    double width = 0;
    double height = 0;
};

// Each x includes the left padding. With widths 50 and 30, an even gap of 10 and paddings of 5,
// the places are 5 and 65, the running x ends at 105, and the width is 105 - 10 + 5 = 100. An
// empty row added no gap, so none is taken off.
template <class GapAfter>
Row lineUp(std::span<const QSizeF> sizes, const Insets& padding, double gap, GapAfter gapAfter) {
    Row row;
    double x = padding.left;
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        row.xs.push_back(x);
        x += sizes[index].width() + gapAfter(static_cast<int>(index));
        row.height = std::max(row.height, sizes[index].height());
    }
    row.width = (sizes.empty() ? x : x - gap) + padding.right;
    row.height += padding.top + padding.bottom;
    return row;
}

} // namespace

std::optional<Direction> ExtendedHorizontalLayout::justifiedDirection() const {
    return verticalAlign() == VAlign::Justify ? std::optional(Direction::Vertical) : std::nullopt;
}

void ExtendedHorizontalLayout::setLayoutData(const DisplayObject& item, HorizontalLayoutData data) {
    // The same sweep drops the entries of items that have died, so the list does not collect them.
    std::erase_if(_data, [&item](const auto& entry) { return !entry.first || entry.first.get() == &item; });
    if (isSet(data.percentWidth) || isSet(data.percentHeight))
        _data.emplace_back(Weak<DisplayObject>(const_cast<DisplayObject*>(&item)), data);
    dispatch(CHANGE);
}

HorizontalLayoutData ExtendedHorizontalLayout::layoutData(const DisplayObject& item) const {
    const auto found = std::ranges::find_if(_data, [&item](const auto& entry) { return entry.first.get() == &item; });
    return found == _data.end() ? HorizontalLayoutData{} : found->second;
}

// Four items with a first gap of 20, a last gap of 30 and a gap of 10 get 20, 10 and 30. With two
// items the single gap has index 0, so it can be the first gap but not the last.
double ExtendedHorizontalLayout::gapAfter(int index, int count) const {
    if (index == 0 && isSet(_firstGap))
        return _firstGap;
    if (index > 0 && index == count - 2 && isSet(_lastGap))
        return _lastGap;
    return _gap;
}

double ExtendedHorizontalLayout::totalGaps(int count) const {
    double total = 0;
    for (int index = 0; index + 1 < count; ++index)
        total += gapAfter(index, count);
    return total;
}

namespace {

/// The least and the most width that an item allows; anything but a control allows any.
std::pair<double, double> widthLimits(const DisplayObject& item) {
    if (const auto* control = dynamic_cast<const kit::Control*>(&item))
        return {control->minWidth(), control->maxWidth()};
    return {0, Infinity};
}

} // namespace

void ExtendedHorizontalLayout::giveWidths(std::span<DisplayObject* const> items, const kit::SizeBounds& bounds) {
    const int count = static_cast<int>(items.size());
    if (count == 0)
        return;
    const double spacing = padding().left + padding().right + totalGaps(count);
    const auto roomFor = [&](double content) {
        // A fixed width wins over everything; otherwise the content's width is held within the
        // bounds. The minimum must not exceed the maximum, as std::clamp requires.
        return valueOr(bounds.fixed.width(), std::clamp(content, bounds.minimum.width(), bounds.maximum.width()));
    };
    if (_distributeWidths) {
        double widest = 0;
        for (DisplayObject* item : items)
            widest = std::max(widest, kit::measure(item).width());
        // Widths 40 and 60 with 20 of spacing ask for 20 + 2 * 60 = 140, so each item gets 60; a
        // fixed width of 200 gives each (200 - 20) / 2 = 90. Percent widths play no part in this
        // branch.
        const double each = std::max(0.0, (roomFor(spacing + widest * count) - spacing) / count);
        for (DisplayObject* item : items)
            item->setWidth(each);
        return;
    }

    // The items that ask for a share, and what the others take.
    std::vector<std::pair<DisplayObject*, double>> sharing;
    double taken = 0, leastShared = 0;
    for (DisplayObject* item : items) {
        const double percent = layoutData(*item).percentWidth;
        if (isSet(percent)) {
            sharing.emplace_back(item, std::max(0.0, percent));
            leastShared += widthLimits(*item).first;
        } else {
            taken += kit::measure(item).width();
        }
    }
    if (sharing.empty())
        return;
    // The room asked for counts the least widths of the sharing items, so a row without a fixed
    // width reserves space for them even if the others fill the rest.
    double free = std::max(0.0, roomFor(spacing + taken + leastShared) - spacing - taken);
    // Shares of more than the whole are scaled to the whole. An item held at its least or most width takes that much,
    // and the others share again what is left.
    while (!sharing.empty()) {
        double percents = 0;
        for (const auto& [item, percent] : sharing)
            percents += percent;
        // The divisor is at least 100, so small shares leave space empty: with 200 free, two items
        // of 25 percent get 50 each. Shares of 150 and 50 percent add up to 200, so a percent is
        // worth 1 and they get 150 and 50.
        const double pixelsPerPercent = free / std::max(percents, 100.0);
        bool held = false;
        for (auto entry = sharing.begin(); entry != sharing.end();) {
            const auto [least, most] = widthLimits(*entry->first);
            const double wanted = entry->second * pixelsPerPercent;
            if (wanted < least || wanted > most) {
                // Raising the upper limit to the lower keeps the clamp valid when an item's least
                // width exceeds its most; the least width then wins.
                const double width = std::clamp(wanted, least, std::max(least, most));
                entry->first->setWidth(width);
                free = std::max(0.0, free - width);
                entry = sharing.erase(entry);
                held = true;
            } else {
                ++entry;
            }
        }
        // A held item has changed what is free, so the rest are set only in a pass that holds
        // nobody. Each repeat has removed at least one item, which ends the loop.
        if (held)
            continue;
        for (const auto& [item, percent] : sharing)
            item->setWidth(percent * pixelsPerPercent);
        break;
    }
}

QSizeF ExtendedHorizontalLayout::layOut(std::span<DisplayObject* const> items, const kit::SizeBounds& bounds) {
    // Widths come first because the sizes measured below depend on them.
    giveWidths(items, bounds);
    _heights.clear();
    for (DisplayObject* item : items) {
        HeightShare share{layoutData(*item).percentHeight};
        if (const auto* control = dynamic_cast<const kit::Control*>(item))
            share = {share.percent, control->minHeight(), control->maxHeight()};
        // One entry per item, in the order of the items: arrange() looks the shares up by index.
        _heights.push_back(share);
    }
    std::vector<QSizeF> sizes;
    for (DisplayObject* item : items)
        sizes.push_back(measureItem(*item, bounds));
    const Arrangement arrangement = arrange(sizes, bounds);
    for (std::size_t index = 0; index < items.size(); ++index) {
        const QRectF& place = arrangement.places[index];
        placeItem(*items[index], place);
        // The height found from the percent is written to the item here. Under Justify the percent
        // is not used, so there is nothing to write.
        if (isSet(_heights[index].percent) && verticalAlign() != VAlign::Justify)
            items[index]->setHeight(place.height());
    }
    // A list's passes of sizes alone know no items.
    _heights.clear();
    return arrangement.contentSize;
}

FlowLayout::Arrangement ExtendedHorizontalLayout::arrange(std::span<const QSizeF> sizes,
                                                          const kit::SizeBounds& bounds) {
    const int count = static_cast<int>(sizes.size());
    const auto gapAfter = [&](int index) { return this->gapAfter(index, count); };
    const Row row = lineUp(sizes, padding(), _gap, gapAfter);
    const QSizeF view = bounds.resolve({row.width, row.height});
    const auto snap = [this](double value) { return _snapToPixels ? roundHalfUp(value) : value; };
    // The offset and each x are rounded separately, so their sum stays whole: an offset of 10.5
    // becomes 11, an x of 65.4 becomes 65, and the item stands at 76.
    const double offset = snap(horizontalOffset(horizontalAlign(), view.width() - row.width));
    const double room = view.height() - padding().top - padding().bottom;

    Arrangement arrangement{{}, {row.width, verticalAlign() == VAlign::Justify ? view.height() : row.height}};
    for (int index = 0; index < count; ++index) {
        QSizeF size = sizes[index];
        if (verticalAlign() == VAlign::Justify) {
            size.setHeight(room);
        } else if (index < static_cast<int>(_heights.size()) && isSet(_heights[index].percent)) {
            const HeightShare& share = _heights[index];
            // Percents outside 0 to 100 are cut to that range, and paddings larger than the view
            // count as no room. Half of a room of 200 is 100, but an item with a least height of
            // 120 gets 120.
            const double height = std::clamp(share.percent, 0.0, 100.0) * std::max(0.0, room) / 100;
            size.setHeight(std::clamp(height, share.minimum, std::max(share.minimum, share.maximum)));
        }
        const double y = verticalPlace(verticalAlign(), padding().top, room, size.height());
        arrangement.places.emplace_back(QPointF(snap(row.xs[index]) + offset, snap(y)), size);
    }
    // Passes over sizes alone record their result too, so layoutResult() tells of the latest
    // arrange() call, whoever made it.
    _result = Result{arrangement.contentSize, view};
    return arrangement;
}

// Both values stay in force for later gliding passes until another call replaces them; the layout
// does not clear them itself.
void SmoothHorizontalLayout::insertItemOrgPosition(Ref<Object> data, std::optional<QPointF> dropPoint) {
    _draggedData = std::move(data);
    _dropPoint = dropPoint;
}

std::optional<Direction> SmoothHorizontalLayout::justifiedDirection() const {
    return verticalAlign() == VAlign::Justify ? std::optional(Direction::Vertical) : std::nullopt;
}

FlowLayout::Arrangement SmoothHorizontalLayout::arrange(std::span<const QSizeF> sizes, const kit::SizeBounds& bounds) {
    // One gap serves every place, so the gap that lineUp() takes off at the end is exactly the one
    // it added after the last item.
    const Row row = lineUp(sizes, padding(), _gap, [this](int) { return _gap; });
    const QSizeF view = bounds.resolve({row.width, row.height});
    const double offset = horizontalOffset(horizontalAlign(), view.width() - row.width);
    const double room = view.height() - padding().top - padding().bottom;
    Arrangement arrangement{{}, {row.width, verticalAlign() == VAlign::Justify ? view.height() : row.height}};
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        QSizeF size = sizes[index];
        if (verticalAlign() == VAlign::Justify)
            size.setHeight(room);
        arrangement.places.emplace_back(
            QPointF(row.xs[index] + offset, verticalPlace(verticalAlign(), padding().top, room, size.height())), size);
    }
    return arrangement;
}

void SmoothHorizontalLayout::placeItem(DisplayObject& item, const QRectF& place) {
    if (!_tweenAnimations) {
        FlowLayout::placeItem(item, place);
        return;
    }
    // Only the position glides; a justified height is set at once.
    if (justifiedDirection() == Direction::Vertical)
        item.setHeight(place.height());
    const auto* row = dynamic_cast<const kit::ListRow*>(&item);
    // The dropped item is recognised by the data its row shows, not by the display object, so
    // items that are not list rows cannot match.
    const bool isDropped = _dropPoint && _draggedData && row && row->data() == _draggedData;
    if (auto* parent = item.parent()) {
        // Each placed item goes to the top, so after the pass the laid-out items are stacked in
        // the order in which they were placed.
        parent->setChildIndex(ref(&item), parent->numChildren() - 1);
        if (isDropped) {
            // The drop point comes in stage coordinates and the item stands in its parent's, hence
            // the conversion. The stored position goes the other way and is where the glide will
            // end, not where it starts.
            item.setPosition(parent->globalToLocal(*_dropPoint));
            newItemPosition = parent->localToGlobal(place.topLeft());
        }
    }
    TweenUtil::moveTo(ref(&item), place.x(), place.y(), GlideSeconds);
}

} // namespace lm::slides
