#include "platform/core/errors.h"
#include "platform/runtime/file_jobs.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/http_loader.h"
#include "services/kiln_zephyr_wrappers/file_back_ends.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"

namespace lm {
namespace {

using runtime::FileDialog;
using runtime::HttpLoader;

Ref<GenericFile> describe(const QString& path, const QByteArray& data) {
    const runtime::FileFacts facts = runtime::fileFacts(path);
    auto file = make<GenericFile>(path);
    file->setData(data);
    file->setName(runtime::fileName(path));
    file->setCreationDate(make<ExtendedDate>(facts.created));
    file->setModificationDate(make<ExtendedDate>(facts.modified));
    return file;
}

QString startingFolder() {
    return runtime::documentsPath(FileHandler::DEFAULT_DIRECTORY());
}

void rememberFolderOf(const QString& path) {
    if (runtime::isDirectory(runtime::parentPath(path)))
        FileHandler::setDefaultDirectory(runtime::parentPath(path));
}

class KilnFileHandler final : public IFileHandler {
public:
    QString applicationStorageDirectory(const QString& path) override { return runtime::storagePath(path); }
    QString applicationDirectory(const QString& path) override { return runtime::installationPath(path); }
    QString desktopDirectory(const QString& path) override { return runtime::desktopPath(path); }

    void browseAndLoadFile(const QString& title, const std::vector<FileFilter>& filters, Loaded success, Failed error,
                           Callback<> cancel) override {
        const auto load = [=](const QString& path) {
            rememberFolderOf(path);
            KilnFileHandler().loadFile(path, success, error, {});
        };
        runtime::desktop().chooseFile({FileDialog::Kind::Open, title, startingFolder(), filters}, {Owner::none(), load},
                                      cancel);
    }

    void loadFile(const QString& path, Loaded success, Failed error, Progress progress) override {
        if (refuses(path, "KilnFileHandler.loadFile()", error))
            return;
        const auto deliver = [=](const QByteArray& data) { success(describe(path, data)); };
        runtime::readInBackground(path, {Owner::none(), deliver}, error, progress);
    }

    void chooseSavePath(const QString& title, const QString& fileName, const QString& extension,
                        Callback<QString> chosen, Callback<> cancel) override {
        const auto save = [=](const QString& picked) {
            const bool isComplete = extension.isEmpty() || runtime::fileExtension(picked) == extension;
            const QString path = isComplete ? picked : picked + u'.' + extension;
            rememberFolderOf(path);
            confirmReplacing(path, chosen.with(path), cancel);
        };
        // The suggestion is often a project's name, which may hold anything.
        const QString suggestion = runtime::pathSegment(QString(fileName).replace(u'/', u'-')).value_or(QString());
        runtime::desktop().chooseFile(
            {FileDialog::Kind::Save, title, runtime::resolvePath(startingFolder(), suggestion)}, {Owner::none(), save},
            cancel);
    }

    // The write itself does not wait for a later turn, so quitting right after a save loses nothing.
    void saveAt(const QString& path, const QByteArray& data, Saved success, Failed error) override {
        if (refuses(path, "KilnFileHandler.saveAt()", error))
            return;
        const QString parent = runtime::parentPath(path);
        const QString name = runtime::fileName(path);
        const bool isBlockedByFile = runtime::exists(parent) && !runtime::isDirectory(parent);
        const QString target =
            runtime::resolvePath(isBlockedByFile ? runtime::parentPath(parent) : parent, "./" + name);
        try {
            runtime::writeFile(target, data);
            Clock::post(success.with(name, target));
        } catch (const Error& failure) {
            logError("KilnFileHandler.onWriteStreamError()", failure.message());
            Clock::post(error.with(failure.message()));
        }
    }

    std::optional<QString> readTextFile(const QString& path) override { return runtime::tryReadText(path); }

    void writeTextFile(const QString& text, const QString& path, FileMode mode) override {
        if (mode == FileMode::Append)
            runtime::appendFile(path, text.toUtf8());
        else
            runtime::writeFile(path, text.toUtf8());
    }

    bool fileExists(const QString& path) override { return runtime::exists(path); }
    bool isDirectory(const QString& path) override { return runtime::isDirectory(path); }
    void deleteFileOrDirectory(const QString& path) override { runtime::tryRemovePath(path); }

    void deleteDirectory(const QString& path) override {
        if (runtime::isDirectory(path))
            runtime::removePath(path);
        else if (runtime::exists(path))
            throw Error("KilnFileHandler: " + path + " is not a folder.");
    }

    void browseForSaveAndDownload(const QString& url, const QString& fileName, Loaded success, Failed error,
                                  Callback<> cancel, Progress progress) override {
        const auto fetch = [=](const QString& path) {
            confirmReplacing(path, {Owner::none(), [=] { download(url, path, success, error, progress); }}, cancel);
        };
        runtime::desktop().chooseFile({FileDialog::Kind::Save, {}, runtime::resolvePath(startingFolder(), fileName)},
                                      {Owner::none(), fetch}, cancel);
    }

    void copyToAsync(const QString& source, const QString& destination, Callback<> success, Failed error,
                     Progress progress, bool overwrite) override {
        runtime::copyInBackground(source, runtime::resolvePath(source, destination), overwrite, success, error,
                                  progress);
    }

    std::vector<Ref<GenericFile>> getDirectoryListing(const QString& path) override {
        std::vector<Ref<GenericFile>> files;
        for (const QString& entry : runtime::listDirectory(path))
            files.push_back(make<GenericFile>(entry));
        return files;
    }

private:
    static bool refuses(const QString& path, const char* where, const Failed& error) {
        if (runtime::isFullPath(path))
            return false;
        const QString message = u'"' + path + "\" is not a full path.";
        logError(where, message);
        error(message);
        return true;
    }

    static void download(const QString& url, const QString& path, Loaded success, Failed error, Progress progress) {
        const auto loader = make<HttpLoader>();
        loader->on(HttpLoader::PROGRESS, loader,
                   [=](const runtime::HttpProgress& state) { progress(state.bytesTotal > 0 ? state.fraction() : 0); });
        loader->on(HttpLoader::IO_ERROR, loader, [=](const QString& message) { error(message); });
        loader->on(HttpLoader::COMPLETE, loader, [=, &data = loader->data()] {
            try {
                runtime::writeFile(path, data);
            } catch (const Error& failure) {
                return error(failure.message());
            }
            success(describe(path, data));
        });
        loader->load({.url = url, .largestAnswer = FileHandler::largestDownload.get()});
    }
};

} // namespace

std::unique_ptr<IFileHandler> createKilnFileHandler() {
    return std::make_unique<KilnFileHandler>();
}

} // namespace lm
