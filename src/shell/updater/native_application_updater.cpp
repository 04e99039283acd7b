#include "shell/updater/native_application_updater.h"

#include "dialogs/feedback/busy_indicator.h"
#include "model/config/config.h"
#include "model/monitoring/tracking.h"
#include "platform/runtime/desktop.h"
#include "platform/runtime/device.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/installers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/window/application.h"
#include "services/kiln_zephyr_wrappers/file_back_ends.h"
#include "services/lang/term.h"
#include "shell/updater/hdiutil_helper.h"

#include <QUrl>

namespace lm {

using runtime::HttpLoader;
using Code = UpdaterErrorCodes;

namespace {

constexpr Millis ExitDelay = 200ms;
constexpr auto CommandProcessor = R"(C:\Windows\System32\cmd.exe)";

bool canRequest(const QString& url) {
    return !QUrl::fromUserInput(url).host().isEmpty();
}

runtime::InstallerKind kindOf(const QString& installerType) {
    using enum runtime::InstallerKind;
    return installerType == "mac" ? MacPackage : installerType == "deb" ? Deb : installerType == "rpm" ? Rpm : Windows;
}

} // namespace

NativeApplicationUpdater::NativeApplicationUpdater()
    : hasSystemFile(runtime::exists), _system(runtime::device().os.toLower()) {}

NativeApplicationUpdater::~NativeApplicationUpdater() {
    closeTransfer();
}

void NativeApplicationUpdater::initialize() {
    if (!isIn(UNINITIALIZED))
        return;
    _state = INITIALIZING;
    _currentVersion = Config::VERSION;
    if (runsOn("win"))
        _installerType = "win";
    else if (runsOn("mac"))
        _installerType = "mac";
    else if (runsOn("linux"))
        _installerType = hasSystemFile("/usr/bin/dpkg") ? "deb" : "rpm";
    else
        fail(ON_UPDATER_ERROR, Code::ERROR_9000, "Not supported os type!");

    _state = READY;
    dispatch(ON_INITIALIZED);
}

void NativeApplicationUpdater::fail(const EventType<UpdaterError>& type, unsigned code, const QString& text) {
    _isBusy = false;
    dispatch(type, {text, code});
}

void NativeApplicationUpdater::checkNow() {
    if (!isIn(READY))
        return;
    _state = BEFORE_CHECKING;
    _goesOnByItself = dispatch(ON_CHECK_STARTING);
    if (_goesOnByItself)
        checkForUpdate();
}

void NativeApplicationUpdater::checkForUpdate() {
    trackAction("start-check-updates");
    if (!isIn(BEFORE_CHECKING))
        return;
    _state = CHECKING;
    if (!canRequest(updateURL))
        return fail(ON_DESCRIPTOR_ERROR, Code::ERROR_9002,
                    "Error downloading update descriptor file: no valid address: " + updateURL);

    _loader = make<HttpLoader>();
    _loader->on(HttpLoader::COMPLETE, this, &NativeApplicationUpdater::readDescriptor);
    _loader->on(HttpLoader::IO_ERROR, this, [this](const QString& reason) {
        fail(ON_DESCRIPTOR_ERROR, Code::ERROR_9003, "IO Error downloading update descriptor file: " + reason);
    });
    runtime::HttpRequest request{.url = updateURL};
    if (Config::IS_DEVELOPER_MODUS())
        request.headers = {{"Lumetras-Mode", "DEV"}};
    _loader->load(request);
}

void NativeApplicationUpdater::readDescriptor() {
    trackAction("end-check-updates");
    try {
        _descriptor = codec::XmlElement::parse(_loader->takeData());
    } catch (const Error& error) {
        return fail(ON_DESCRIPTOR_ERROR, Code::ERROR_9003,
                    "IO Error downloading update descriptor file: " + error.message());
    }
    _offer = UpdateOffer::read(_descriptor, _installerType);
    _state = AVAILABLE;
    const bool available =
        isNewerVersionFunction(_currentVersion, _offer.version) && !_offer.version.isEmpty() && !_offer.url.isEmpty();
    if (dispatch(ON_STATUS, {available, _offer.version}) && available && _goesOnByItself)
        downloadUpdate();
}

void NativeApplicationUpdater::downloadUpdate() {
    if (!isIn(AVAILABLE) || std::exchange(_isBusy, true))
        return;
    trackAction("start-download-update");
    BusyIndicator::show();
    if (_offer.isAutomatic)
        downloadToTemporaryFolder();
    else
        askWhereToSave();
}

QString NativeApplicationUpdater::bareFileName() const {
    return runtime::pathSegment(_offer.fileName.section(u'/', -1).section(u'\\', -1)).value_or(QString());
}

void NativeApplicationUpdater::downloadToTemporaryFolder() {
    QString folder;
    try {
        folder = runtime::createTemporaryDirectory();
    } catch (const Error& error) {
        return failDownload(error.message());
    }
    Config::setTemporaryDir(folder);
    const QString name = bareFileName();
    download(runtime::resolvePath(
        folder, name.isEmpty() ? runtime::pathSegment(QUrl(_offer.url).fileName()).value_or("installer") : name));
}

void NativeApplicationUpdater::askWhereToSave() {
    const Callback<> cancel{this, [this] {
                                _isBusy = false;
                                BusyIndicator::hide();
                            }};
    const auto save = [this, cancel](const QString& path) {
        IFileHandler::confirmReplacing(path, {this, [this, path] { download(path); }}, cancel);
    };
    runtime::desktop().chooseFile({.kind = runtime::FileDialog::Kind::Save,
                                   .title = term("WINDOW_TITLE_SAVE_INSTALLER"),
                                   .path = runtime::desktopPath(bareFileName())},
                                  {this, save}, cancel);
}

void NativeApplicationUpdater::download(const QString& path) {
    _downloadedFile = path;
    if (!canRequest(_offer.url))
        return fail(ON_DOWNLOAD_ERROR, Code::ERROR_9004,
                    "Error downloading update file: no valid address: " + _offer.url);
    try {
        runtime::writeFile(path, {});
        _output = std::make_unique<runtime::FileAppender>(path);
    } catch (const Error& error) {
        return failDownload(error.message());
    }

    _loader = make<HttpLoader>();
    _loader->on(HttpLoader::OPEN, this, [this] {
        _state = DOWNLOADING;
        dispatch(ON_DOWNLOAD_STARTED);
    });
    _loader->on(HttpLoader::PROGRESS, this, &NativeApplicationUpdater::storeBytes);
    _loader->on(HttpLoader::COMPLETE, this, &NativeApplicationUpdater::finishDownload);
    _loader->on(HttpLoader::IO_ERROR, this, &NativeApplicationUpdater::failDownload);
    _loader->load({.url = _offer.url});
}

void NativeApplicationUpdater::storeBytes(const runtime::HttpProgress& progress) {
    try {
        _output->append(_loader->takeData());
    } catch (const Error& error) {
        return failDownload(error.message());
    }
    dispatch(ON_DOWNLOAD_PROGRESS, progress);
}

void NativeApplicationUpdater::finishDownload() {
    trackAction("completed-update-download");
    _output.reset();
    _state = DOWNLOADED;
    if (dispatch(ON_DOWNLOADED) && _goesOnByItself)
        installUpdate();
}

void NativeApplicationUpdater::failDownload(const QString& reason) {
    trackAction("error-update-download");
    closeTransfer();
    fail(ON_DOWNLOAD_ERROR, Code::ERROR_9005, "Error downloading update file: " + reason);
}

void NativeApplicationUpdater::closeTransfer() {
    disposeAndClear(_loader);
    // Half an installer must not lie about, looking like a whole one.
    if (std::exchange(_output, nullptr))
        runtime::tryRemovePath(_downloadedFile);
}

void NativeApplicationUpdater::installUpdate() {
    if (!isIn(DOWNLOADED))
        return;
    trackAction("install-update");
    if (_installerType != "mac")
        return verifyAndStart(_downloadedFile);

    disposeAndClear(_diskImage);
    _diskImage = make<HdiutilHelper>(_downloadedFile);
    _diskImage->on(HdiutilHelper::ON_ATTACHED, this, &NativeApplicationUpdater::installFromVolume);
    _diskImage->on(HdiutilHelper::ON_ATTACH_ERROR, this,
                   [this] { fail(ON_UPDATER_ERROR, Code::ERROR_9008, "Error attaching dmg file!"); });
    _diskImage->attach();
}

void NativeApplicationUpdater::installFromVolume() {
    if (!_offer.isAutomatic)
        return endProgramSoon();
    for (const QString& file : runtime::listDirectory(_diskImage->mountPoint()))
        if (runtime::fileExtension(file) == "pkg")
            return verifyAndStart(file);
    fail(ON_UPDATER_ERROR, Code::ERROR_9007, "Mounted volume should contain only 1 install file!");
}

void NativeApplicationUpdater::verifyAndStart(const QString& installer) {
    const auto proceed = [this, installer](bool isSigned) {
        if (!isSigned)
            fail(ON_UPDATER_ERROR, Code::ERROR_9009, "The installer's signature is not valid!");
        else if (isIn(DOWNLOADED) && dispatch(ON_INSTALL_STARTING) && !isDisposed())
            start(installer);
    };
    runtime::verifyInstaller(kindOf(_installerType), installer, {this, proceed});
}

void NativeApplicationUpdater::start(const QString& installer) {
    _state = INSTALLING;
    const auto refuse = [this] { fail(ON_UPDATER_ERROR, Code::ERROR_9010, "The installer could not be started!"); };
    if (_installerType != "win")
        return runtime::desktop().openFile(installer, {}) ? endProgramSoon() : refuse();

    const auto process = runtime::startProcess(
        runtime::windowsInstallerCommand(installer, hasSystemFile(CommandProcessor) ? CommandProcessor : ""));
    process->on(runtime::Process::EXIT, this, &NativeApplicationUpdater::endProgramSoon);
    process->on(runtime::Process::FAILED, this, refuse);
}

void NativeApplicationUpdater::endProgramSoon() {
    after(ExitDelay, [] { runtime::Application::exit(); });
}

void NativeApplicationUpdater::onDispose() {
    closeTransfer();
    disposeAndClear(_diskImage);
    EventDispatcher::onDispose();
}

} // namespace lm
