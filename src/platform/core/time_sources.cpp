/*
 * Provides time either from the steady clock, with one single-shot timer that runs whatever is
 * due, or from a counter that jumps from one due time to the next on request.
 */
#include "platform/core/time_sources.h"

#include "platform/core/frames.h"
#include "platform/core/numbers.h"

#include <QTimer>

namespace lm {

RealTime::RealTime() : _alarm(std::make_unique<QTimer>()) {
    _alarm->setSingleShot(true);
    _alarm->setTimerType(Qt::PreciseTimer);
    _alarm->callOnTimeout(&Clock::runDue);
    _alarm->start(0);
}

RealTime::~RealTime() = default;

Millis RealTime::now() const {
    return std::chrono::steady_clock::now() - _start;
}

QDateTime RealTime::date() const {
    return QDateTime::currentDateTime();
}

void RealTime::wakeAt(Millis time) {
    // Rounded up, since waking early would find nothing due: 2.3 ms left waits 3. A time already
    // past waits 0.
    _alarm->start(std::max(0, toInt(std::ceil((time - now()).count()))));
}

QDateTime VirtualTime::date() const {
    return _startDate.addMSecs(toInt64(_now.count()));
}

void VirtualTime::setDate(const QDateTime& date) {
    // Moves the start back by the time already elapsed, so that date() returns the given date now.
    _startDate = date.addMSecs(-toInt64(_now.count()));
}

void VirtualTime::advance(Millis duration) {
    // Thirty frames of 33.3… ms must fit into one second despite rounding.
    constexpr Millis Tolerance{1e-6};
    const Millis end = _now + duration;
    while (Clock::nextDue() <= end + Tolerance)
        runNext();
    // Within the tolerance, the last run may have passed the end; time must not go back.
    _now = std::max(_now, end);
}

void VirtualTime::advanceFrames(int count) {
    const auto last = frames().count() + count;
    while (frames().count() < last)
        runNext();
}

void VirtualTime::runNext() {
    _now = std::max(_now, Clock::nextDue());
    Clock::runDue();
}

} // namespace lm
