/*
 * Reads, writes, lists and removes files synchronously, and turns failures into Error by way of
 * fail. Writers first pass through prepareToWrite, which refuses a path that is not full and makes
 * the parent folder. Whole files are written through QSaveFile, so the target changes only at the
 * commit; FileAppender instead adds directly to a file that it keeps open, and its sync forces the
 * bytes to the disk.
 */
#include "platform/runtime/files.h"

#include "platform/core/errors.h"
#include "platform/runtime/storage_faults.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include <filesystem>

namespace lm::runtime {
namespace {

[[noreturn]] void fail(const char* verb, const QString& path, const QString& reason) {
    throw Error(QStringLiteral("Cannot %1 %2: %3").arg(QLatin1String(verb), path, reason));
}

void check(const char* verb, const QString& path, const std::error_code& error) {
    if (error)
        fail(verb, path, QString::fromStdString(error.message()));
}

// Besides converting the path for std::filesystem, this is the check for full paths; some callers
// want only that and drop the result.
std::filesystem::path fullPath(const char* verb, const QString& path) {
    if (!isFullPath(path))
        fail(verb, path, "not a full path");
    return path.toStdU16String();
}

[[noreturn]] void failToWrite(const QFileDevice& file) {
    // Taken first, because later calls may change errno. The file's own error text is searched
    // too, in case errno no longer holds the cause.
    const int cause = errno;
    const auto says = [&](int code) { return cause == code || file.errorString().contains(strerror(code)); };
    // A write that the system cut short leaves no error behind.
    const bool isFull = file.error() == QFile::NoError || file.error() == QFile::ResourceError || says(ENOSPC) ||
                        says(EDQUOT) || says(EFBIG);
    fail("write", file.fileName(), isFull ? NoRoomToWrite : file.errorString());
}

void prepareToWrite(const QString& path) {
    fullPath("write", path);
    makeDirectory(parentPath(path));
}

// Has to run after the open, when there is a file to change, and before the first write, so that
// secret content is not briefly readable by others. Executable adds to the rights that the file
// has already.
bool applyAccess(QSaveFile& file, FileAccess access) {
    switch (access) {
    case FileAccess::OwnerOnly: return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    case FileAccess::Executable: return file.setPermissions(file.permissions() | QFile::ExeOwner);
    default: return true;
    }
}

/// Taken as the program's start: statics are made before `main`.
const QDateTime processStart = QDateTime::currentDateTimeUtc();

} // namespace

// QFileInfo follows links, so a link whose target is gone counts as missing.
bool exists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool isDirectory(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// A missing path does not throw: it gives size 0 and invalid dates.
FileFacts fileFacts(const QString& path) {
    const QFileInfo info(path);
    // Not every file system records when a file was made.
    return {info.size(), info.birthTime().isValid() ? info.birthTime() : info.lastModified(), info.lastModified()};
}

QStringList listDirectory(const QString& path) {
    if (!isDirectory(path))
        return {};
    const QDir folder(path);
    // Without QDir::System, sockets, pipes and links that lead nowhere are left out.
    QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (QString& entry : entries)
        entry = folder.path() + u'/' + entry;
    return entries;
}

QByteArray readFile(const QString& path) {
    fullPath("read", path);
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // One check covers both a failed open and a read that broke off. An empty file sets no error
    // and gives empty bytes.
    if (file.error() != QFile::NoError)
        fail("read", path, file.errorString());
    return bytes;
}

// An empty file gives an empty text, which is not the same as nothing.
std::optional<QString> tryReadText(const QString& path) {
    try {
        return decodeText(readFile(path));
    } catch (const Error&) {
        return std::nullopt;
    }
}

QString decodeText(const QByteArray& bytes) {
    return QStringDecoder(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8))(bytes);
}

// The content goes to a temporary file beside the target, and commit renames that over it. The
// chain of conditions stops at the first failure, so after a short write commit is not reached and
// the old file stays.
void writeFile(const QString& path, const QByteArray& bytes, FileAccess access) {
    prepareToWrite(path);
    // A folder in a file's place would stop every later write of it.
    if (isDirectory(path))
        storageFaults().clearTheWay(path);
    QSaveFile file(path);
    // Without the flush, a full disk would go unnoticed for content that fits the buffer.
    if (!file.open(QIODevice::WriteOnly) || !applyAccess(file, access) || file.write(bytes) != bytes.size() ||
        !file.flush() || !file.commit())
        failToWrite(file);
}

void appendFile(const QString& path, const QByteArray& bytes) {
    // Opens and closes the file for this one call; a FileAppender that is kept saves that for
    // repeated writes.
    FileAppender(path).append(bytes);
}

void makeDirectory(const QString& path) {
    std::error_code error;
    // A folder that exists already is no error here.
    std::filesystem::create_directories(fullPath("create", path), error);
    check("create", path, error);
}

void moveFile(const QString& from, const QString& to) {
    prepareToWrite(to);
    std::error_code error;
    std::filesystem::rename(fullPath("move", from), fullPath("write", to), error);
    check("write", to, error);
}

void copyFile(const QString& from, const QString& to) {
    // The source is read completely before the target is touched, so an unreadable source leaves
    // the target as it was. Only the bytes are carried over, not the access rights.
    writeFile(to, readFile(from));
}

void removePath(const QString& path) {
    std::error_code error;
    std::filesystem::remove_all(fullPath("delete", path), error);
    check("delete", path, error);
}

bool tryRemovePath(const QString& path) {
    try {
        removePath(path);
        return true;
    } catch (const Error&) {
        return false;
    }
}

int removeInterruptedWrites(const QString& folder) {
    // Asks for two dots: "inf.txt.Ab3dEf" matches, "notes.backup" does not, although its ending
    // has six letters.
    static const QRegularExpression leftover(R"(^.*\..+\.[A-Za-z0-9]{6}$)");
    int removed = 0;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        // Removal comes last in the condition, so it is tried only on old files with a matching
        // name, and only a success is counted.
        if (leftover.match(entry.fileName()).hasMatch() && entry.lastModified().toUTC() < processStart &&
            QFile::remove(entry.filePath()))
            ++removed;
    }
    return removed;
}

