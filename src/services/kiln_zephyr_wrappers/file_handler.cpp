#include "services/kiln_zephyr_wrappers/file_handler.h"

#include "platform/core/errors.h"
#include "platform/runtime/device.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/shared_object.h"
#include "services/kiln_zephyr_wrappers/file_back_ends.h"
#include "services/kiln_zephyr_wrappers/wrappers_info.h"
#include "services/lang/message.h"
#include "services/lang/word.h"

#include <QDebug>
#include <QRegularExpression>

namespace lm {
namespace {

constexpr const char* RememberedFolderKey = "defaultdirectory";

std::unique_ptr<IFileHandler> backEnd() {
    return KILN_ZEPHYR_WRAPPERS_INFO::USING_ZEPHYR() ? createZephyrFileHandler() : createKilnFileHandler();
}

bool systemNameStartsWith(const char* letters) {
    return runtime::device().os.startsWith(QLatin1String(letters), Qt::CaseInsensitive);
}

void printError(const QString& where, const QString& message) {
    qWarning().noquote() << where << message;
}

} // namespace

constinit Global<Callback<QString, QString>> FileHandler::log{[] { return Callback<QString, QString>(&printError); }};

QString FileHandler::DEFAULT_DIRECTORY() {
    return runtime::SharedObject(APP_ID).get(RememberedFolderKey).toString();
}

void FileHandler::setDefaultDirectory(const QString& path) {
    runtime::SharedObject store(APP_ID);
    store.set(RememberedFolderKey, path);
    store.flush();
}

bool FileHandler::isLinux() {
    return systemNameStartsWith("lin");
}

bool FileHandler::isMac() {
    return systemNameStartsWith("mac");
}

bool FileHandler::isWindows() {
    return systemNameStartsWith("win");
}

QString FileHandler::applicationStorageDirectory(const QString& relativePath) {
    return backEnd()->applicationStorageDirectory(relativePath);
}

QString FileHandler::applicationDirectory(const QString& relativePath) {
    return backEnd()->applicationDirectory(relativePath);
}

QString FileHandler::desktopDirectory(const QString& relativePath) {
    return backEnd()->desktopDirectory(relativePath);
}

void FileHandler::browseAndLoadFile(const QString& title, const std::vector<FileFilter>& filters, Loaded success,
                                    Failed error, Callback<> cancel) {
    backEnd()->browseAndLoadFile(title, filters, success, error, cancel);
}

void FileHandler::loadFile(const QString& path, Loaded success, Failed error, Progress progress) {
    backEnd()->loadFile(path, success, error, progress);
}

void FileHandler::save(const QString& title, const QString& fileName, const QString& extension, const QByteArray& data,
                       Saved success, Failed error, Callback<> cancel) {
    const auto write = [data, success, error](const QString& path) { backEnd()->saveAt(path, data, success, error); };
    backEnd()->chooseSavePath(title, fileName, extension, {Owner::none(), write}, cancel);
}

void FileHandler::chooseSavePath(const QString& title, const QString& fileName, const QString& extension,
                                 Callback<QString> chosen, Callback<> cancel) {
    backEnd()->chooseSavePath(title, fileName, extension, chosen, cancel);
}

void FileHandler::saveAt(const QString& path, const QByteArray& data, Saved success, Failed error) {
    backEnd()->saveAt(path, data, success, error);
}

std::optional<QString> FileHandler::readTextFile(const QString& path) {
    return backEnd()->readTextFile(path);
}

void FileHandler::writeTextFile(const QString& text, const QString& path, Callback<> success, Failed error,
                                FileMode mode) {
    try {
        backEnd()->writeTextFile(text, path, mode);
    } catch (const Error& failure) {
        return error(failure.message());
    }
    success();
}

bool FileHandler::fileExists(const QString& path) {
    return backEnd()->fileExists(path);
}

bool FileHandler::isDirectory(const QString& path) {
    return backEnd()->isDirectory(path);
}

void FileHandler::deleteFileOrDirectory(const QString& path) {
    backEnd()->deleteFileOrDirectory(path);
}

void FileHandler::deleteDirectory(const QString& path) {
    backEnd()->deleteDirectory(path);
}

void FileHandler::browseForSaveAndDownload(const QString& url, const QString& fileName, Loaded success, Failed error,
                                           Callback<> cancel, Progress progress) {
    // The suggestion comes from the service, and must not steer the download into another folder.
    backEnd()->browseForSaveAndDownload(url, runtime::pathSegment(fileName).value_or("download"), success, error,
                                        cancel, progress);
}

void FileHandler::copyToAsync(const QString& source, const QString& destination, Callback<> success, Failed error,
                              Progress progress, bool overwrite) {
    backEnd()->copyToAsync(source, destination, success, error, progress, overwrite);
}

std::vector<Ref<GenericFile>> FileHandler::getDirectoryListing(const QString& path) {
    return backEnd()->getDirectoryListing(path);
}

QString fixPath(const QString& path) {
    static const QRegularExpression separators(R"(\\+|/+)");
    return path.split(separators).join(FileHandler::isWindows() ? u'\\' : u'/');
}

void IFileHandler::confirmReplacing(const QString& path, Callback<> proceed, Callback<> cancel) {
    if (!FileHandler::fileExists(path))
        return proceed();
    const QString text = GenericFile(path).fileName() + "\n\n" + Message::OVERWRITE_FILE_OR_NOT();
    runtime::desktop().ask({Word::SAVE(), text, Word::YES(), Word::NO()},
                           {Owner::none(), [=](bool isConfirmed) { isConfirmed ? proceed() : cancel(); }});
}

} // namespace lm
