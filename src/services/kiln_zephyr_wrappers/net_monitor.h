#pragma once

#include "platform/core/event_dispatcher.h"

namespace lm {

struct NetMonitorEvent {
    static constexpr EventType<> AVAILABLE{"network-available"};
    static constexpr EventType<> NOT_AVAILABLE{"network-not-available"};
};

/// Polls an address and raises `NetMonitorEvent`s.
class IURLMonitor : public EventDispatcher {
public:
    static constexpr Millis DefaultPollInterval = 15s;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool available() const = 0;
    virtual Millis pollInterval() const = 0;
    virtual void setPollInterval(Millis interval) = 0;
};

/// Watches an address, on whichever runtime hosts the program. While it is stopped it is not `available`, and a poll
/// interval cannot be set: each start begins with the default.
class NetMonitor final : public IURLMonitor {
public:
    explicit NetMonitor(QString url) : _url(std::move(url)) {}

    void start() override;
    void stop() override { disposeAndClear(_backEnd); }
    bool available() const override { return _backEnd && _backEnd->available(); }
    Millis pollInterval() const override { return _backEnd ? _backEnd->pollInterval() : DefaultPollInterval; }
    void setPollInterval(Millis interval) override;

protected:
    void onDispose() override;

private:
    QString _url;
    Ref<IURLMonitor> _backEnd;
};

} // namespace lm
