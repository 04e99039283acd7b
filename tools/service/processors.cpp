#include "processors.h"

#include <algorithm>
#include <sched.h>
#include <thread>
#include <time.h>

namespace lm::service {

Processors::Processors(int most) : _most(std::max(most, 1)), _count(_most) {}

int Processors::allowed() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return int(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(1, CPU_COUNT(&set));
}

std::chrono::nanoseconds Processors::threadTime() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

Processors& Processors::shared() {
    static Processors processors(allowed() - 1);
    return processors;
}

void Processors::tell(std::chrono::nanoseconds used, std::chrono::nanoseconds took, bool othersWaited) {
    const std::scoped_lock lock(_mutex);
    _used += used;
    _took += took;
    _othersWaited = _othersWaited || othersWaited;
    if (++_told < _count)
        return;
    const double share = _took.count() > 0 ? double(_used.count()) / double(_took.count()) : 1.0;
    const int count = _count;
    // To as many as would each have had just too little of what they had between them: a step at a time, since other
    // work on the machine may take its processors for a moment only, and fewer would then leave them idle.
    if (share < TooLittleShare && count > 1)
        _count = std::max(1, int(count * share / TooLittleShare));
    else if (share > EnoughShare && _othersWaited && count < _most)
        _count = count + 1;
    _used = _took = {};
    _told = 0;
    _othersWaited = false;
}

} // namespace lm::service
