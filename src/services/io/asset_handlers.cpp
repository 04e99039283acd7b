/*
 * Copies installed assets to their destination, either as a single file or by unpacking an archive
 * into the destination's parent folder. The factory picks a handler by the source's extension, and
 * copy() reads the source in the background and continues in onRead() or onReadError(). Each
 * outcome is passed to the success, skipped or error handler, and finishedHandler comes last. An
 * archive is worked through entry by entry over many turns of the loop, with _index marking the
 * next entry.
 */
#include "services/io/asset_handlers.h"

#include "foundation/util/log.h"
#include "platform/codec/digests.h"
#include "platform/codec/zip_archive.h"
#include "platform/core/global.h"
#include "platform/runtime/file_jobs.h"
#include "platform/runtime/files.h"
#include "platform/runtime/storage_faults.h"

#include <QDir>

namespace lm {
namespace {

constexpr int SkipsPerTurn = 200;

struct Kinds {
    AssetHandlerFactory::Kind fallback;
    // A later registration for the same extension replaces the earlier one.
    QHash<QString, AssetHandlerFactory::Kind> byExtension;
};

Global<Kinds> kinds;

} // namespace

void IAssetHandler::copy() {
    runtime::readInBackground(_source, {this, &IAssetHandler::onRead}, {this, &IAssetHandler::onReadError},
                              {this, &IAssetHandler::onReadProgress});
}

void IAssetHandler::setProgress(double progress) {
    _progress = progress;
    progressHandler(this);
}

void GenericAsset::onRead(const QByteArray& bytes) {
    try {
        runtime::writeFile(destination(), bytes);
    } catch (const Error& error) {
        // A failed write is noted as a storage fault and then ends like a failed read, so a file
        // reports either success or an error, and never both.
        runtime::storageFaults().noteWriteFailure(destination(), error.message());
        return onReadError(error.message());
    }
    setProgress(1);
    successHandler(this);
    finishedHandler(this);
}

void GenericAsset::onReadError(const QString& message) {
    Log::error("Copy.onCopyError(event)", message, true);
    errorHandler(this);
    finishedHandler(this);
}

void ZipAsset::onRead(const QByteArray& bytes) {
    try {
        _archive = std::make_shared<codec::ZipArchive>(bytes, Budget);
    } catch (const Error& error) {
        return onReadError(source() + ": " + error.message());
    }
    // An archive without entries gives 0 here; extractSome() then finishes at once, and count()
    // never divides by it.
    _totalFiles = static_cast<int>(_archive->entries().size());
    // Has to come before the first entry is written, or it would delete fresh files.
    if (forceUpdate)
        deleteTopLevelFolders();
    extractSome();
}

void ZipAsset::onReadError(const QString& message) {
    Log::error("ZipAsset.onReadError(event)", message, true);
    // The unreadable archive counts as one failed file, which brings the progress to 0.5 + 0.5 * 1
    // / 1 = 1.
    _totalFiles = 1;
    count(Outcome::Failed);
    finishedHandler(this);
}

void ZipAsset::deleteTopLevelFolders() const {
    const QString target = runtime::parentPath(destination());
    for (const codec::ZipEntry& entry : _archive->entries()) {
        // A folder entry "data/img/" becomes "data/img", and its first section "data" is what gets
        // removed. Folders are recognized by their size of 0, so an archive that lists none
        // deletes nothing here.
        const QString name = QDir::cleanPath(entry.name);
        if (entry.size == 0 && runtime::pathInside(target, name))
            runtime::tryRemovePath(target + u'/' + name.section(u'/', 0, 0));
    }
}

// Each written file takes a turn of the loop of its own, so the splash keeps moving.
void ZipAsset::extractSome() {
    // The handlers called by count() may dispose of this object, so that is checked before each
    // entry.
    while (_index < _totalFiles && !isDisposed()) {
        const Outcome outcome = extract(_archive->entries()[static_cast<std::size_t>(_index)]);
        count(outcome);
        // Skipped entries are quick and share a turn: the loop pauses after the 1st, 201st and
        // 401st of them, while a written or failed entry always ends the turn.
        if (outcome != Outcome::Skipped || _skippedFiles % SkipsPerTurn == 1) {
            after(1ms, &ZipAsset::extractSome);
            return;
        }
    }
    // Releases the archive before the end is announced.
    _archive = nullptr;
    finishedHandler(this);
}

ZipAsset::Outcome ZipAsset::extract(const codec::ZipEntry& entry) const {
    // An error is turned into an outcome, so one bad entry does not stop the rest.
    try {
        const auto path = runtime::pathInside(runtime::parentPath(destination()), QDir::cleanPath(entry.name));
        if (!path)
            throw Error("The entry \"" + entry.name + "\" does not lie inside the target folder.");
        if (entry.size == 0)
            return Outcome::Skipped;
        // Read once: every read of an entry spends the archive's budget.
        const QByteArray content = _archive->read(entry);
        // A file that is there already is kept only while it is whole: a cut or emptied one is copied again.
        if (!forceUpdate && runtime::exists(*path) && isWhole(*path, content))
            return Outcome::Skipped;
        // The inner try separates failed writes from errors in the archive: only the former are
        // storage faults. Both are then logged below.
        try {
            runtime::writeFile(*path, content);
        } catch (const Error& error) {
            runtime::storageFaults().noteWriteFailure(*path, error.message());
            throw;
        }
        return Outcome::Extracted;
    } catch (const Error& error) {
        Log::error("ZipAsset.onWriteError(event)", error.message(), true);
        return Outcome::Failed;
    }
}

// The size settles most cases without reading the copy.
bool ZipAsset::isWhole(const QString& path, const QByteArray& content) const {
    if (runtime::isDirectory(path) || runtime::fileFacts(path).size != content.size()) {
        Log::warning("ZipAsset.isWhole()", path + " differs from the installed copy and is copied again");
        return false;
    }
    try {
        // Files of equal size are compared by digest. A copy that cannot be read counts as damaged
        // and is written again.
        if (codec::sha256(runtime::readFile(path)) == codec::sha256(content))
            return true;
    } catch (const Error& error) {
        Log::warning("ZipAsset.isWhole()", error.message());
        return false;
    }
    Log::warning("ZipAsset.isWhole()", path + " differs from the installed copy and is copied again");
    return false;
}

void ZipAsset::count(Outcome outcome) {
    const auto [counter, handler] = outcome == Outcome::Extracted ? std::pair(&_extractedFiles, successHandler)
                                    : outcome == Outcome::Skipped ? std::pair(&_skippedFiles, skippedHandler)
                                                                  : std::pair(&_errorFiles, errorHandler);
    ++*counter;
    // Unpacking fills the upper half of the progress: four entries give 0.625, 0.75, 0.875 and 1.
    // This also moves _index on, so each entry must be counted exactly once.
    setProgress(0.5 + 0.5 * ++_index / _totalFiles);
    handler(this);
}

void AssetHandlerFactory::registerFileHandler(const Kind& kind, const QStringList& extensions) {
    // An empty list sets the handler for all extensions that have none of their own.
    if (extensions.isEmpty())
        kinds->fallback = kind;
    for (const QString& extension : extensions)
        kinds->byExtension[extension] = kind;
}

Ref<IAssetHandler> AssetHandlerFactory::getHandler(const QString& source, const QString& destination, bool forceUpdate,
                                                   IAssetHandler::Handler successHandler,
                                                   IAssetHandler::Handler errorHandler,
                                                   IAssetHandler::Handler progressHandler,
                                                   IAssetHandler::Handler skippedHandler) {
    // Without a match and without a fallback the result is null, which the caller has to expect.
    const Kind kind = kinds->byExtension.value(runtime::fileExtension(source), kinds->fallback);
    if (!kind)
        return nullptr;
    // The copy is not started yet: the caller still sets finishedHandler, which is not among the
    // arguments, and then calls copy().
    auto handler = kind(source, destination);
    handler->forceUpdate = forceUpdate;
    handler->successHandler = std::move(successHandler);
    handler->errorHandler = std::move(errorHandler);
    handler->progressHandler = std::move(progressHandler);
    handler->skippedHandler = std::move(skippedHandler);
    return handler;
}

} // namespace lm
