#pragma once

#include "platform/core/global.h"
#include "platform/runtime/desktop.h"
#include "services/kiln_zephyr_wrappers/generic_file.h"

#include <optional>

namespace lm {

using runtime::FileFilter;

enum class FileMode { Write, Append };

/// Files, folders and file dialogs, on whichever runtime hosts the program.
///
/// A call with an outcome ends with exactly one of success, error (a message) and cancel; progress, a fraction, comes
/// before it. Whatever writes creates the missing folders. Nothing here shows an error to the user.
class FileHandler {
public:
    FileHandler() = delete;

    using Loaded = Callback<Ref<GenericFile>>;
    /// Receives the saved file's name and its full path.
    using Saved = Callback<QString, QString>;
    using Failed = Callback<QString>;
    using Progress = Callback<double>;

    /// The storage folder's name inside the application folder, on the projector runtime.
    static inline Global<QString> APPLICATION_STORAGE_DIRECTORY_NAME{[] { return QStringLiteral("appdata"); }};
    /// Names the store that keeps the remembered folder.
    static inline Global<QString> APP_ID{[] { return QStringLiteral("app"); }};
    static inline Global<QString> LABEL_SELECT_FOLDER_FOR_SAVE{
        [] { return QStringLiteral("Please select the destination Folder"); }};
    /// Takes the back ends' error lines: where it happened, and the message. They go to the console until it is set.
    static Global<Callback<QString, QString>> log;

    /// Where the dialogs start. It survives a restart.
    static QString DEFAULT_DIRECTORY();
    static void setDefaultDirectory(const QString& path);

    static bool isLinux();
    static bool isMac();
    static bool isWindows();

    static QString applicationStorageDirectory(const QString& relativePath = {});
    static QString applicationDirectory(const QString& relativePath = {});
    static QString desktopDirectory(const QString& relativePath = {});

    static void browseAndLoadFile(const QString& title, const std::vector<FileFilter>& filters, Loaded success,
                                  Failed error, Callback<> cancel = {});
    static void loadFile(const QString& path, Loaded success, Failed error, Progress progress = {});

    /// Shows a save dialog, gives the chosen name the extension (without the dot), and asks before replacing a file.
    static void save(const QString& title, const QString& fileName, const QString& extension, const QByteArray& data,
                     Saved success, Failed error, Callback<> cancel = {});
    /// The dialog and the question of `save`, which hand over the path to write, for a file whose bytes depend on the
    /// name it is given; `saveAt` writes it.
    static void chooseSavePath(const QString& title, const QString& fileName, const QString& extension,
                               Callback<QString> chosen, Callback<> cancel = {});
    static void saveAt(const QString& path, const QByteArray& data, Saved success, Failed error);

    /// Nothing when the file cannot be read.
    static std::optional<QString> readTextFile(const QString& path);
    /// Calls back before it returns.
    static void writeTextFile(const QString& text, const QString& path, Callback<> success = {}, Failed error = {},
                              FileMode mode = FileMode::Write);

    /// True for a folder too.
    static bool fileExists(const QString& path);
    static bool isDirectory(const QString& path);
    /// Reports no outcome.
    static void deleteFileOrDirectory(const QString& path);
    /// With its content, before returning. Throws when that fails.
    static void deleteDirectory(const QString& path);

    /// The most bytes that a download may bring: it is held whole until it is stored, and a longer one fails as it
    /// arrives, storing nothing. As much as one file of the service; a test may lower it.
    static inline Global<qint64> largestDownload{[] { return qint64(64) * 1024 * 1024; }};
    static void browseForSaveAndDownload(const QString& url, const QString& fileName, Loaded success = {},
                                         Failed error = {}, Callback<> cancel = {}, Progress progress = {});
    static void copyToAsync(const QString& source, const QString& destination, Callback<> success = {},
                            Failed error = {}, Progress progress = {}, bool overwrite = false);
    static std::vector<Ref<GenericFile>> getDirectoryListing(const QString& path);
};

/// Turns each run of slashes, and each run of backslashes, into one separator of this system.
QString fixPath(const QString& path);

} // namespace lm
