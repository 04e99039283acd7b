#include "shell/help/help.h"

#include "dialogs/modals/modal.h"
#include "foundation/globals/globals.h"
#include "model/config/config.h"
#include "model/monitoring/network_monitor.h"
#include "model/records/user.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/native_stage.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/runtime/desktop.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/settings.h"
#include "services/io/pdf_handlers.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"
#include "services/lang/language.h"
#include "services/lang/term.h"
#include "shell/modules/application_module.h"

namespace lm {
namespace {

bool isOffline() {
    return !NetworkMonitor::available() || Config::IS_OFFLINE_VERSION();
}

/// `failed` comes later, when the system has no browser to show the page.
bool openPage(const QString& address, const Callback<>& failed) {
    // A module's address comes from the service, and any other scheme could start a program.
    const QString scheme = QUrl(address).scheme();
    return (scheme == "http" || scheme == "https") && runtime::desktop().openUrl(address, failed);
}

/// In the user's language; empty for a name that leads out of the folder.
QString helpPdf(const QString& name) {
    const auto& language = User::getInstance().language();
    const QString suffix = language ? language->abbreviation2().toLower() : "en";
    return runtime::pathInside(FileHandler::applicationStorageDirectory("help"), name + '_' + suffix + ".pdf")
        .value_or(QString());
}

bool openPdf(const QString& name) {
    const QString file = helpPdf(name);
    const auto viewer = PDFHandlerFactory::getPdfHandler();
    if (!viewer || file.isEmpty() || !FileHandler::fileExists(file))
        return false;
    // The user can still open the file by hand, so the notice names it.
    viewer->open(file, {Owner::none(), [file] { Modal::alert(term("HELP_NOT_SHOWN_$", file)); }});
    return true;
}

void openOfflineHelp() {
    if (openPdf("help"))
        return;
    const bool hasViewer = PDFHandlerFactory::getPdfHandler() != nullptr;
    Modal::alert(hasViewer ? term("HELP_FILE_MISSING_$", helpPdf("help")) : term("NO_OFFLINE_HELP_AVAILABLE"));
}

void onKeyDown(const display::KeyboardEvent& event) {
    if (event.key != Key::F1 || event.isRepeat)
        return;
    const ApplicationModule* module = ApplicationModule::instance();
    if (module && module->appInfo())
        Help::openModuleHelp(*module->appInfo());
    else
        Help::openGenericHelp();
}

} // namespace

void Help::init() {
    // Ahead of any dialog or overlay, which keeps the other keys to itself: help stays within reach.
    kit::FocusManager::keepWithinReach(Key::F1);
    stelkStage().nativeStage().on(display::KeyboardEvent::KEY_DOWN, Owner::none(), &onKeyDown, {.priority = 2});
}

void Help::openModuleHelp(const ModuleInfo& module) {
    if (!(isOffline() ? openPdf(module.id) : openPage(module.helpURL, {Owner::none(), &Help::openGenericHelp})))
        openGenericHelp();
}

void Help::openGenericHelp() {
    if (isOffline() || !openPage(runtime::settings().siteUrl, {Owner::none(), &openOfflineHelp}))
        openOfflineHelp();
}

} // namespace lm
