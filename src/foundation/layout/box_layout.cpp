/*
 * Lays out items in a row or column, each wrapped in a `LayoutItem` that holds its size rules.
 * `layout` first settles the sizes on both axes, then the extents, and leaves the placing to
 * `doLayout`. `placeAlong` does that work for one direction and lays out nested layouts on the
 * way. Adding or removing an item does not lay out again by itself.
 */
#include "foundation/layout/box_layout.h"

#include "platform/core/property_table.h"

#include <algorithm>

namespace lm {

void LayoutBase::addItem(const Ref<Object>& item, LayoutSize width, LayoutSize height) {
    addItemAt(item, static_cast<int>(_items.size()), width, height);
}

// An item that is already a `LayoutItem` goes in as it is, and `width` and `height` are then
// ignored. The index is clamped: in a list of three, -1 inserts at the front and 9 at the end.
void LayoutBase::addItemAt(const Ref<Object>& item, int index, LayoutSize width, LayoutSize height) {
    auto entry = as<LayoutItem>(item);
    if (!entry)
        entry = make<LayoutItem>(item, width, height);
    entry->setSnapToPixels(_snapToPixels);
    _items.insert(_items.begin() + std::clamp<std::ptrdiff_t>(index, 0, std::ssize(_items)), std::move(entry));
}

void LayoutBase::removeItem(const Ref<Object>& item) {
    // The caller may pass either the wrapper or the object inside it; the first match goes.
    const auto found =
        std::ranges::find_if(_items, [&](const auto& entry) { return entry == item || entry->target() == item; });
    if (found != _items.end())
        _items.erase(found);
}

Ref<Object> LayoutBase::removeItemAt(int index) {
    auto target = getItemAt(index);
    if (target)
        _items.erase(_items.begin() + index);
    return target;
}

Ref<Object> LayoutBase::getItemAt(int index) const {
    return index >= 0 && index < std::ssize(_items) ? _items[index]->target() : nullptr;
}

void LayoutBase::layout() {
    if (_items.empty())
        return;
    // An axis with a set size shares it out among the percentage items; one without takes the size
    // of its content. That size is stored, so the next call finds it set unless something clears
    // it first.
    for (const auto axis : {Qt::Horizontal, Qt::Vertical}) {
        if (isSet(along(axis).size))
            sizeFlexibleItems(axis);
        else
            along(axis).size = axis == Qt::Horizontal ? getContentWidth() : getContentHeight();
    }
    // A separate pass, because the largest item is known only after the percentage items have
    // their sizes. An axis whose size is unset or 0 extends as far as that item.
    for (const auto axis : {Qt::Horizontal, Qt::Vertical}) {
        const double size = valueOr(along(axis).size, 0);
        along(axis).extent = size != 0 ? size : largestSize(axis);
    }
    doLayout();
}

// Percentages apply to what gaps, paddings and fixed items leave. From 400 with 40 of gaps and
// paddings and 60 of fixed items, 300 is free: a single 50 % item gets 150, while items of 50 %
// and 100 % are scaled to a third and two thirds, so 100 and 200.
void LayoutBase::sizeFlexibleItems(Qt::Orientation axis) {
    std::vector<Ref<LayoutItem>> flexible;
    double totalPercent = 0;
    double free = along(axis).size - gapsAndPaddings(axis);
    for (const auto& item : _items) {
        if (isSet(item->rule(axis).percent)) {
            flexible.push_back(item);
            totalPercent += item->rule(axis).percent;
        } else {
            free -= item->size(axis);
        }
    }
    for (const auto& item : flexible) {
        LayoutItem::SizeRule& rule = item->rule(axis);
        const bool isShared = flexible.size() > 1 && totalPercent != 0;
        rule.normalizedPercent = isShared ? rule.percent / totalPercent * 100 : rule.percent;
        // With nothing free, or with a fixed item whose size is unset, the percentage items keep
        // the sizes they had.
        if (valueOr(free, 0) == 0)
            continue;
        // fmax and fmin pass over a limit that is not set.
        const double size = std::max(rule.normalizedPercent / 100 * free, 0.0);
        // The maximum is applied last, so it wins over a larger minimum.
        item->setSize(axis, std::fmin(std::fmax(size, rule.minimum), rule.maximum));
    }
}

// Centring gives whole pixels: a room of 25 yields 12. If the content is too large the room is
// negative, and centred or end-aligned content starts before the origin.
double LayoutBase::Axis::offsetIn(double room) const {
    if (align == Align::CENTER || align == Align::MIDDLE)
        return std::floor(toInt(room) / 2.0);
    return align == endAlign ? room : 0;
}

void LayoutBase::placeAlong(Qt::Orientation direction) {
    const Qt::Orientation across = direction == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
    const Axis& main = along(direction);
    const Axis& cross = along(across);
    // With origin 10, start padding 5, size 300 and centred content of 200, the first item is
    // placed at 65.
    double cursor =
        main.origin + main.startPadding + roundToInt(main.offsetIn(main.size - contentSize(direction, direction)));
    // Goes through a copy, so the loop stays valid if placing an item changes the list.
    for (const auto& item : std::vector(_items)) {
        item->setPosition(direction, cursor);
        item->setPosition(across, cross.origin + cross.offsetIn(cross.extent - item->size(across)));
        LayoutBase* nested = item->nestedLayout();
        // The nested layout runs after its position is set and before its extent is read, since
        // that run works the extent out.
        if (nested)
            nested->layout();
        const double advance = nested ? nested->along(direction).extent : item->size(direction);
        // Reads the position back from the item, so that any adjustment made there carries on to
        // the next one.
        cursor = item->position(direction) + valueOr(advance, 0) + _gap;
    }
}

// Along the direction everything adds up: items of 50 and 30, a gap of 5 and paddings of 10 and 10
// make 105. Across it, the larger of the two paddings together and the largest item counts.
double LayoutBase::contentSize(Qt::Orientation axis, Qt::Orientation direction) const {
    if (axis != direction)
        return std::max(along(axis).startPadding + along(axis).endPadding, largestSize(axis));
    double size = gapsAndPaddings(axis);
    for (const auto& item : _items)
        size += valueOr(item->size(axis), 0);
    return size;
}

double LayoutBase::gapsAndPaddings(Qt::Orientation axis) const {
    // The test for an empty list keeps the unsigned `size() - 1` from wrapping round to a huge
    // number.
    const double gaps = _items.empty() ? 0 : _gap * static_cast<double>(_items.size() - 1);
    return gaps + along(axis).startPadding + along(axis).endPadding;
}

double LayoutBase::largestSize(Qt::Orientation axis) const {
    double largest = 0;
    // `fmax` passes over items whose size is unset; if all are, the result is 0.
    for (const auto& item : _items)
        largest = std::fmax(largest, item->size(axis));
    return largest;
}

void LayoutBase::setSnapToPixels(bool snap) {
    // Remembered as well as passed on, because `addItemAt` gives it to items that join later.
    _snapToPixels = snap;
    for (const auto& item : _items)
        item->setSnapToPixels(snap);
}

void LayoutBase::setVisible(bool visible) {
    _visible = visible;
    for (const auto& item : std::vector(_items))
        item->setVisible(visible);
}

const PropertyTable& LayoutBase::properties() const {
    // Built at the first call and then shared by all layouts; it adds the entries below to those
    // of `Object`.
    static const PropertyTable table{Object::properties(),
                                     {property("x", &LayoutBase::x, &LayoutBase::setX),
                                      property("y", &LayoutBase::y, &LayoutBase::setY),
                                      property("width", &LayoutBase::width, &LayoutBase::setWidth),
                                      property("height", &LayoutBase::height, &LayoutBase::setHeight),
                                      property("visible", &LayoutBase::visible, &LayoutBase::setVisible)}};
    return table;
}

void LayoutBase::onDispose() {
    // The list is emptied before the items are destroyed, so one that calls back into this layout
    // finds no half-destroyed neighbours.
    for (const auto& item : std::exchange(_items, {}))
        item->destroy();
    Object::onDispose();
}

} // namespace lm
