// A program for the test of giving freed memory back, built without the sanitizers so that the C library's own
// allocator answers. It makes and lets go of a drawing overlay's canvas (2048 x 1024, four bytes a pixel) four times,
// with a small block taken after each as the rest of a program goes on taking them, and gives the freed memory back
// after each when given "trim"; given "mapped", it makes each canvas as an image of its own mapping instead, as the
// window's captures are made, and trims nothing. It says by how many bytes its resident memory stood above its start at
// most, and at the end.

#include "platform/runtime/mapped_image.h"
#include "platform/runtime/window/application.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace {

long resident() {
    long size = 0, pages = 0;
    if (FILE* status = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(status, "%ld %ld", &size, &pages) != 2)
            pages = 0;
        std::fclose(status);
    }
    return pages * sysconf(_SC_PAGESIZE);
}

} // namespace

int main(int argc, char** argv) {
    const bool trims = argc > 1 && std::string_view(argv[1]) == "trim";
    const bool maps = argc > 1 && std::string_view(argv[1]) == "mapped";
    const long before = resident();
    long most = 0;
    void* kept[4] = {};
    for (int opening = 0; opening < 4; ++opening) {
        constexpr std::size_t bytes = std::size_t{2048} * 1024 * 4;
        QImage mapped = maps ? lm::runtime::MappedImage::make({2048, 1024}) : QImage();
        auto* canvas = maps ? mapped.bits() : static_cast<unsigned char*>(std::malloc(bytes));
        if (!canvas || (maps && std::size_t(mapped.sizeInBytes()) != bytes))
            return 1;
        std::memset(canvas, 0xff, bytes);
        // Read back and handed to the optimiser as used, so that the canvas and its pages are not left out.
        if (canvas[bytes - 1] != 0xff)
            return 1;
        asm volatile("" : : "r"(canvas) : "memory");
        kept[opening] = std::malloc(64);
        if (maps)
            mapped = QImage();
        else
            std::free(canvas);
        if (trims)
            lm::runtime::Application::returnFreedMemory();
        most = std::max(most, resident() - before);
    }
    std::printf("%ld %ld\n", most, resident() - before);
    for (void* block : kept)
        std::free(block);
    return 0;
}
