// A program for the test of the large-block bound, built without the sanitizers so that the C library's own allocator
// answers. It makes and lets go of a drawing overlay's canvas (2048 x 1024, four bytes a pixel) four times, with the
// bound set when given "bound", and says by how many bytes the heap stood above its start at most, and at the end.

#include "platform/runtime/window/application.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string_view>

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "bound")
        lm::runtime::Application::returnLargeBlocks();
    const auto heap = [] { return mallinfo2().arena; };
    const std::size_t before = heap();
    std::size_t most = 0;
    for (int opening = 0; opening < 4; ++opening) {
        constexpr std::size_t bytes = std::size_t{2048} * 1024 * 4;
        auto* canvas = static_cast<unsigned char*>(std::malloc(bytes));
        if (!canvas)
            return 1;
        std::memset(canvas, 0xff, bytes);
        // Read back, so that the compiler keeps the canvas and its pages are touched.
        if (canvas[bytes - 1] != 0xff)
            return 1;
        std::free(canvas);
        most = std::max(most, heap() - before);
    }
    std::printf("%zu %zu\n", most, heap() - before);
    return 0;
}
