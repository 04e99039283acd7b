/*
 * Holds values in one shared hash beside a repeating timer that clears out expired entries.
 * Storing a value starts the timer if none is pending, and the sweep that empties the hash cancels
 * it, so an empty cache has no lasting ticks.
 */
#include "webapi/cache/mem_cache.h"

#include "platform/core/global.h"

namespace lm {
namespace {

struct CachedObject {
    Value object;
    Millis expirationTime;
};

struct State {
    QHash<QString, CachedObject> cache;
    Timer sweeper;
};

Global<State> state;

void sweep() {
    state->cache.removeIf([](const auto& entry) { return entry.value().expirationTime <= Clock::now(); });
    if (state->cache.isEmpty())
        state->sweeper.cancel();
}

} // namespace

bool MemCache::hasObject(const QString& key) {
    return state->cache.contains(key);
}

void MemCache::store(const QString& key, Value value, int minutes) {
    // With 0 minutes the entry is due at once, yet restore, which does not look at the time, still
    // returns it until a sweep comes.
    state->cache[key] = {std::move(value), Clock::now() + std::chrono::minutes(minutes)};
    if (!state->sweeper.isPending())
        state->sweeper = Clock::every(60s, sweep);
}

Value MemCache::restore(const QString& key) {
    return state->cache.value(key).object;
}

void MemCache::remove(const QString& key) {
    state->cache.remove(key);
}

} // namespace lm
