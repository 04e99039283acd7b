/*
 * A timer drives requests through one loader, and both the loader's answers and a poll that finds
 * the last request unanswered end in `report`, which tells listeners of a first or changed result.
 */
#include "platform/runtime/url_monitor.h"

namespace lm::runtime {

UrlMonitor::UrlMonitor(QString url) : _url(std::move(url)) {
    _loader->on(HttpLoader::COMPLETE, this, [this] { report(_loader->status() / 100 == 2); });
    _loader->on(HttpLoader::IO_ERROR, this, [this] { report(false); });
}

void UrlMonitor::start() {
    if (isRunning())
        return;
    _hasReported = false;
    poll();
}

void UrlMonitor::stop() {
    _nextPoll.cancel();
    _loader->close();
    _isWaiting = false;
}

void UrlMonitor::onDispose() {
    _loader->dispose();
    EventDispatcher::onDispose();
}

void UrlMonitor::poll() {
    // Set before `report` can run, so that a listener that calls `stop` cancels it and the check
    // below ends this turn.
    _nextPoll = after(_pollInterval, &UrlMonitor::poll);
    if (_isWaiting)
        report(false);
    if (!isRunning())
        return;
    _isWaiting = true;
    _loader->load({.url = _url, .headers = {{"Cache-Control", "no-cache"}}});
}

void UrlMonitor::report(bool available) {
    _isWaiting = false;
    // A first result of false counts as news too, though `_available` starts out false.
    const bool isNews = !_hasReported || available != _available;
    _hasReported = true;
    _available = available;
    if (isNews)
        dispatch(STATUS, available);
}

} // namespace lm::runtime
