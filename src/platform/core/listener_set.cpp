/*
 * Keeps callbacks in a hash map under ever-rising handles; calling the set works through a sorted
 * snapshot of the handles, not through the map itself.
 */
#include "platform/core/listener_set.h"

#include <algorithm>
#include <vector>

namespace lm {

ListenerSet::Handle ListenerSet::add(Callback<> callback) {
    const Handle handle = _next++;
    _entries.emplace(handle, std::move(callback));
    return handle;
}

void ListenerSet::remove(Handle handle) {
    _entries.erase(handle);
}

void ListenerSet::callAll() {
    std::vector<Handle> order;
    order.reserve(_entries.size());
    for (const auto& [handle, callback] : _entries)
        order.push_back(handle);
    // Handles rise with each add, so sorting them restores the order that the hash map loses.
    std::ranges::sort(order);
    for (const Handle handle : order) {
        const auto found = _entries.find(handle);
        if (found == _entries.end())
            continue;
        // A copy, since the call may remove the entry.
        const Callback<> callback = found->second;
        callback();
    }
}

} // namespace lm
