/*
 * Moves unusable entries in the storage folder out of the way and records failed writes there.
 * Both methods leave paths outside that folder alone, and both extend their list before
 * dispatching, so a handler already finds the new entry.
 */
#include "platform/runtime/storage_faults.h"

#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"

#include <QDir>
#include <QFileInfo>

namespace lm::runtime {

StorageFaults& storageFaults() {
    return singleton<StorageFaults>();
}

bool isInStorage(const QString& path) {
    // The closing slash keeps a sibling out: with "/a/store", "/a/store2/x" does not match, nor
    // does the folder itself.
    const QString folder = QDir::cleanPath(storagePath()) + u'/';
    return QDir::cleanPath(path).startsWith(folder);
}

bool StorageFaults::clearTheWay(const QString& path) {
    const QFileInfo found(path);
    // True also covers a path left untouched: outside storage, missing, or a readable file.
    if (!isInStorage(path) || !found.exists() || (found.isFile() && found.isReadable()))
        return true;
    const QString aside = path + ".damaged";
    try {
        // Only the latest damaged copy of a path is kept.
        tryRemovePath(aside);
        moveFile(path, aside);
    } catch (const Error& error) {
        problems().warn("StorageFaults.clearTheWay()", error.message());
        return false;
    }
    problems().warn("StorageFaults.clearTheWay()", path + " could not be used and is set aside as " + aside);
    _setAside << aside;
    dispatch(SET_ASIDE, aside);
    return true;
}

void StorageFaults::noteWriteFailure(const QString& path, const QString& message) {
    if (!isInStorage(path))
        return;
    _writeFailures << message;
    dispatch(WRITE_FAILED, message);
}

} // namespace lm::runtime
