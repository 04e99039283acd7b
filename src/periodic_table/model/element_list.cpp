/*
 * Keeps the records in one ordered list, which sorting rearranges and stepping walks, beside an
 * index by atomic number. Filtering removes nothing: it only disables records, and stepping then
 * skips them.
 */
#include "periodic_table/model/element_list.h"

#include "periodic_table/model/sort_order.h"

namespace lm::kelvorn {

void ElementList::add(Ref<Element> element) {
    // Link records have number 0 and stay out of the index, where they would replace one another.
    if (element->atomic() != 0)
        _byAtomic[element->atomic()] = element;
    _list.push_back(std::move(element));
}

void ElementList::addLinkElement(int period, int group, const QString& label, Rgb color, const QString& funcName) {
    ElementData data;
    data.period = period;
    data.group = group;
    data.symbol = label;
    add(make<Element>(std::move(data), color, funcName));
}

void ElementList::sort(Ref<SortOrder> order) {
    // The order's three-way result becomes "less than" here; records that compare equal keep their
    // previous sequence.
    std::ranges::stable_sort(_list, [&](const auto& a, const auto& b) { return order->method(*a, *b) < 0; });
    _currentSort = std::move(order);
}

void ElementList::filter_byCategory(const Ref<Category>& category) {
    for (const auto& element : _list)
        element->setIsEnabled(!category || element->category() == category);
}

std::ptrdiff_t ElementList::indexOf(const Ref<Element>& element) const {
    return std::ranges::find(_list, element) - _list.begin();
}

Ref<Element> ElementList::neighbour(const Ref<Element>& current, int step) const {
    const std::ptrdiff_t count = std::ssize(_list);
    const std::ptrdiff_t start = indexOf(current);
    for (std::ptrdiff_t distance = 1; distance < count; ++distance) {
        // Adding `count` keeps the index from going negative: in a list of 5, one step back from 0
        // gives (0 − 1 + 5) % 5 = 4. The distance stops short of a full round, so `current` itself
        // is not returned.
        if (const auto& candidate = _list[(start + step * distance + count) % count]; candidate->isListed())
            return candidate;
    }
    return nullptr;
}

int ElementList::compareOrder(const Ref<Element>& a, const Ref<Element>& b) const {
    if (a == b)
        return 0;
    return indexOf(a) > indexOf(b) ? 1 : -1;
}

void ElementList::destroy() {
    _byAtomic.clear();
    // The list is emptied before the first record is disposed, so nothing reached from a disposal
    // finds half-disposed records in it.
    for (const auto& element : std::exchange(_list, {}))
        element->dispose();
}

} // namespace lm::kelvorn
