#pragma once

#include "foundation/react/abstract_promise.h"
#include "platform/core/value.h"

namespace lm {

class BinaryFileHandler;
class Http;

/// A named, versioned file of the web service. Every version fetched stays in the storage folder's "resources", and
/// without a connection the newest compatible one stands in.
///
/// Outcomes are remembered, so one object serves one load; make another to try again. It keeps itself while it works.
class Resource final : public AbstractPromise {
public:
    static constexpr const char* DELIMITER = "$$";

    /// A version of -1 means the latest. Throws for an id that is empty or no plain file name, and for a resolution
    /// other than "hd", "sd" and "none".
    explicit Resource(const QString& id, const QString& resolution = "none", int major = -1, int minor = -1);

    /// Finds the version, downloads it unless it is stored (progress 0 to 0.5), and reads it (0.5 to 1).
    Resource& load();
    /// Only finds the version.
    Resource& update();
    Resource& updateAndDownload();
    /// Downloads even when the file is stored. Throws when a lookup has already failed to find the version.
    Resource& download();
    /// Stops the lookup and the download; a read that is under way runs to its end.
    void cancel();

    /// The path of the local copy for the current versions.
    QString getFile() const;
    bool exists() const;
    QString url() const;

    const QString& id() const { return _id; }
    int major() const { return _major; }
    int minor() const { return _minor; }
    double progress() const { return _progress; }
    /// Why the latest lookup or download failed.
    const QString& error() const { return _error; }
    /// Nothing until a load has completed.
    const std::optional<QByteArray>& bytes() const { return _bytes; }
    bool verbose() const { return _verbose; }
    void setVerbose(bool verbose) { _verbose = verbose; }
    QString toString() const;

    template <class T>
    using Slot = Callback<T, Resource*>;
    /// Receives the service's version data, or an empty record when there was nothing to ask.
    Resource& onUpdateComplete(const Slot<Value>& slot) { return with(ON_UPDATE_COMPLETE, slot); }
    Resource& onUpdateError(const Slot<QString>& slot) { return with(ON_UPDATE_ERROR, slot); }
    Resource& onDownloadProgress(const Slot<double>& slot) { return with(ON_DOWNLOAD_PROGRESS, slot); }
    /// Receives the local file's path.
    Resource& onDownloadComplete(const Slot<QString>& slot) { return with(ON_DOWNLOAD_COMPLETE, slot); }
    Resource& onDownloadError(const Slot<QString>& slot) { return with(ON_DOWNLOAD_ERROR, slot); }
    Resource& onLoadProgress(const Slot<double>& slot) { return with(ON_LOAD_PROGRESS, slot); }
    Resource& onLoadComplete(const Slot<QByteArray>& slot) { return with(ON_LOAD_COMPLETE, slot); }
    Resource& onLoadError(const Slot<QString>& slot) { return with(ON_LOAD_ERROR, slot); }

protected:
    void onDispose() override;

private:
    template <class T>
    using Outcome = Action<T, Resource*>;
    static constexpr Outcome<Value> ON_UPDATE_COMPLETE{"onUpdateComplete"};
    static constexpr Outcome<QString> ON_UPDATE_ERROR{"onUpdateError"};
    static constexpr Outcome<double> ON_DOWNLOAD_PROGRESS{"onDownloadProgress"};
    static constexpr Outcome<QString> ON_DOWNLOAD_COMPLETE{"onDownloadComplete"};
    static constexpr Outcome<QString> ON_DOWNLOAD_ERROR{"onDownloadError"};
    static constexpr Outcome<double> ON_LOAD_PROGRESS{"onLoadProgress"};
    static constexpr Outcome<QByteArray> ON_LOAD_COMPLETE{"onLoadComplete"};
    static constexpr Outcome<QString> ON_LOAD_ERROR{"onLoadError"};

    template <class T>
    Resource& with(const Outcome<T>& action, const Slot<T>& slot) {
        storeSlot(action, slot);
        return *this;
    }
    /// A callback that keeps the resource alive for as long as it is stored.
    template <class T>
    Callback<T> holding(void (Resource::*method)(const T&));

    bool hasVersion() const { return _major >= 0 && _minor >= 0; }
    void findVersion();
    void onVersionAnswer(const Value& answer);
    void onLookupError(const QString& message);
    void takeLatestVersion(const Value& data);
    bool takeStoredVersion();
    void onDownloadAdvanced(const double& fraction);
    void onDownloaded(const QString& file);
    void onDownloadFailed(const QString& message);
    void read();
    void onReadAdvanced(const double& fraction);
    void onRead(const QByteArray& bytes);
    void onReadFailed(const QString& message);
    void trace(const QString& step) const;

    QString _id;
    QString _resolution;
    int _major;
    int _minor;
    double _progress = 0;
    QString _error;
    std::optional<QByteArray> _bytes;
    bool _verbose = false;
    bool _isLoading = false;
    bool _isDownloading = false;
    bool _isVersionFetched = false;
    Weak<Http> _lookup;
    Weak<BinaryFileHandler> _download;
};

} // namespace lm
