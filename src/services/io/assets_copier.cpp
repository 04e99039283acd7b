/*
 * Copies one file, folder or archive from the installation folder into the storage folder. A
 * single source goes to one handler; a folder is first scanned over several timer turns into the
 * queue, which is then worked off one handler at a time. When the source exists, each route ends
 * in complete(), which writes the log row and calls the completion handler later. A missing source
 * is reported at once instead.
 */
#include "services/io/assets_copier.h"

#include "foundation/util/log.h"
#include "foundation/util/system.h"
#include "platform/core/numbers.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"

namespace lm {

AssetsCopier::AssetsCopier(QString file, Handler completeHandler, Handler progressHandler, bool forceCopy,
                           bool throwError)
    : _file(std::move(file)), _source(runtime::installationPath(_file)), _destination(runtime::storagePath(_file)),
      _completeHandler(std::move(completeHandler)), _progressHandler(std::move(progressHandler)), _forceCopy(forceCopy),
      _throwError(throwError) {}

QStringList AssetsCopier::logTitles() {
    return {"asset file/folder", "status",    "total files", "total copied files", "total skipped files",
            "total error files", "total time"};
}

void AssetsCopier::construct() {
    AssetHandlerFactory::registerFileHandler(&make<GenericAsset, const QString&, const QString&>);
    AssetHandlerFactory::registerFileHandler(&make<ZipAsset, const QString&, const QString&>, {"zip", "zlib"});

    if (_forceCopy)
        runtime::tryRemovePath(_destination);
    if (!runtime::exists(_source))
        return reportMissing();

    // The hold lasts until complete() lets go, so the scans and copies outlive a caller that keeps
    // no reference. The missing-source route returns above and needs none.
    holdSelf();
    // On a desktop an existing destination is not enough to skip the asset: a folder is scanned
    // again, and files absent from the destination are filled in.
    if (!_forceCopy && runtime::exists(_destination) && !System::isDesktop()) {
        _status = "skipped";
        complete();
    } else if (runtime::isDirectory(_source)) {
        _pendingScans = 1;
        scan({});
    } else {
        copyFile();
    }
}

void AssetsCopier::reportMissing() {
    _status = "empty/not needed";
    writeLogRow();
    if (_throwError)
        Log::error("AssetsCopy()", "File doesn't exist: " + _file, true);
    _completeHandler(ref(this));
}

void AssetsCopier::copyFile() {
    // An archive raises one of these per entry, so five entries with three extracted and two
    // skipped give total 5, copied 3, skipped 2.
    const auto counting = [this](int& counter) -> IAssetHandler::Handler {
        return {this, [this, &counter] { ++counter, ++_totalFiles; }};
    };
    const auto handler = AssetHandlerFactory::getHandler(
        _source, _destination, _forceCopy, counting(_copiedFiles), counting(_errorFiles),
        {this, [this](IAssetHandler* working) { setProgress(working->progress()); }}, counting(_skippedFiles));
    handler->finishedHandler = {this, &AssetsCopier::complete};
    _pending.push_back(handler);
    handler->copy();
}

void AssetsCopier::scan(const QString& folder) {
    int subfolders = 0;
    for (const QString& entry : runtime::listDirectory(_source + folder)) {
        const QString name = runtime::fileName(entry);
        const QString path = folder + u'/' + name;
        if (runtime::isDirectory(entry)) {
            // Counted before the timer is set, so this scan's own decrement cannot reach zero
            // while subfolders wait. With two subfolders the root goes from 1 to 3, then each
            // finished scan takes one off, and the last starts the copying.
            ++_pendingScans;
            after(10ms * ++subfolders, [this, path] { scan(path); });
            continue;
        }
        ++_totalFiles;
        // A leading dot marks a hidden file except on Windows; such a file is skipped even under a
        // forced copy.
        const bool isHidden = name.startsWith(u'.') && !System::isWindows();
        if (isHidden || (!_forceCopy && runtime::exists(_destination + path)))
            ++_skippedFiles;
        else
            _pending.push_back(AssetHandlerFactory::getHandler(entry, _destination + path, _forceCopy));
    }
    if (--_pendingScans == 0)
        copyNext();
}

// An archive inside a folder counts as one file, which has failed when any of its entries has.
void AssetsCopier::copyNext() {
    if (_pending.empty())
        return complete();
    _hasCurrentFailed = false;
    _pending.front()->errorHandler = {this, [this] { _hasCurrentFailed = true; }};
    _pending.front()->finishedHandler = {this, &AssetsCopier::onCopiedFromFolder};
    _pending.front()->copy();
}

void AssetsCopier::onCopiedFromFolder(IAssetHandler* handler) {
    // The queue may hold the last reference to the handler, so it is disposed before it is popped.
    handler->dispose();
    _pending.pop_front();
    ++(_hasCurrentFailed ? _errorFiles : _copiedFiles);
    // The total is final here, because copying starts after the last scan. With ten files, four
    // skipped and one just copied, this reports 0.5.
    setProgress(double(_copiedFiles + _skippedFiles + _errorFiles) / _totalFiles);
    copyNext();
}

void AssetsCopier::setProgress(double progress) {
    _progress = progress;
    _progressHandler(ref(this));
}

void AssetsCopier::complete() {
    // The row is written first, so that both handlers can read it. Progress 1 is sent only if the
    // folder copy has not already reached it.
    writeLogRow();
    if (_progress < 1)
        setProgress(1);
    after(100ms, [this] {
        letGo();
        _completeHandler(ref(this));
    });
}

void AssetsCopier::writeLogRow() {
    _logRow = {u'/' + _file, _status};
    for (const int count : {_totalFiles, _copiedFiles, _skippedFiles, _errorFiles})
        _logRow << QString::number(count);
    _logRow << numberText(roundHalfUp((Clock::now() - _startTime).count()) / 1000) + " seconds";
}

void AssetsCopier::onDispose() {
    // The queue is emptied before its handlers are disposed.
    for (const auto& handler : std::exchange(_pending, {}))
        handler->dispose();
    Object::onDispose();
}

} // namespace lm
