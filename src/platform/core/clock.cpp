/*
 * Runs one-shot and repeating timers from a queue ordered by due time, then by id. Starting a
 * timer queues it and asks the installed time source to wake at the earliest due time; the source
 * answers by calling runDue, which runs what is due and asks again. Without a source the time
 * stays at zero.
 */
#include "platform/core/clock.h"

#include "platform/core/errors.h"
#include "platform/core/global.h"

#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

namespace lm {
namespace {

constexpr Millis ShortestDelay = 1ms;

// The two maps must change together: _entries holds the firing order, and _dueTimes supplies the
// other half of the key when only the id is known.
class TimerQueue {
public:
    struct Entry {
        Callback<> callback;
        Millis interval; ///< Zero for a one-shot timer.
    };
    using Key = std::pair<Millis, std::uint64_t>;

    void add(Key key, Entry entry) {
        _dueTimes[key.second] = key.first;
        _entries.emplace(key, std::move(entry));
    }

    // Removed entries are handed back, so that whatever they captured dies after the queue is consistent again.
    Entry take(std::uint64_t id) {
        const auto due = _dueTimes.extract(id);
        return due ? std::move(_entries.extract({due.mapped(), id}).mapped()) : Entry{};
    }

    bool contains(std::uint64_t id) const { return _dueTimes.contains(id); }
    const std::map<Key, Entry>& entries() const { return _entries; }

private:
    std::map<Key, Entry> _entries;
    std::unordered_map<std::uint64_t, Millis> _dueTimes;
};

Global<TimerQueue> queue;
TimeSource* source = nullptr;
std::uint64_t lastId = 0; // Never reset: a stale handle must not name a newer timer.

void requestWakeUp() {
    if (source && !queue->entries().empty())
        source->wakeAt(Clock::nextDue());
}

} // namespace

void Timer::cancel() {
    // Ids start at 1, so zero can stand for a handle without a timer.
    if (_id)
        queue->take(std::exchange(_id, 0));
}

bool Timer::isPending() const {
    return queue->contains(_id);
}

// Sources nest: each puts back the one it replaced, so they must be destroyed in reverse order of
// construction.
TimeSource::TimeSource() : _previous(std::exchange(source, this)) {}

TimeSource::~TimeSource() {
    source = _previous;
}

Millis Clock::now() {
    return source ? source->now() : 0ms;
}

QDateTime Clock::date() {
    return source ? source->date() : QDateTime::currentDateTime();
}

Timer Clock::after(Millis delay, Callback<> callback) {
    return start(delay, false, std::move(callback));
}

Timer Clock::every(Millis interval, Callback<> callback) {
    return start(interval, true, std::move(callback));
}

Timer Clock::start(Millis delay, bool repeats, Callback<> callback) {
    if (!callback.isLive())
        return {};
    if (const auto lifeline = callback.owner()._lifeline)
        lifeline->hasTimers = true;
    delay = delay > ShortestDelay ? delay : ShortestDelay;
    queue->add({now() + delay, ++lastId}, {std::move(callback), repeats ? delay : 0ms});
    requestWakeUp();
    return Timer(lastId);
}

void Clock::cancelAll(const Owner& owner) {
    // Ids are gathered first because take changes the map that this loop walks.
    std::vector<std::uint64_t> ids;
    for (const auto& [key, entry] : queue->entries())
        if (entry.callback.owner() == owner)
            ids.push_back(key.second);
    for (const auto id : ids)
        queue->take(id);
}

std::size_t Clock::pendingTimerCount() {
    return queue->entries().size();
}

Millis Clock::nextDue() {
    const auto& entries = queue->entries();
    return entries.empty() ? Millis(std::numeric_limits<double>::infinity()) : entries.begin()->first.first;
}

void Clock::runDue() {
    // Read once: callbacks start timers at least 1 ms after this time, so the loop cannot chase
    // new ones forever.
    const Millis time = now();
    while (nextDue() <= time) {
        const auto [due, id] = queue->entries().begin()->first;
        const auto entry = queue->take(id);
        // A repeating timer is queued again before its call and under the same id, so its callback
        // can cancel it. With a 100 ms interval due at 200, running at 250 gives 300, while
        // running at 450 gives 550.
        if (entry.interval > 0ms)
            queue->add({due + entry.interval > time ? due + entry.interval : time + entry.interval, id}, entry);
        guarded(entry.callback);
    }
    requestWakeUp();
}

} // namespace lm
