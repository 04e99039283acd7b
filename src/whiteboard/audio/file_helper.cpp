/*
 * Reads, writes and deletes files by name, with every name going through resolve first. Relative
 * names lead below one folder that all callers share, so changing it moves them all at once.
 */
#include "whiteboard/audio/file_helper.h"

#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"

#include <QDir>

namespace lm::whiteboard {
namespace {

Global<QString> chosenPath;

} // namespace

// Setting an empty folder brings the storage folder back.
QString FileHelper::defaultPath() {
    return chosenPath->isEmpty() ? runtime::storagePath() : *chosenPath;
}

void FileHelper::setDefaultPath(const QString& folder) {
    chosenPath = folder;
}

QString FileHelper::resolve(const QString& name) {
    return QDir::isAbsolutePath(name) ? name : QDir(defaultPath()).filePath(name);
}

QString FileHelper::write(const QString& name, const QByteArray& data) {
    const QString path = resolve(name);
    runtime::writeFile(path, data);
    return path;
}

// The existence check turns a missing file into empty bytes, which look the same as an empty file.
QByteArray FileHelper::read(const QString& name) {
    const QString path = resolve(name);
    return runtime::exists(path) ? runtime::readFile(path) : QByteArray();
}

void FileHelper::remove(const QString& name) {
    runtime::removePath(resolve(name));
}

} // namespace lm::whiteboard
