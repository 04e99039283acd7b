/*
 * Does the program's file work through the projector host: dialogs, loading, saving, copying,
 * deleting and listing. Paths are taken apart and put together again by one small type, which also
 * finds free names, and missing parent folders are made before writing or copying. The handler
 * keeps no state, so its callbacks capture copies of what they need and can outlive it. Failures
 * that the host throws and failures that it reports later are turned into the caller's error
 * callback in the loading, saving and copying paths.
 */
#include "platform/core/errors.h"
#include "platform/runtime/device.h"
#include "services/kiln_zephyr_wrappers/file_back_ends.h"
#include "services/kiln_zephyr_wrappers/wrappers_info.h"

#include <QRegularExpression>

namespace lm {
namespace {

IProjectorHost& host() {
    // PROJECTOR_HOST must be set before anything here runs, as it is dereferenced untested.
    return *KILN_ZEPHYR_WRAPPERS_INFO::PROJECTOR_HOST.get();
}

bool pathExists(const QString& path) {
    return host().fileExists(path) || host().folderExists(path);
}

// Splits at either kind of separator. A path such as "/a/b" yields an empty first piece, which
// brings the leading slash back when the pieces are joined.
QStringList components(QString path) {
    return path.replace(u'\\', u'/').split(u'/');
}

/// A full path taken apart, to be put together again under another name or extension.
struct FileObject {
    explicit FileObject(const QString& path, const QString& expectedExtension = {}) {
        QStringList pieces = components(fixPath(path));
        // A closing separator leaves an empty last piece, which would otherwise become the name.
        // The size test keeps one piece for takeLast() to take.
        if (pieces.size() > 1 && pieces.last().isEmpty())
            pieces.removeLast();
        name = pieces.takeLast();
        parent = pieces.join(u'/');
        // Only the last dot of the last piece counts: "/a.b/report.tar.gz" gives the parent
        // "/a.b", the name "report.tar" and the extension "gz".
        if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0) {
            extension = name.mid(dot + 1);
            name.truncate(dot);
        }
        // An expected extension replaces the one in the path, so "plan.txt" with "png" becomes
        // "plan.png".
        if (!expectedExtension.isEmpty())
            extension = expectedExtension;
    }

    QString nativePath() const {
        return fixPath(parent + u'/' + name + (extension.isEmpty() ? QString() : u'.' + extension));
    }

    // Counts from the original name, so when "plan.txt" and "plan(1).txt" are taken the result is
    // "plan(2).txt". A folder of that name counts as taken too. The change stays in `name`, from
    // which callers learn the final name.
    void renameUntilFree() {
        const QString base = name;
        for (int n = 1; pathExists(nativePath()); ++n)
            name = base + u'(' + QString::number(n) + u')';
    }

    QString parent;
    QString name;
    QString extension;
};

void createMissingFolders(const QString& target) {
    const QStringList pieces = components(target);
    // Works from the outermost folder inwards, because the host makes one folder at a time inside
    // an existing one. The last piece is left out as the target itself: "/a/b/c.txt" tries "/a"
    // and then "/a/b", and the empty piece before the first slash is skipped.
    for (qsizetype depth = 1; depth < pieces.size(); ++depth)
        if (const QString folder = fixPath(pieces.first(depth).join(u'/')); !folder.isEmpty() && !pathExists(folder))
            host().makeFolder(folder);
}

Ref<GenericFile> describe(const QString& path, const QString& name, const QByteArray& data, const QDateTime& modified) {
    auto file = make<GenericFile>(path);
    file->setName(name);
    file->setData(data);
    file->setModificationDate(make<ExtendedDate>(modified));
    return file;
}

// The host's date has no finer part that is used here, so the result is the start of that day:
// "2024-3-5" gives midnight on 5 March. Only the leading number of each piece is read, as text may
// follow the day.
QDateTime dayOf(const QString& path) {
    const QStringList numbers = host().fileDate(path).split(u'-');
    const auto number = [&](int index) { return toInt(parseLeadingNumber(numbers.value(index))); };
    return QDate(number(0), number(1), number(2)).startOfDay();
}

class ZephyrFileHandler final : public IFileHandler {
public:
    QString applicationStorageDirectory(const QString& relativePath) override {
        const QString folder = host().applicationFolder() + FileHandler::APPLICATION_STORAGE_DIRECTORY_NAME.get();
        return relativePath.isEmpty() ? folder : folder + u'/' + relativePath;
    }

