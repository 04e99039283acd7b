// Loaded into the service ahead of the system's library: a sync of a file among the service's uploads fails as it does
// on a disk that took the bytes in but has no room left to keep them, while every other file syncs as usual.

#include <array>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

extern "C" int fsync(int descriptor) {
    std::array<char, 4096> path{};
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    if (readlink(link.c_str(), path.data(), path.size() - 1) > 0 && std::strstr(path.data(), "/uploads/")) {
        errno = ENOSPC;
        return -1;
    }
    using Sync = int (*)(int);
    static const auto next = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
    return next(descriptor);
}
