/*
 * Fills the hooks through which the model and language code start web commands. The error report,
 * language change and download hooks each build a fresh command per call and execute it at once.
 * The login hooks are one shared object, filled elsewhere.
 */
#include "webapi/wiring.h"

#include "model/hooks.h"
#include "model/records/user.h"
#include "platform/core/global.h"
#include "services/lang/language.h"
#include "webapi/current/account_commands.h"
#include "webapi/current/cmd_log_error.h"
#include "webapi/current/download_commands.h"
#include "webapi/legacy/cmd_web_service.h"

namespace lm {

LoginHooks& loginHooks() {
    static Global<LoginHooks> hooks;
    return hooks;
}

void connectWebApi() {
    auto& hooks = modelHooks();
    hooks.postErrorReport = [](const QString& title, const QString& message) {
        make<CMDLogError>(title, message)->execute();
    };
    // With an empty token nothing is sent, and onFailure is not called either.
    hooks.postLanguageChange = [](const Ref<Language>& language, const Callback<>& onFailure) {
        if (!User::getInstance().apiToken().isEmpty()) // The user's hash outlasts a logout.
            make<CMDChangeLanguage>(*language, nullptr, onFailure)->execute();
    };
    hooks.cancelLegacyRequests = &CMDWebService::cancelActiveCommandsWithError;
    Language::downloader() = [](const QString& url, const QString& path, Callback<> success) {
        make<CMDDownloadBinary>(url, path, std::move(success))->execute();
    };
}

} // namespace lm
