#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace lm::runtime {

/// A lock on a file, held against every other process for as long as this object lasts. The system drops it with the
/// process that holds it, however that ends, so that no crash, power cut or reused process id leaves it taken; the
/// file only names the holder, for whoever is refused.
class FileLock {
public:
    /// Takes the lock, or answers nothing when another holds it, and then the id of the process that does in
    /// `holder`, or 0 when the file does not tell. An empty folder in the file's place is removed first. Throws `Error`
    /// when the file cannot be made or opened, or a folder that holds anything stands in its place.
    static std::optional<FileLock> tryTake(const QString& path, qint64* holder = nullptr);
    ~FileLock();
    FileLock(FileLock&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1)) {}
    FileLock& operator=(FileLock&&) = delete;

private:
    explicit FileLock(int descriptor) : _descriptor(descriptor) {}

    int _descriptor;
};

} // namespace lm::runtime
