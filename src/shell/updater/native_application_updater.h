#pragma once

#include "platform/runtime/http_loader.h"
#include "shell/updater/update_descriptor.h"
#include "shell/updater/updater_errors.h"

namespace lm {

class HdiutilHelper;
namespace runtime {
class FileAppender;
}

/// One update of the installed program: reads what the service offers, downloads the installer, hands it to the system
/// and ends the program. Each step does nothing outside the state that it needs. Once disposed it acts no further.
class NativeApplicationUpdater final : public EventDispatcher {
public:
    static constexpr QStringView UNINITIALIZED = u"UNINITIALIZED", INITIALIZING = u"INITIALIZING", READY = u"READY",
                                 BEFORE_CHECKING = u"BEFORE_CHECKING", CHECKING = u"CHECKING";
    /// The descriptor has been read, whatever it offers.
    static constexpr QStringView AVAILABLE = u"AVAILABLE";
    static constexpr QStringView DOWNLOADING = u"DOWNLOADING", DOWNLOADED = u"DOWNLOADED", INSTALLING = u"INSTALLING";

    struct Status {
        bool available;
        QString version;
    };

    static constexpr EventType<> ON_INITIALIZED{"ON_INITIALIZED"};
    static constexpr EventType<> ON_DOWNLOAD_STARTED{"ON_DOWNLOAD_STARTED"};
    static constexpr EventType<runtime::HttpProgress> ON_DOWNLOAD_PROGRESS{"ON_DOWNLOAD_PROGRESS"};

    /// Preventing the default of these four holds back the step that would follow.
    static constexpr EventType<> ON_CHECK_STARTING{"ON_CHECK_STARTING"};
    static constexpr EventType<Status> ON_STATUS{"ON_STATUS"};
    static constexpr EventType<> ON_DOWNLOADED{"ON_DOWNLOADED"};
    static constexpr EventType<> ON_INSTALL_STARTING{"ON_INSTALL_STARTING"};

    static constexpr EventType<UpdaterError> ON_DESCRIPTOR_ERROR{"ON_DESCRIPTOR_ERROR"};
    static constexpr EventType<UpdaterError> ON_DOWNLOAD_ERROR{"ON_DOWNLOAD_ERROR"};
    static constexpr EventType<UpdaterError> ON_UPDATER_ERROR{"ON_UPDATER_ERROR"};

    NativeApplicationUpdater();
    ~NativeApplicationUpdater() override;

    void initialize();
    /// Runs all the following steps, each after the one before.
    void checkNow();
    void checkForUpdate();
    /// Shows the busy overlay, which the owner hides after an error.
    void downloadUpdate();
    /// An installer whose signature is not valid is never started.
    void installUpdate();

    QStringView currentState() const { return _state; }
    const QString& currentVersion() const { return _currentVersion; }
    /// "win", "mac", "deb" or "rpm"; empty on any other system.
    const QString& installerType() const { return _installerType; }
    const codec::XmlElement& updateDescriptor() const { return _descriptor; }
    const QString& updateVersion() const { return _offer.version; }
    const QString& updateDescription() const { return _offer.description; }
    const QString& updatePackageURL() const { return _offer.url; }
    const QString& installerFileName() const { return _offer.fileName; }
    const QString& downloadedFile() const { return _downloadedFile; }
    /// From `downloadUpdate()` until an error or a cancelled save dialog.
    bool isBusy() const { return _isBusy; }

    QString updateURL;
    std::function<bool(const QString& installed, const QString& offered)> isNewerVersionFunction = isNewerVersion;
    /// How the system's tools are looked for; replace it to play another system.
    std::function<bool(const QString& path)> hasSystemFile;

private:
    bool isIn(QStringView state) const { return _state == state && !isDisposed(); }
    bool runsOn(const char* system) const { return _system.contains(QLatin1String(system)); }
    void fail(const EventType<UpdaterError>& type, unsigned code, const QString& text);
    void readDescriptor();

    QString bareFileName() const;
    void downloadToTemporaryFolder();
    void askWhereToSave();
    void download(const QString& path);
    void storeBytes(const runtime::HttpProgress& progress);
    void finishDownload();
    void failDownload(const QString& reason);
    void closeTransfer();

    void installFromVolume();
    void verifyAndStart(const QString& installer);
    void start(const QString& installer);
    void endProgramSoon();

    void onDispose() override;

    QString _system;
    QStringView _state = UNINITIALIZED;
    QString _currentVersion;
    QString _installerType;
    codec::XmlElement _descriptor;
    UpdateOffer _offer;
    QString _downloadedFile;
    Ref<runtime::HttpLoader> _loader;
    std::unique_ptr<runtime::FileAppender> _output;
    Ref<HdiutilHelper> _diskImage;
    bool _goesOnByItself = false;
    bool _isBusy = false;
};

} // namespace lm
