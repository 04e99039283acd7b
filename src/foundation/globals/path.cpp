/*
 * Builds service addresses on demand from a chosen base, or from the settings while none has been
 * chosen.
 */
#include "foundation/globals/path.h"

#include "platform/core/global.h"
#include "platform/runtime/settings.h"

#include <optional>

namespace lm {
namespace {

Global<std::optional<QString>> chosenAddress;

} // namespace

QString Path::DOMAIN_SERVICES() {
    return chosenAddress.get().value_or(runtime::settings().serviceUrl);
}

void Path::setDomainServices(const QString& address) {
    chosenAddress = address;
}

// "users" and "/users" both end in "/api/v2/users".
QString Path::API_V2(const QString& path) {
    return DOMAIN_SERVICES() + (path.startsWith('/') ? "/api/v2" : "/api/v2/") + path;
}

QString Path::SITE_PING() {
    return runtime::settings().siteUrl + "/ping.php";
}

} // namespace lm
