#include "model/monitoring/network_monitor.h"

#include "foundation/globals/session.h"
#include "model/config/config.h"
#include "model/hooks.h"
#include "platform/runtime/device.h"
#include "platform/runtime/url_monitor.h"
#include "services/kiln_zephyr_wrappers/net_monitor.h"
#include "services/lang/message.h"

namespace lm {
namespace {

Global<Ref<NetMonitor>> siteMonitor;

} // namespace

void NetworkMonitor::start() {
    NetworkMonitor& monitor = getInstance();
    if (!monitor._poller) {
        monitor._hasAddress = !Path::DOMAIN_SERVICES().isEmpty();
        monitor._poller = make<runtime::UrlMonitor>(Path::SERVICES_PING());
        monitor._poller->setPollInterval(5s);
        monitor._poller->on(runtime::UrlMonitor::STATUS, &monitor, &NetworkMonitor::onStatus);
    }
    monitor._poller->stop();
    monitor._poller->start();
}

void NetworkMonitor::stop() {
    if (const auto& poller = getInstance()._poller)
        poller->stop();
}

bool NetworkMonitor::available() {
    return session().serviceAvailable();
}

bool NetworkMonitor::checkOrInformAboutConnection() {
    if (!available() && !Config::IS_OFFLINE_VERSION() && ALERT_ON_MONITOR_CHECKING)
        modelHooks().alert(ALERT_MESSAGE->isEmpty() ? Message::YOU_NEED_INTERNET() : *ALERT_MESSAGE);
    return available();
}

QString NetworkMonitor::hardwareAddress() {
    QString& address = getInstance()._hardwareAddress;
    if (address.isEmpty())
        address = runtime::hardwareAddresses().value(0);
    if (address.isEmpty())
        address = Config::UNIQUE_INSTALL_ID();
    return address;
}

void NetworkMonitor::onStatus(bool isReachable) {
    session().serviceReachable = isReachable;
    if (!isReachable)
        announceLoss();
    else if (const auto toastId = std::exchange(_toastId, {}))
        modelHooks().removeToast(*toastId);
    _isChecked = true;
    dispatch(isReachable ? NetworkEvent::ONLINE : NetworkEvent::OFFLINE);
}

void NetworkMonitor::announceLoss() {
    // An installation without a service is offline by design, which is no news.
    const bool expectsService = _hasAddress && (Config::IS_ONLINE_VERSION() || Config::IS_LOCALSERVER_VERSION());
    if (!_showsMessages || !expectsService || _toastId)
        return;
    if (modelHooks().pushToast)
        _toastId = modelHooks().pushToast(Message::NO_NETWORK_CONNECTIVITY());
    modelHooks().cancelLegacyRequests();
}

void NetworkMonitor::onDispose() {
    disposeAndClear(_poller);
    EventDispatcher::onDispose();
}

void LumetrasNetworkMonitor::start() {
    if (!siteMonitor)
        siteMonitor = make<NetMonitor>(Path::SITE_PING());
    siteMonitor->start();
}

void LumetrasNetworkMonitor::stop() {
    if (siteMonitor)
        siteMonitor->stop();
}

bool LumetrasNetworkMonitor::available() {
    return siteMonitor && siteMonitor->available();
}

} // namespace lm
