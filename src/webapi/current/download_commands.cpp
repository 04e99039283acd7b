/*
 * Fetches whole addresses, either into memory or piece by piece into a file, and runs the dialog
 * that saves a cloud file. In the download to a file, a write error does not stop the request at
 * once: onData keeps its text in _fault, and onRequestEnd turns that into the failure.
 */
#include "webapi/current/download_commands.h"

#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/util/log.h"
#include "model/config/config.h"
#include "model/records/user.h"
#include "platform/runtime/files.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"
#include "services/lang/message.h"

namespace lm {

CMDGetBinary::CMDGetBinary(const QString& address, Callback<QByteArray> success, ErrorHandler error,
                           Callback<double> progress)
    : CMDAPI("GET", {}, std::move(error)), _success(std::move(success)) {
    // The path was left empty, so address() gives exactly this text; useApiV2 must stay false for
    // that.
    apiDomain = address;
    progressHandler = std::move(progress);
    request.largestAnswer = LargestFile;
}

CMDDownloadBinary::CMDDownloadBinary(const QString& address, QString destination, Callback<> success,
                                     ErrorHandler error, Callback<double> progress)
    : CMDGetBinary(address, success, std::move(error), std::move(progress)), _destination(std::move(destination)) {
    // Only what arrives between two progress events waits in memory.
    request.largestAnswer = LargestParsedAnswer;
}

// Defined here because the header only declares FileAppender, and the unique_ptr needs the
// complete type to delete it.
CMDDownloadBinary::~CMDDownloadBinary() = default;

void CMDDownloadBinary::onData() {
    // Taken before the check for a fault, so that after a failed write the remaining bytes are
    // dropped and do not pile up in memory.
    const QByteArray bytes = takeBody();
    if (!_fault.isEmpty())
        return;
    try {
        if (!_part) {
            // A part left over from an earlier run must go first, or the new bytes would be
            // appended to the old ones.
            runtime::removePath(partPath());
            _part = std::make_unique<runtime::FileAppender>(partPath());
        }
        _part->append(bytes);
    } catch (const Error& error) {
        _fault = error.message();
    }
}

Callback<> CMDDownloadBinary::onRequestEnd() {
    // Writes what came since the last progress event. If there was no such event, this is also
    // what opens the part, so that there is a file to move.
    onData();
    try {
        if (!_fault.isEmpty())
            throw Error(_fault);
        // Destroys the appender before the move, so that it no longer holds the file.
        _part.reset();
        runtime::moveFile(partPath(), _destination);
    } catch (const Error& error) {
        logError("onRequestEnd(event)", error.message());
        return failure(error.message());
    }
    return CMDGetBinary::onRequestEnd();
}

void CMDDownloadBinary::onDispose() {
    // After success the part is gone already.
    _part.reset();
    runtime::tryRemovePath(partPath());
    CMDGetBinary::onDispose();
}

CMDDownloadFile::CMDDownloadFile(QString url, const QString& saveAs, const QString& extension)
    : _url(std::move(url)), _fileName(saveAs + '.' + extension) {}

void CMDDownloadFile::execute(Callback<>) {
    holdSelf();
    BusyIndicator::show();
    // The text is added with "&", so the address must already have a query.
    if (const auto& user = User::getInstance(); !Config::USES_NEW_API() && user.isLoggedIn())
        _url += "&sessionId=" + user.sessionId();
    const auto onError = [this](const QString& error) {
        Log::error("CMDSaveWebImageLocal.onLoadError(event)", withoutSecrets(error));
        finish(Message::FILE_SAVE_ERROR());
    };
    // Each of the three callbacks ends in finish, which hides the indicator and disposes of the
    // command. The last one passes an empty text and so shows no alert.
    FileHandler::browseForSaveAndDownload(_url, _fileName,
                                          {this, [this] { finish(Message::FILE_SAVED_SUCCESSFULLY()); }},
                                          {this, onError}, {this, [this] { finish({}); }}, &BusyIndicator::setProgress);
}

void CMDDownloadFile::finish(const QString& message) {
    BusyIndicator::hide();
    if (!message.isEmpty())
        Modal::alert(message);
    dispose();
}

} // namespace lm
