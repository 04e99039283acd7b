/*
 * Turns a login into its digest, remembers it, and defers the success call.
 */
#include "webapi/login.h"

#include "dialogs/feedback/busy_indicator.h"
#include "model/config/config.h"
#include "model/records/user.h"
#include "platform/codec/digests.h"
#include "webapi/wiring.h"

namespace lm {

QString Login::digest() const {
    return isPasswordEncrypted ? password : codec::md5Text(password);
}

void Login::remember() const {
    // Only the digest is known here; storing it as the password would have it digested again at
    // the next login.
    if (isPasswordEncrypted)
        return;
    if (Config::AUTO_LOGIN()) {
        Config::setLogin(name);
        Config::setPassword(password);
        if (Config::IS_DEVELOPER_MODUS())
            Config::storeDevCredentials(name, password);
    }
    User::getInstance().storeLoginInfos(name, password);
}

void Login::setOrganization(const Value& institution) {
    Organization::setName(institution["trading_name"].toString());
    Config::setLatestOrganization(Organization::NAME());
}

Callback<> Login::conclude(const Callback<>& success) {
    if (loginHooks().hasFileToOpen())
        BusyIndicator::show();
    // The returned call merely starts a timer. It has no owner and holds its own copy of the
    // handler, so it outlives the command, which is disposed meanwhile.
    return {Owner::none(), [success] { Clock::after(1ms, success); }};
}

} // namespace lm