QString createTemporaryFile(const QString& folder) {
    QTemporaryFile file;
    if (!folder.isEmpty())
        file.setFileTemplate(folder + "/temporary");
    // Otherwise the file would be deleted with the local object on return. Qt adds a dot and six
    // characters to the template, as in "temporary.Ab3dEf"; with its single dot,
    // removeInterruptedWrites passes over such a name.
    file.setAutoRemove(false);
    if (!file.open())
        fail("create a file in", folder.isEmpty() ? QDir::tempPath() : folder, file.errorString());
    return file.fileName();
}

QString createTemporaryDirectory() {
    QTemporaryDir folder;
    folder.setAutoRemove(false);
    // The constructor has already tried to make the folder; this only asks how that went.
    if (!folder.isValid())
        fail("create a folder in", QDir::tempPath(), folder.errorString());
    return folder.path();
}

// Creating the QFile does not open it, which leaves prepareToWrite time to make the folder.
// Unbuffered, each append goes straight to the system, so a full disk shows in that very call.
FileAppender::FileAppender(const QString& path) : _file(std::make_unique<QFile>(path)) {
    prepareToWrite(path);
    if (!_file->open(QIODevice::Append | QIODevice::Unbuffered))
        failToWrite(*_file);
}

// Defined here because the header only declares QFile, and unique_ptr needs the complete type to
// delete it.
FileAppender::~FileAppender() = default;

void FileAppender::append(const QByteArray& bytes) {
    append(bytes.constData(), bytes.size());
}

void FileAppender::append(const char* bytes, qint64 length) {
    // A short write counts as a failure, but the part that was written stays in the file.
    if (_file->write(bytes, length) != length)
        failToWrite(*_file);
}

void FileAppender::sync() {
    // Cleared so that failToWrite does not take an older error, such as a full disk, for the cause
    // of this one.
    errno = 0;
    if (!_file->flush() || ::fsync(_file->handle()) != 0)
        failToWrite(*_file);
}

} // namespace lm::runtime
