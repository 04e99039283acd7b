#include "platform/runtime/file_lock.h"

#include "platform/core/errors.h"
#include "platform/runtime/files.h"

#include <QCoreApplication>
#include <QFile>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lm::runtime {
namespace {

[[noreturn]] void fail(const QString& path, int cause) {
    throw Error(QStringLiteral("Cannot lock %1: %2").arg(path, QString::fromLocal8Bit(strerror(cause))));
}

} // namespace

std::optional<FileLock> FileLock::tryTake(const QString& path, qint64* holder) {
    if (!isFullPath(path))
        throw Error("Cannot lock " + path + ": not a full path");
    // Nothing but this lock makes a file of that name, so a folder there was left by something else. An empty one
    // would keep the lock from ever being taken and holds nothing, so it goes; one with anything in it is somebody's,
    // and stays for them to look at.
    if (isDirectory(path) && ::rmdir(QFile::encodeName(path).constData()) != 0)
        fail(path, errno == EEXIST ? ENOTEMPTY : errno);
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        fail(path, errno);
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        std::array<char, 32> text{};
        const ssize_t length = ::pread(descriptor, text.data(), text.size() - 1, 0);
        ::close(descriptor);
        if (cause != EWOULDBLOCK)
            fail(path, cause);
        if (holder)
            *holder = length > 0 ? std::strtoll(text.data(), nullptr, 10) : 0;
        return std::nullopt;
    }
    // Only a message reads it, so it is not synced: whatever a power cut leaves of it, the lock is gone with the
    // process.
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (::ftruncate(descriptor, 0) != 0 || ::pwrite(descriptor, self.constData(), std::size_t(self.size()), 0) < 0)
        qWarning("Cannot name this process in %s: %s", qPrintable(path), strerror(errno));
    return FileLock(descriptor);
}

FileLock::~FileLock() {
    if (_descriptor >= 0)
        ::close(_descriptor);
}

} // namespace lm::runtime
