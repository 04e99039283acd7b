/*
 * Supplies the three comparisons by which the table can be sorted and the list of those that the
 * data file names.
 */
#include "periodic_table/model/sort_order.h"

#include "periodic_table/lang/locale.h"
#include "periodic_table/model/element.h"
#include "platform/runtime/locale_formats.h"

namespace lm::kelvorn {

namespace {

int byAtomic(const Element& a, const Element& b) {
    // Gives −1, 0 or 1: for 8 against 26 it is 0 − 1 = −1.
    return (a.atomic() > b.atomic()) - (a.atomic() < b.atomic());
}

int byName(const Element& a, const Element& b) {
    return Locale::collator().compare(a.name(), b.name());
}

/// Records without a category come last.
int byCategory(const Element& a, const Element& b) {
    // If only `a` lacks a category the result is 1 − 0 = 1, which puts it after `b`; if both do,
    // they tie.
    if (!a.category() || !b.category())
        return !a.category() - !b.category();
    const int order = Locale::collator().compare(a.category()->name, b.category()->name);
    return order != 0 ? order : byAtomic(a, b);
}

} // namespace

SortOrderList::SortOrderList()
    : _all{make<SortOrder>(SORTORDERKEY_ATOMIC, &byAtomic), make<SortOrder>(SORTORDERKEY_NAME, &byName),
           make<SortOrder>(SORTORDERKEY_CATEGORY, &byCategory)} {}

// Labels an existing order and lists it once; a repeated key only changes the label, and an
// unknown one is ignored.
void SortOrderList::add(const QString& key, const QString& label) {
    const auto order = getOrder(key);
    if (!order)
        return;
    order->label = label;
    if (!findIn(_items, key))
        _items.push_back(order);
}

} // namespace lm::kelvorn
