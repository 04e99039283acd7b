#pragma once

#include "services/kiln_zephyr_wrappers/file_handler.h"
#include "services/kiln_zephyr_wrappers/projector_host.h"

namespace lm {

/// What `FileHandler` hands its calls to; see there for the operations. A back end keeps no state: whatever an
/// operation needs later travels with its callbacks.
class IFileHandler {
public:
    using Loaded = FileHandler::Loaded;
    using Saved = FileHandler::Saved;
    using Failed = FileHandler::Failed;
    using Progress = FileHandler::Progress;

    virtual ~IFileHandler() = default;

    virtual QString applicationStorageDirectory(const QString& relativePath) = 0;
    virtual QString applicationDirectory(const QString& relativePath) = 0;
    virtual QString desktopDirectory(const QString& relativePath) = 0;
    virtual void browseAndLoadFile(const QString& title, const std::vector<FileFilter>& filters, Loaded success,
                                   Failed error, Callback<> cancel) = 0;
    virtual void loadFile(const QString& path, Loaded success, Failed error, Progress progress) = 0;
    virtual void chooseSavePath(const QString& title, const QString& fileName, const QString& extension,
                                Callback<QString> chosen, Callback<> cancel) = 0;
    virtual void saveAt(const QString& path, const QByteArray& data, Saved success, Failed error) = 0;
    virtual std::optional<QString> readTextFile(const QString& path) = 0;
    /// Throws when it fails.
    virtual void writeTextFile(const QString& text, const QString& path, FileMode mode) = 0;
    virtual bool fileExists(const QString& path) = 0;
    virtual bool isDirectory(const QString& path) = 0;
    virtual void deleteFileOrDirectory(const QString& path) = 0;
    virtual void deleteDirectory(const QString& path) = 0;
    virtual void browseForSaveAndDownload(const QString& url, const QString& fileName, Loaded success, Failed error,
                                          Callback<> cancel, Progress progress) = 0;
    virtual void copyToAsync(const QString& source, const QString& destination, Callback<> success, Failed error,
                             Progress progress, bool overwrite) = 0;
    virtual std::vector<Ref<GenericFile>> getDirectoryListing(const QString& path) = 0;

    /// Goes on at once when nothing is at the path, and otherwise asks the user first.
    static void confirmReplacing(const QString& path, Callback<> proceed, Callback<> cancel);

protected:
    static void logError(const QString& where, const QString& message) { FileHandler::log.get()(where, message); }
};

/// On the program's own runtime: the class `KilnFileHandler`.
std::unique_ptr<IFileHandler> createKilnFileHandler();
/// On the projector runtime: the class `ZephyrFileHandler`.
std::unique_ptr<IFileHandler> createZephyrFileHandler();

} // namespace lm
