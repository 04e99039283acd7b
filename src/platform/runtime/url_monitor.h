#pragma once

#include "platform/runtime/http_loader.h"

namespace lm::runtime {

/// Polls an address. It counts as reachable when it answers with a success status before the next poll is due.
/// An address without a host is never requested and never reachable.
class UrlMonitor final : public EventDispatcher {
public:
    /// Carries `available()`: raised for the first result after each `start`, then for every change.
    static constexpr EventType<bool> STATUS{"status"};

    explicit UrlMonitor(QString url);

    /// Polls at once, then every `pollInterval`. Does nothing while running.
    void start();
    /// The last result stays.
    void stop();
    bool isRunning() const { return _nextPoll.isPending(); }
    bool available() const { return _available; }

    Millis pollInterval() const { return _pollInterval; }
    /// Applies from the next poll on.
    void setPollInterval(Millis interval) { _pollInterval = interval; }

protected:
    void onDispose() override;

private:
    void poll();
    void report(bool available);

    QString _url;
    Ref<HttpLoader> _loader = make<HttpLoader>();
    Millis _pollInterval = 15s;
    Timer _nextPoll;
    bool _isWaiting = false;
    bool _hasReported = false;
    bool _available = false;
};

} // namespace lm::runtime
