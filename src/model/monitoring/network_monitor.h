#pragma once

#include "model/events/shell_events.h"
#include "platform/core/event_dispatcher.h"
#include "platform/core/global.h"

#include <optional>

namespace lm {

namespace runtime {
class UrlMonitor;
}

/// The one source for whether the web service can be reached. Its instance raises the `NetworkEvent`s, for the first
/// result and for every change.
class NetworkMonitor final : public EventDispatcher {
public:
    static NetworkMonitor& getInstance() { return singleton<NetworkMonitor>(); }

    /// Polls every 5 seconds. The address is the service's at the first call, for the whole run.
    static void start();
    /// The last result stays.
    static void stop();

    /// False until the first result, and throughout an offline session.
    static bool available();
    /// Whether a result has arrived.
    static bool checked() { return getInstance()._isChecked; }
    /// For actions that need the service: when it is not available, tells the user so and answers false.
    static bool checkOrInformAboutConnection();

    /// Lets the platform edition show a toast while the service cannot be reached.
    static void setShowNetworkMessages(bool show) { getInstance()._showsMessages = show; }

    /// That of the first network interface that has one, or else the installation id.
    static QString hardwareAddress();

    static inline Global<bool> ALERT_ON_MONITOR_CHECKING{[] { return true; }};
    /// In place of the standard text, unless empty.
    static inline Global<QString> ALERT_MESSAGE;

private:
    void onDispose() override;
    void onStatus(bool isReachable);
    void announceLoss();

    Ref<runtime::UrlMonitor> _poller;
    std::optional<int> _toastId;
    QString _hardwareAddress;
    bool _hasAddress = false;
    bool _isChecked = false;
    bool _showsMessages = false;
};

/// Polls the product's public site and only records the result.
struct LumetrasNetworkMonitor {
    LumetrasNetworkMonitor() = delete;

    static void start();
    static void stop();
    /// False while it is not running.
    static bool available();
};

} // namespace lm
