/*
 * Gives legacy commands their common fields, their test of success and a way to cancel them as a
 * group, apart from commands of other families.
 */
#include "webapi/legacy/cmd_web_service.h"

#include "foundation/globals/path.h"
#include "model/config/config.h"
#include "model/records/user.h"
#include "services/lang/message.h"

namespace lm {
namespace {

bool isLegacy(const WebCommand& command) {
    return dynamic_cast<const CMDWebService*>(&command);
}

} // namespace

CMDWebService::CMDWebService(QString action, ErrorHandler error)
    : WebCommand(std::move(error)), service(Path::DOMAIN_SERVICES()), action(std::move(action)) {
    addHeader("Lumetras-Version", Config::VERSION);
    addVariable("accessInterface", "lumetras");
    // The session is read at construction, so a command built before login carries none, even if
    // it runs later. The flag lets a 401 be told as an ended session.
    if (const auto& user = User::getInstance(); user.isLoggedIn()) {
        addVariable("sessionId", user.sessionId());
        _namesSession = true;
    }
}

void CMDWebService::cancelActiveCommandsWithError() {
    cancelActive(isLegacy, true);
}

void CMDWebService::cancelActiveCommandsWithoutErrors() {
    cancelActive(isLegacy, false);
}

// {} and {"status": 0} pass, {"status": 3} and a bare list do not.
bool CMDWebService::isSuccess(const Value& answer) const {
    return answer.isMap() && (answer["status"].isNull() || answer["status"].toNumber() == 0);
}

QString CMDWebService::offlineMessage() const {
    return Message::YOU_NEED_INTERNET();
}

} // namespace lm
