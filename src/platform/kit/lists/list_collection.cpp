/*
 * Edits the item vector first and dispatches CHANGE afterwards, so a listener already sees the new
 * contents and can carry an index it holds across the edit with `indexAfter`.
 */
#include "platform/kit/lists/list_collection.h"

#include <algorithm>

namespace lm::kit {

using Kind = ListCollection::Change::Kind;

int ListCollection::indexOf(const Item& item) const {
    const auto found = std::ranges::find(_items, item);
    // A null item gives -1 even when a null is stored, so removing null removes nothing.
    return item && found != _items.end() ? static_cast<int>(found - _items.begin()) : -1;
}

void ListCollection::addItemAt(const Item& item, int index) {
    index = std::clamp(index, 0, length());
    _items.insert(_items.begin() + index, item);
    dispatch(CHANGE, {Kind::Added, index});
}

void ListCollection::removeItemAt(int index) {
    if (!holds(index))
        return;
    _items.erase(_items.begin() + index);
    dispatch(CHANGE, {Kind::Removed, index});
}

void ListCollection::updateItemAt(int index) {
    if (holds(index))
        dispatch(CHANGE, {Kind::Updated, index});
}

void ListCollection::updateAll() {
    dispatch(CHANGE, {Kind::Updated});
}

int indexAfter(const ListCollection::Change& change, int index) {
    switch (change.kind) {
    case Kind::Reset: return -1;
    case Kind::Added: return index >= change.index ? index + 1 : index;
    // With a removal at 2, index 2 becomes -1, 3 becomes 2 and 1 stays.
    case Kind::Removed: return index == change.index ? -1 : index > change.index ? index - 1 : index;
    case Kind::Updated: break;
    }
    return index;
}

} // namespace lm::kit
