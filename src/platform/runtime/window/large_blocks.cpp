// Apart from the rest of the application, and needing nothing but the C library, so that a test can build it into a
// program of its own without the sanitizers, whose allocator would hide what it does.

#include "platform/runtime/window/application.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lm::runtime {

void Application::returnLargeBlocks() {
#if defined(__GLIBC__)
    // A bound set by hand stays where it is, and so does the heap's trim bound with it.
    mallopt(M_MMAP_THRESHOLD, LargeBlock);
#endif
}

} // namespace lm::runtime
