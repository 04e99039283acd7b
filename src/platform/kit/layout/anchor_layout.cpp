/*
 * Positions items by their ties to the group and to each other, one axis at a time. Each pass adds
 * up the length that the ties demand, has the bounds turn it into the group's length, and then
 * places the items recursively, a sibling before whatever hangs on it. Placing writes positions,
 * and sizes too where both edges are tied, so the vertical pass has to start after the horizontal
 * one has finished.
 */
#include "platform/kit/layout/anchor_layout.h"

#include "platform/core/errors.h"

namespace lm::kit {
namespace {

using Anchor = AnchorData::Anchor;
using AnchorField = Anchor AnchorData::*;

/// Places the items along one axis, each after the siblings that it is tied to.
class AxisPass {
public:
    AxisPass(Direction direction, std::span<DisplayObject* const> items) : _axis{direction}, _items(items) {}

    /// The least length of the group that holds every item at its own size.
    double neededLength() const {
        double needed = 0;
        for (DisplayObject* item : _items) {
            // A tied item is counted from its ties, because its present position may stem from an
            // earlier layout. An item 30 wide, tied 8 to the right of a sibling that is 50 wide
            // and 10 from the group's edge, needs 8 + 50 + 10 + 30 = 98.
            const double before = isTied(*item) ? reach(*item, startField(), 0) : _axis.along(item->position());
            needed = std::max(needed, before + lengthOf(*item) + reach(*item, endField(), 0));
        }
        return needed;
    }

    void placeAll(double length) {
        _length = length;
        for (DisplayObject* item : _items)
            place(*item);
    }

private:
    AnchorField startField() const { return _axis.isHorizontal() ? &AnchorData::left : &AnchorData::top; }
    AnchorField endField() const { return _axis.isHorizontal() ? &AnchorData::right : &AnchorData::bottom; }
    AnchorField centreField() const {
        return _axis.isHorizontal() ? &AnchorData::horizontalCenter : &AnchorData::verticalCenter;
    }
    double lengthOf(DisplayObject& item) const { return _axis.along(measure(&item)); }

    static Anchor ownAnchor(const DisplayObject& item, AnchorField field) {
        const auto* control = dynamic_cast<const Control*>(&item);
        return control && control->anchors() ? control->anchors()->*field : Anchor();
    }

    /// The item's anchor, with siblings that are left out of the layout skipped.
    Anchor anchor(const DisplayObject& item, AnchorField field) const {
        Anchor anchor = ownAnchor(item, field);
        // Each step swaps a skipped sibling for the one it is tied to on the same side, until one
        // in the layout or the group itself is left. The item keeps its own distance and the
        // skipped one's is dropped: if C is 8 from B, B is 20 from A and B is left out, C stands 8
        // from A.
        for (int depth = 0; anchor.sibling && std::ranges::find(_items, anchor.sibling.get()) == _items.end();
             ++depth) {
            checkDepth(depth);
            anchor.sibling = ownAnchor(*anchor.sibling, field).sibling;
        }
        return anchor;
    }

    bool isTied(const DisplayObject& item) const {
        return std::ranges::any_of(std::array{startField(), endField(), centreField()},
                                   [&](AnchorField field) { return isSet(ownAnchor(item, field).distance); });
    }

    /// From one of the item's edges to the group's, along the chain of ties.
    double reach(const DisplayObject& item, AnchorField field, int depth) const {
        checkDepth(depth);
        const Anchor tie = anchor(item, field);
        // An unset distance ends the chain and counts as 0; a tie without a sibling ends it at the
        // group's edge.
        if (!isSet(tie.distance) || !tie.sibling)
            return valueOr(tie.distance, 0);
        return tie.distance + lengthOf(*tie.sibling) + reach(*tie.sibling, field, depth + 1);
    }

    /// Where the point that an anchor counts from lies: at `share` of the sibling, or at `groupShare` of the group.
    double base(const Anchor& anchor, double share, double groupShare, int depth) {
        if (!anchor.sibling)
            return _length * groupShare;
        // The sibling must have its final position and size before they are read. The call returns
        // at once if it is already placed or has no ties on this axis.
        place(*anchor.sibling, depth + 1);
        return _axis.along(anchor.sibling->position()) + lengthOf(*anchor.sibling) * share;
    }

    void place(DisplayObject& item, int depth = 0) {
        // An item enters `_placed` only at the end of this method, so items in a circle keep
        // calling each other until this check throws.
        checkDepth(depth);
        if (std::ranges::find(_placed, &item) != _placed.end() || !isTied(item))
            return;
        const Anchor start = anchor(item, startField());
        const Anchor end = anchor(item, endField());
        const Anchor centre = anchor(item, centreField());
        // An unset distance has to stay unset through these sums, since the tests on `from` and
        // `to` below tell by it which edges are tied.
        const double from = start.distance + base(start, 1, 0, depth);
        const double to = base(end, 0, 1, depth) - end.distance;
        const double middle = centre.distance + base(centre, 0.5, 0.5, depth);
        // Tied 10 from both edges of a group 200 long, an item becomes 180 long. This comes before
        // `lengthOf`, which must see the new size.
        if (isSet(from) && isSet(to))
            _axis.isHorizontal() ? item.setWidth(to - from) : item.setHeight(to - from);
        const double length = lengthOf(item);
        // The start edge wins over the end edge, and both over the centre. Only a centred position
        // is rounded: 50 in the middle of 101 gives 25.5, hence 26.
        const double position = valueOr(from, valueOr(to - length, roundHalfUp(middle - length / 2)));
        _axis.isHorizontal() ? item.setX(position) : item.setY(position);
        _placed.push_back(&item);
    }

    static void checkDepth(int depth) {
        // Bounds the recursion: a chain of ties longer than this is reported as a circle, even if
        // it would end.
        constexpr int LongestChain = 256;
        if (depth > LongestChain)
            throw Error("AnchorLayout: the anchors form a circle.");
    }

    Axis _axis;
    std::span<DisplayObject* const> _items;
    // Items that are final on this axis. The other axis needs a pass of its own, or these items
    // would be skipped there.
    std::vector<const DisplayObject*> _placed;
    double _length = 0;
};

} // namespace

QSizeF AnchorLayout::layOut(std::span<DisplayObject* const> items, const SizeBounds& bounds) {
    // Widths go first, because a height may depend on them.
    QSizeF content(0, 0);
    AxisPass across(Direction::Horizontal, items);
    content.setWidth(isSet(bounds.fixed.width()) ? bounds.fixed.width() : across.neededLength());
    across.placeAll(bounds.resolve(content).width());
    AxisPass down(Direction::Vertical, items);
    content.setHeight(isSet(bounds.fixed.height()) ? bounds.fixed.height() : down.neededLength());
    down.placeAll(bounds.resolve(content).height());
    // Items may reach past the length worked out above, for instance beyond a fixed size, and the
    // content then grows to include them.
    return content.expandedTo(extentOf(items));
}

} // namespace lm::kit
