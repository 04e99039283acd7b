#pragma once

#include "platform/runtime/files.h"

#include <csignal>
#include <sys/resource.h>

namespace lm::test {

/// The names in a folder, sorted.
inline QStringList namesIn(const QString& folder) {
    QStringList names = runtime::listDirectory(folder);
    std::ranges::transform(names, names.begin(), &runtime::fileName);
    return names;
}

/// While it lives, writing fails once a file reaches that size, as on a disk that runs full half-way.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytesPerFile) : _formerHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &_former);
        const rlimit limit{bytesPerFile, _former.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FullDisk(const FullDisk&) = delete;
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &_former);
        std::signal(SIGXFSZ, _formerHandler);
    }

private:
    rlimit _former{};
    void (*_formerHandler)(int);
};

} // namespace lm::test
