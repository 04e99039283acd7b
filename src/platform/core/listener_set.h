#pragma once

#include "platform/core/callback.h"

#include <cstdint>
#include <unordered_map>

namespace lm {

/// Callbacks that come and go by the thousand: adding and removing one costs the same however many there are, also
/// while they are being called. Calls go in order of adding; one removed during a call of the set is skipped if its
/// turn has not come yet, and one added meanwhile waits for the next call.
class ListenerSet {
public:
    using Handle = std::uint64_t;

    /// Never 0, so that 0 can stand for none.
    Handle add(Callback<> callback);
    void remove(Handle handle);
    bool contains(Handle handle) const { return _entries.contains(handle); }
    bool empty() const { return _entries.empty(); }
    std::size_t size() const { return _entries.size(); }

    void callAll();

private:
    std::unordered_map<Handle, Callback<>> _entries;
    Handle _next = 1;
};

} // namespace lm