    QString applicationDirectory(const QString& relativePath) override {
        return host().applicationFolder() + relativePath;
    }

    QString desktopDirectory(const QString& relativePath) override {
        QStringList pieces = components(host().personalFolder().value_or(QString()));
        // Elsewhere than on Linux the personal folder is the documents folder, whose closing
        // separator adds an empty piece. Dropping two pieces turns "C:/Users/me/Documents/" into
        // "C:/Users/me". The lower bound of 0 covers an empty path, which has a single piece.
        if (!runtime::device().os.contains("linux", Qt::CaseInsensitive))
            pieces = pieces.first(std::max<qsizetype>(pieces.size() - 2, 0));
        return fixPath(pieces.join(u'/') + "/Desktop/") + relativePath;
    }

    void browseAndLoadFile(const QString& title, const std::vector<FileFilter>& filters, Loaded success, Failed error,
                           Callback<> cancel) override {
        QStringList filterList;
        // Spaces after a semicolon are removed: "*.png; *.jpg" becomes "*.png;*.jpg". Descriptions
        // and patterns alternate in the list, as the host's format wants.
        for (const auto& [description, patterns] : filters)
            filterList << description << QString(patterns).replace(QRegularExpression("; +"), ";");
        const auto load = [=](const QString& path) {
            FileHandler::setDefaultDirectory(FileObject(path).parent);
            // A temporary handler is enough, because the callbacks that loadFile() registers do
            // not refer to the handler.
            ZephyrFileHandler().loadFile(path, success, error, {});
        };
        host().setOpenDialogFolder(FileHandler::DEFAULT_DIRECTORY());
        host().showOpenDialog(title, filterList.join(u'|'), {Owner::none(), load}, cancel);
    }

    void loadFile(const QString& path, Loaded success, Failed error, Progress progress) override {
        const auto deliver = [=](const QByteArray& data) {
            success(describe(path, FileObject(path).name, data, dayOf(path)));
        };
        host().load(path, {Owner::none(), deliver}, logged("ZephyrFileHandler.loadFile()", error), progress);
    }

    void chooseSavePath(const QString&, const QString&, const QString& extension, Callback<QString> chosen,
                        Callback<> cancel) override {
        const auto save = [=](const QString& picked) {
            // With the extension "png", a picked "/a/plan" becomes "/a/plan.png", a name that the
            // dialog did not ask about, so replacing it has to be confirmed.
            const QString path = FileObject(picked, extension).nativePath();
            // The dialog has asked about the name it gave; on Linux nothing is ever replaced.
            if (path == fixPath(picked) || FileHandler::isLinux())
                chosen(path);
            else
                confirmReplacing(path, chosen.with(path), cancel);
        };
        host().setOpenDialogFolder(FileHandler::DEFAULT_DIRECTORY());
        host().showSaveDialog({Owner::none(), save}, cancel);
    }

    void saveAt(const QString& path, const QByteArray& data, Saved success, Failed error) override {
        // On Linux a taken name is numbered instead of overwritten, so success must be given the
        // name and path from the result, not those that were asked for.
        if (const auto target = store(path, data, FileHandler::isLinux(), error))
            success(target->name, target->nativePath());
    }

    std::optional<QString> readTextFile(const QString& path) override {
        try {
            return host().loadText(path);
        } catch (const Error& failure) {
            // The failure is logged and answered with no value, which keeps it distinct from a
            // file whose text is empty.
            logError("ZephyrFileHandler.readTextFile($filePath)", failure.message());
            return std::nullopt;
        }
    }

    void writeTextFile(const QString& text, const QString& path, FileMode mode) override {
        createMissingFolders(path);
        if (mode == FileMode::Append)
            host().appendText(path, text);
        else
            host().saveText(path, text);
    }

    bool fileExists(const QString& path) override { return pathExists(path); }
    bool isDirectory(const QString& path) override { return host().folderExists(path); }

