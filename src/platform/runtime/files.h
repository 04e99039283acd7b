#pragma once

#include "platform/runtime/paths.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

#include <memory>

class QFile;

/// Synchronous file access. Paths are full paths; failures throw `Error` with a message that names the path.
/// Everything that writes creates the missing folders on its way. See file_jobs.h for the background forms.
namespace lm::runtime {

enum class FileAccess {
    Default,   ///< what the replaced file had, or what the system gives a new one
    OwnerOnly, ///< for secrets: nobody else can read it at any moment
    Executable,
};

struct FileFacts {
    qint64 size = 0;
    QDateTime created;
    QDateTime modified;
};

/// True for a file or a folder.
bool exists(const QString& path);
bool isDirectory(const QString& path);
FileFacts fileFacts(const QString& path);

/// The full paths of a folder's entries, hidden ones included, sorted by name. Empty when the path is no folder.
QStringList listDirectory(const QString& path);

QByteArray readFile(const QString& path);

/// The file as text (see `decodeText`), or nothing when it is missing or unreadable.
std::optional<QString> tryReadText(const QString& path);

/// UTF-8, unless a byte-order mark names another encoding. The mark is not part of the text.
QString decodeText(const QByteArray& bytes);

/// Replaces the file in one step: whatever goes wrong, it holds either all of its old content or all of the new.
void writeFile(const QString& path, const QByteArray& bytes, FileAccess access = FileAccess::Default);
void appendFile(const QString& path, const QByteArray& bytes);

void makeDirectory(const QString& path);

/// Renames within one file system, replacing a file at `to` in one step.
void moveFile(const QString& from, const QString& to);

/// Copies one file, replacing a file at `to` in one step.
void copyFile(const QString& from, const QString& to);

/// Deletes a file, or a folder with its content; a link is deleted, not followed. A missing path is no error.
void removePath(const QString& path);

/// `removePath` for clean-ups whose failure changes nothing. Answers whether the path is gone.
bool tryRemovePath(const QString& path);

/// Deletes what writes that were cut short (by a kill or a crash) left in the folder, not in its subfolders:
/// `writeFile` writes "<name>.<six letters or digits>" beside the file and renames it, and a name of that form whose
/// own name has an extension of its own ("inf.txt.Ab3dEf") is taken for one. Only files last written before this
/// process started go, so that the write of another instance on the same folder is left alone. Answers how many went.
int removeInterruptedWrites(const QString& folder);

/// What the message of a failed write ends in when the disk, or the room that a file may take, is full: a caller that
/// is handed only the text can still tell the user why.
inline constexpr auto NoRoomToWrite = "there is no room left on the disk";

/// A new, empty, owner-only file or folder among the system's temporary files, or in `folder` when one is given. The
/// caller deletes it.
QString createTemporaryFile(const QString& folder = {});
QString createTemporaryDirectory();

/// A file kept open while bytes are added to its end.
class FileAppender {
public:
    explicit FileAppender(const QString& path);
    ~FileAppender();

    /// The bytes have reached the system when this returns.
    void append(const QByteArray& bytes);
    void append(const char* bytes, qint64 length);
    /// Returns once everything appended is on the disk, and then only: a disk that filled up in the meantime, or
    /// that refuses the last of it, fails here.
    void sync();

private:
    std::unique_ptr<QFile> _file;
};

} // namespace lm::runtime
