// Apart from the rest of the application, and needing nothing but the C library, so that a test can build it into a
// program of its own without the sanitizers, whose allocator would hide what it does.

#include "platform/runtime/window/application.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lm::runtime {

void Application::returnFreedMemory() {
#if defined(__GLIBC__)
    // Also the whole pages of free blocks between blocks in use, not only the heap's free end.
    malloc_trim(0);
#endif
}

} // namespace lm::runtime
