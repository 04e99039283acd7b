#pragma once

#include <QtGlobal>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define LUMETRAS_COUNTS_ALLOCATIONS 1
#endif
#endif
#ifndef LUMETRAS_COUNTS_ALLOCATIONS
#include <malloc.h>
#endif

namespace lm::test {

constexpr qsizetype MiB = 1024 * 1024;

/// What the program holds on the heap now: the sanitizers' count in the check build, the C library's elsewhere.
inline qsizetype allocated() {
#ifdef LUMETRAS_COUNTS_ALLOCATIONS
    return qsizetype(__sanitizer_get_current_allocated_bytes());
#else
    const auto info = mallinfo2();
    return qsizetype(info.uordblks + info.hblkhd);
#endif
}

/// The bytes that the heap holds now and the most it has held since `restartHeapPeak`, counted in every thread
/// through the address sanitizer's hooks. Without the sanitizer nothing is counted: `heapCounted` is false and both
/// stay 0, so a test that bounds a peak must skip itself then.
namespace heap {

inline std::atomic<std::int64_t> now{0}, peak{0};

#ifdef LUMETRAS_COUNTS_ALLOCATIONS
inline void onAllocation(const volatile void*, std::size_t size) {
    const auto held = now.fetch_add(std::int64_t(size), std::memory_order_relaxed) + std::int64_t(size);
    for (auto most = peak.load(std::memory_order_relaxed);
         held > most && !peak.compare_exchange_weak(most, held, std::memory_order_relaxed);) {
    }
}

inline void onRelease(const volatile void* pointer) {
    if (pointer)
        now.fetch_sub(std::int64_t(__sanitizer_get_allocated_size(pointer)), std::memory_order_relaxed);
}

inline const bool hooked = __sanitizer_install_malloc_and_free_hooks(onAllocation, onRelease) != 0;
#else
inline const bool hooked = false;
#endif

} // namespace heap

inline bool heapCounted() {
    return heap::hooked;
}

/// Opens a test that bounds what the heap holds, which only the sanitizer build counts: elsewhere the test says so and
/// skips. The build machines run it in that build, so there a heap left uncounted is a fault, never a quiet pass.
#define LM_REQUIRE_HEAP_COUNTED()                                                                                      \
    do {                                                                                                               \
        if (::lm::test::heapCounted())                                                                                 \
            break;                                                                                                     \
        if (qEnvironmentVariableIsSet("CI"))                                                                           \
            FAIL() << "The heap is not counted in this build, and the build machines run this test where it is";       \
        GTEST_SKIP() << "The heap is counted in the sanitizer build only (under CI this fails)";                       \
    } while (false)

/// Starts a new peak at what the heap holds now, and answers that.
inline std::int64_t restartHeapPeak() {
    const std::int64_t held = heap::now.load();
    heap::peak.store(held);
    return held;
}

inline std::int64_t heapPeak() {
    return heap::peak.load();
}

/// The most that the heap held while `work` ran beyond what it held before.
inline std::int64_t heapPeakOf(const std::function<void()>& work) {
    const std::int64_t before = restartHeapPeak();
    work();
    return heapPeak() - before;
}

} // namespace lm::test