    void deleteFileOrDirectory(const QString& path) override {
        // A path that is neither file nor folder is passed over in silence. The folder is deleted
        // without waiting, unlike in deleteDirectory().
        if (host().fileExists(path))
            host().deleteFile(path);
        else if (host().folderExists(path))
            host().deleteFolder(path, IProjectorHost::Wait::No);
    }

    void deleteDirectory(const QString& path) override {
        if (host().folderExists(path))
            host().deleteFolder(path, IProjectorHost::Wait::Yes);
    }

    void browseForSaveAndDownload(const QString& url, const QString& fileName, Loaded success, Failed error,
                                  Callback<> cancel, Progress progress) override {
        const auto fetch = [=](const QString& folder) {
            FileHandler::setDefaultDirectory(folder);
            const auto keep = [=](const QByteArray& data) {
                // The picked folder ends with a separator, so the file name can be appended
                // directly. Existing files are kept: a second download of "a.zip" is stored as
                // "a(1).zip".
                if (const auto target = store(folder + fileName, data, true, error)) {
                    const auto file = describe(target->nativePath(), target->name, data, Clock::date());
                    file->setCreationDate(make<ExtendedDate>());
                    success(file);
                }
            };
            host().load(url, {Owner::none(), keep}, logged("ZephyrFileHandler.onDownloadError(event)", error),
                        progress);
        };
        host().showFolderDialog(FileHandler::LABEL_SELECT_FOLDER_FOR_SAVE, {Owner::none(), fetch}, cancel);
    }

    void copyToAsync(const QString& source, const QString& destination, Callback<> success, Failed error, Progress,
                     bool) override {
        const auto fail = [=] {
            error("IOError while copying. ");
            logError("ZephyrFileHandler.copyToAsync::onIOError::(event)",
                     "IOError while copying.\nFrom:" + source + "\nTo:" + destination);
        };
        if (!pathExists(source))
            return fail();
        // Making folders or starting the copy may throw, while the copy itself reports failure
        // later by callback. Both ways end in the same handler.
        try {
            createMissingFolders(destination);
            if (host().fileExists(source))
                host().copyFile(source, destination, success, {Owner::none(), fail});
            else
                host().copyFolder(source, destination, success, {Owner::none(), fail});
        } catch (const Error&) {
            fail();
        }
    }

    std::vector<Ref<GenericFile>> getDirectoryListing(const QString& path) override {
        // Names with a dot inside and names that begin with one are asked for separately. A name
        // may come back from more than one list, hence the removal of duplicates. Sorting then
        // mixes folders with files.
        QStringList names = host().folderList(path) + host().fileList(path, "*.*") + host().fileList(path, ".*");
        names.removeDuplicates();
        names.sort();
        std::vector<Ref<GenericFile>> files;
        for (const QString& name : names)
            files.push_back(make<GenericFile>(path.endsWith(u'/') ? path + name : path + u'/' + name));
        return files;
    }

private:
    // Wraps the caller's error callback so that the message is logged under the given place before
    // it is passed on.
    static Failed logged(const char* where, const Failed& error) {
        return {Owner::none(), [=](const QString& message) {
                    logError(where, message);
                    error(message);
                }};
    }

    /// Answers where the bytes went, or reports the failure.
    static std::optional<FileObject> store(const QString& path, const QByteArray& data, bool keepsExisting,
                                           const Failed& error) {
        // One block covers making folders and writing, so a throw from either reaches the error
        // callback and yields no value. Callers must report success only when there is a value.
        try {
            FileObject target(path);
            if (keepsExisting)
                target.renameUntilFree();
            createMissingFolders(target.nativePath());
            host().writeBytes(target.nativePath(), data);
            return target;
        } catch (const Error& failure) {
            error(failure.message());
            logError("ZephyrFileHandler.saveAt($path, $data, $successHandler, $errorHandler)", failure.message());
            return std::nullopt;
        }
    }
};

} // namespace

std::unique_ptr<IFileHandler> createZephyrFileHandler() {
    return std::make_unique<ZephyrFileHandler>();
}

} // namespace lm
