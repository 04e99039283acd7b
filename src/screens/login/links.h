#pragma once

#include "platform/core/global.h"
#include "platform/runtime/settings.h"

namespace lm {

/// Pages of the platform's public site. Each is empty when the installation names no site.
struct Links {
    Links() = delete;

    static QString onSite(const QString& path) {
        const QString& site = runtime::settings().siteUrl;
        return site.isEmpty() ? QString() : site + path;
    }

    static QString LUMETRA() { return onSite("/"); }
    static inline Global<QString> FORGOT_LOGIN{[] { return onSite("/change_password_request"); }};
    static inline Global<QString> REGISTRATION{[] { return onSite("/registration"); }};
};

} // namespace lm
