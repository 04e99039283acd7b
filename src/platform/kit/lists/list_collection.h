#pragma once

#include "platform/core/event_dispatcher.h"

#include <ranges>

namespace lm::kit {

/// What a list, picker or tab bar shows: any object, told from the others by identity.
using Item = Ref<Object>;

/// An ordered sequence of items that tells its views what changed. An index outside it gives null or does nothing.
class ListCollection : public EventDispatcher {
public:
    struct Change {
        enum class Kind { Reset, Added, Removed, Updated };
        Kind kind;
        /// -1 when all items are meant.
        int index = -1;
    };
    static constexpr EventType<Change> CHANGE{"change"};

    ListCollection() = default;
    /// `make<ListCollection>(modules)`, from any range of references.
    template <std::ranges::range Items>
    explicit ListCollection(const Items& items) : _items(std::ranges::begin(items), std::ranges::end(items)) {}

    int length() const { return static_cast<int>(_items.size()); }
    const std::vector<Item>& items() const { return _items; }
    /// Null also when the item is not a `T`.
    template <class T = Object>
    Ref<T> itemAt(int index) const {
        return holds(index) ? as<T>(_items[index]) : nullptr;
    }
    /// -1 when it is not there.
    int indexOf(const Item& item) const;

    void addItem(const Item& item) { addItemAt(item, length()); }
    /// The index is kept within 0 … length.
    void addItemAt(const Item& item, int index);
    void removeItem(const Item& item) { removeItemAt(indexOf(item)); }
    void removeItemAt(int index);
    /// Announces that items were edited in place.
    void updateItemAt(int index);
    void updateAll();

private:
    bool holds(int index) const { return index >= 0 && index < length(); }

    std::vector<Item> _items;
};

/// Where the item at `index` stands after a change; -1 when it is gone.
int indexAfter(const ListCollection::Change& change, int index);

/// Puts `next` in the place of the collection `current` that `owner` shows, moving the owner's listening from the one
/// to the other: `onChange` hears the new one's changes. False, and nothing changes, when it is the same collection.
template <class O, class F>
bool replaceCollection(Ref<ListCollection>& current, Ref<ListCollection> next, const O& owner, F onChange) {
    if (next == current)
        return false;
    if (current)
        current->offAll(owner);
    current = std::move(next);
    if (current)
        current->on(ListCollection::CHANGE, owner, std::move(onChange));
    return true;
}

} // namespace lm::kit
