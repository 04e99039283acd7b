#pragma once

#include "periodic_table/model/element.h"

namespace lm::kelvorn {

struct SortOrder;

/// All records of the table in the chosen order, with the category filter and stepping from one to the next.
class ElementList {
public:
    const Elements& list() const { return _list; }
    void add(Ref<Element> element);
    void addLinkElement(int period, int group, const QString& label, Rgb color, const QString& funcName);
    /// Null for a number that no element has.
    Ref<Element> getByAtomic(int atomic) const { return _byAtomic.value(atomic); }

    /// Null before the first sort.
    const Ref<SortOrder>& currentSort() const { return _currentSort; }
    void sort(Ref<SortOrder> order);

    /// Disables every record of another category, the link records too. Null enables all.
    void filter_byCategory(const Ref<Category>& category);
    void removeFilters() { filter_byCategory(nullptr); }

    /// The nearest enabled element, round the ends of the list; null when there is no other.
    Ref<Element> getNextElement(const Ref<Element>& current) const { return neighbour(current, 1); }
    Ref<Element> getPreviousElement(const Ref<Element>& current) const { return neighbour(current, -1); }
    /// −1, 0 or 1 as `a` stands before, at or after `b`.
    int compareOrder(const Ref<Element>& a, const Ref<Element>& b) const;

    /// Disposes every record, with its cube.
    void destroy();

private:
    std::ptrdiff_t indexOf(const Ref<Element>& element) const;
    Ref<Element> neighbour(const Ref<Element>& current, int step) const;

    Elements _list;
    QHash<int, Ref<Element>> _byAtomic;
    Ref<SortOrder> _currentSort;
};

} // namespace lm::kelvorn
