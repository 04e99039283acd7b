#pragma once

#include <QtGlobal>

#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace lm::test {

constexpr qsizetype MiB = 1024 * 1024;

/// What the program holds on the heap now: the sanitizers' count in the check build, the C library's elsewhere.
inline qsizetype allocated() {
#if __has_feature(address_sanitizer)
    return qsizetype(__sanitizer_get_current_allocated_bytes());
#else
    const auto info = mallinfo2();
    return qsizetype(info.uordblks + info.hblkhd);
#endif
}

} // namespace lm::test
