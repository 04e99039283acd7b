/*
 * Logs a user in and out of the legacy service. An accepted login is turned into program state
 * step by step, and its success handler is called last, after a short delay.
 */
#include "webapi/legacy/session_commands.h"

#include "dialogs/feedback/toast.h"
#include "foundation/globals/path.h"
#include "foundation/util/system.h"
#include "model/config/config.h"
#include "model/records/user.h"
#include "platform/runtime/settings.h"
#include "services/lang/language.h"
#include "webapi/wiring.h"

namespace lm {

WSCMDLogin::WSCMDLogin(const QString& login, const QString& password, Callback<> success, ErrorHandler error,
                       bool isPasswordEncrypted)
    : CMDWebService("/Users/login", std::move(error)), _login{login, password, isPasswordEncrypted},
      _success(std::move(success)) {
    // Replaces the base address only; "/Users/login" is still appended.
    if (const QString& own = runtime::settings().legacyLoginUrl; !own.isEmpty())
        service = own;
    addVariable("applicationVersion", "0.99.103");
    addVariable("platform", System::OS());
    addVariable("login", login);
    addVariable("password", _login.digest());
    if (const auto language = Config::LANGUAGE())
        addVariable("language_id", language->id);
    showsBusyIndicator = true;
    logsLocally = true;
}

Callback<> WSCMDLogin::accept(const Value& answer) {
    const Value user = answer["data"];
    if (user["userMessage"].toBool())
        Toast::pushMessage(user["userMessage"].toString());

    const auto modules = codec::XmlElement::parse(user["modules"].toString().toUtf8());
    loginHooks().takeModulesXml(modules);
    // Commands read the service address when they are built, so those created from now on use the
    // new one. In developer mode the suggestion counts only if the configuration allows it.
    if (modules.hasAttribute("serviceUrl") && (!Config::IS_DEVELOPER_MODUS() || Config::USE_SUGGESTED_SERVICES()))
        Path::setDomainServices(modules.attribute("serviceUrl"));
    Login::setOrganization(user["institute"]);
    User::setUser(user);
    // Comes after `setUser`, because it stores the login's details in the current user.
    _login.remember();
    return Login::conclude(_success);
}

WSCMDLogout::WSCMDLogout() : CMDWebService("/Users/logout", {}) {
    addVariable("applicationVersion", Config::VERSION);
    addVariable("platform", System::OS());
    logsLocally = true;
}

void WSCMDLogout::execute(Callback<>) {
    // Forgetting comes before sending, so it happens offline too. The request still names the
    // session, whose id was copied into the form at construction.
    User::getInstance().storeLoginInfos({}, {});
    User::getInstance().deleteSessionID();
    CMDWebService::execute();
}

} // namespace lm
