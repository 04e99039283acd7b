/*
 * Watches one address and raises an event when it becomes reachable or unreachable, through one of
 * two back ends. The facade creates its back end at the first start after a stop, sets the default
 * interval, raises the back end's two events again as its own and drops it on stop. One back end
 * wraps the runtime's monitor; the other loads the address through the projector host, and each
 * result schedules the next probe.
 */
#include "services/kiln_zephyr_wrappers/net_monitor.h"

#include "platform/runtime/url_monitor.h"
#include "services/kiln_zephyr_wrappers/wrappers_info.h"

namespace lm {
namespace {

const EventType<>& eventFor(bool available) {
    return available ? NetMonitorEvent::AVAILABLE : NetMonitorEvent::NOT_AVAILABLE;
}

/// Raises one event for each report of the runtime's monitor, a moment after it.
class KilnURLMonitor final : public IURLMonitor {
public:
    explicit KilnURLMonitor(const QString& url) : _monitor(make<runtime::UrlMonitor>(url)) {
        // The state is read when the 100 ms are over, so the event tells what holds then, not what
        // held when the report came.
        _monitor->on(runtime::UrlMonitor::STATUS, this,
                     [this] { after(100ms, [this] { dispatch(eventFor(available())); }); });
    }

    void start() override { _monitor->start(); }
    void stop() override { _monitor->stop(); }
    bool available() const override { return _monitor->available(); }
    Millis pollInterval() const override { return _monitor->pollInterval(); }
    void setPollInterval(Millis interval) override { _monitor->setPollInterval(interval); }

private:
    void onDispose() override {
        _monitor->dispose();
        IURLMonitor::onDispose();
    }

    Ref<runtime::UrlMonitor> _monitor;
};

/// Probes through the projector's loader, and raises an event only when the result changes.
class ZephyrURLMonitor final : public IURLMonitor {
public:
    explicit ZephyrURLMonitor(QString url) : _url(std::move(url)) {}

    void start() override {
        // A start while a probe or its wait is under way must not begin a second chain of probes.
        if (!_polling)
            probe();
    }
    void stop() override { _polling = nullptr; }
    bool available() const override { return _available; }
    Millis pollInterval() const override { return _pollInterval; }
    void setPollInterval(Millis interval) override { _pollInterval = interval; }

private:
    void probe() {
        _polling = make<Object>();
        KILN_ZEPHYR_WRAPPERS_INFO::PROJECTOR_HOST->load(_url, {_polling, [this] { record(true); }},
                                                        {_polling, [this] { record(false); }}, {});
    }

    void record(bool available) {
        // The wait counts from the result, so probes do not overlap, and a changed interval first
        // applies to the next wait.
        _polling->after(_pollInterval, [this] { probe(); });
        // The old state begins as false: the results false, true, true, false raise two events,
        // and a first failure raises none.
        if (std::exchange(_available, available) != available)
            dispatch(eventFor(available));
    }

    QString _url;
    Ref<Object> _polling; ///< Owns the probe under way and the wait after it, so dropping it ends both.
    Millis _pollInterval = DefaultPollInterval;
    bool _available = false;
};

} // namespace

void NetMonitor::start() {
    if (!_backEnd) {
        if (KILN_ZEPHYR_WRAPPERS_INFO::USING_ZEPHYR())
            _backEnd = make<ZephyrURLMonitor>(_url);
        else
            _backEnd = make<KilnURLMonitor>(_url);
        _backEnd->setPollInterval(DefaultPollInterval);
        for (const bool available : {true, false})
            _backEnd->on(eventFor(available), this, [this, available] { dispatch(eventFor(available)); });
    }
    _backEnd->start();
}

void NetMonitor::setPollInterval(Millis interval) {
    if (_backEnd)
        _backEnd->setPollInterval(interval);
}

void NetMonitor::onDispose() {
    // The back end is disposed and released before the base class goes.
    stop();
    IURLMonitor::onDispose();
}

} // namespace lm
