#pragma once

#include <QString>

namespace lm {

/// The addresses of the web service, each built from the base as it is at that moment. While no base is set they have
/// no host, and a request for one fails without touching the network.
struct Path {
    Path() = delete;

    /// The base address, without a trailing "/". It starts as the installation's service address.
    static QString DOMAIN_SERVICES();
    static void setDomainServices(const QString& address);

    static QString HELP() { return DOMAIN_SERVICES() + "/help"; }
    static QString SERVICES_PING() { return DOMAIN_SERVICES() + "/ping.php"; }
    static QString UPDATE_URL() { return DOMAIN_SERVICES() + "/platforms/updates"; }
    static QString UPDATE_TERMS() { return DOMAIN_SERVICES() + "/api/terms/download"; }
    /// `path` may come with or without its leading "/".
    static QString API_V2(const QString& path);

    /// On the product's public site, not on the web service.
    static QString SITE_PING();
};

} // namespace lm
