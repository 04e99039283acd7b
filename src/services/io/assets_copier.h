#pragma once

#include "services/io/asset_handlers.h"

#include <deque>

namespace lm {

/// Brings one asset of the installation folder into the storage folder: a file is copied, a folder is copied file by
/// file, and a ".zip" or ".zlib" archive is unpacked. It starts when it is made, keeps itself, and always completes.
class AssetsCopier final : public Object {
public:
    using Handler = Callback<Ref<AssetsCopier>>;

    /// `file` is relative to both folders. `forceCopy` replaces what exists. When the asset is missing, `throwError`
    /// logs that, and `completeHandler` runs before `make` returns, with no progress call.
    AssetsCopier(QString file, Handler completeHandler, Handler progressHandler = {}, bool forceCopy = false,
                 bool throwError = false);

    double progress() const { return _progress; }
    int errorFiles() const { return _errorFiles; }
    /// The start-up report's columns, and this asset's row once it is complete.
    static QStringList logTitles();
    const QStringList& logRow() const { return _logRow; }
    QString toString() const { return "[AssetsCopier source:'" + _source + "']"; }

protected:
    void construct() override;
    void onDispose() override;

private:
    void reportMissing();
    void copyFile();
    void scan(const QString& folder);
    void copyNext();
    void onCopiedFromFolder(IAssetHandler* handler);
    void setProgress(double progress);
    void complete();
    void writeLogRow();

    QString _file;
    QString _source;
    QString _destination;
    Handler _completeHandler;
    Handler _progressHandler;
    bool _forceCopy;
    bool _throwError;

    std::deque<Ref<IAssetHandler>> _pending; ///< The first one is at work.
    int _pendingScans = 0;
    bool _hasCurrentFailed = false;
    double _progress = 0;

    QString _status = "processed";
    Millis _startTime = Clock::now();
    int _totalFiles = 0;
    int _copiedFiles = 0;
    int _skippedFiles = 0;
    int _errorFiles = 0;
    QStringList _logRow;
};

} // namespace lm
