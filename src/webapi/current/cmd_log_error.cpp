/*
 * Reports an error to the service with its title, the current screen and the message, which passes
 * through withoutSecrets first. If the program is known to be offline or has no service address,
 * execute disposes of the command and sends nothing.
 */
#include "webapi/current/cmd_log_error.h"

#include "model/monitoring/analytics.h"

namespace lm {

CMDLogError::CMDLogError(const QString& title, const QString& message, Callback<> success, ErrorHandler error)
    : CMDAcknowledged("POST", "/log/error", std::move(success), std::move(error)) {
    setJsonData(Value::map({{"title", title}, {"screen", Analytics::scope()}, {"message", withoutSecrets(message)}}));
    logsLocally = true;
}

void CMDLogError::execute(Callback<>) {
    if (isKnownOffline() || apiDomain.isEmpty())
        dispose();
    else
        CMDAPI::execute();
}

} // namespace lm
