/*
 * Leads the user through an update check. `check` puts a new handler into `current` and
 * initializes its updater; from there the updater's events drive everything: initialized starts
 * the check, the status leads to a question or a notice, and the download reports to the busy
 * indicator. Errors end in an alert, except a descriptor error while the check is still silent.
 */
#include "shell/updater/update_handler.h"

#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/globals/path.h"
#include "foundation/util/log.h"
#include "foundation/util/system.h"
#include "model/config/config.h"
#include "model/records/user.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/updater/native_application_updater.h"

namespace lm {

using Updater = NativeApplicationUpdater;

namespace {

Global<Ref<UpdateHandler>> current;

// The user gets a general message, and the error's own text goes to the log.
void reportFailure(const QString& source, const UpdaterError& error) {
    BusyIndicator::hide();
    Modal::alert(Message::UPDATE_ERROR());
    Log::error(source, error.text);
}

} // namespace

bool UpdateHandler::isPossible() {
    return User::getInstance().isValidUser() && !System::isLinux() && !System::isTablet() && !System::isPhone() &&
           Config::CHECK_FOR_UPDATES();
}

void UpdateHandler::check(bool silent) {
    if (!isPossible())
        return;
    // Destroyed and not merely replaced, so that the former updater is disposed before the new
    // check starts.
    if (current)
        current->destroy();
    // Stored before `initialize`, so that `instance` already returns this handler if an event
    // comes within that call.
    current = make<UpdateHandler>(silent);
    current->updater().initialize();
}

UpdateHandler* UpdateHandler::instance() {
    return current.get().get();
}

UpdateHandler::UpdateHandler(bool silent) : _updater(make<Updater>()), _silentCheck(silent) {
    _updater->updateURL = Path::UPDATE_URL();
    _updater->once(Updater::ON_INITIALIZED, this, [this] { _updater->checkNow(); });
    _updater->on(Updater::ON_STATUS, this,
                 [this](const Updater::Status& status, Event& event) { onStatus(status.available, event); });
    _updater->on(Updater::ON_DESCRIPTOR_ERROR, this, [this] {
        if (!_silentCheck)
            Modal::alert(term("SERVICE_CONNECTION_FAILED"));
    });
    _updater->on(Updater::ON_DOWNLOAD_PROGRESS, this, [](const runtime::HttpProgress& progress) {
        // Without a known total there is no fraction to show, so the indicator gets NaN.
        BusyIndicator::setProgress(progress.bytesTotal > 0 ? progress.fraction() : NaN);
    });
    _updater->on(Updater::ON_DOWNLOAD_ERROR, this,
                 [](const UpdaterError& error) { reportFailure("UpdateHandler.onDownloadError(event)", error); });
    _updater->on(Updater::ON_UPDATER_ERROR, this,
                 [](const UpdaterError& error) { reportFailure("UpdateHandler.onError(event)", error); });
}

void UpdateHandler::onStatus(bool isAvailable, Event& event) {
    // Silence lasts only until the first status: the flag is cleared here, and a later descriptor
    // error is shown.
    const bool wasSilent = std::exchange(_silentCheck, false);
    if (isAvailable) {
        // The event's default action is stopped, so that the download waits for the user's yes.
        event.preventDefault();
        Modal::confirm(Message::UPDATE_AVAILABLE(), {_updater, &Updater::downloadUpdate}, {}, {}, Word::YES(),
                       Word::NO());
    } else if (!wasSilent) {
        Modal::alert(Message::NO_UPDATE_AVAILABLE());
    }
}

void UpdateHandler::destroy() {
    // Asked before `dispose`, which disposes the updater. When the updater is idle the indicator
    // is left alone, as it may be showing other work.
    if (!isDisposed() && _updater->isBusy())
        BusyIndicator::hide();
    dispose();
}

void UpdateHandler::onDispose() {
    _updater->dispose();
    Object::onDispose();
}

} // namespace lm
