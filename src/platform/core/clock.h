#pragma once

#include "platform/core/callback.h"

#include <QDateTime>
#include <chrono>

namespace lm {

using namespace std::chrono_literals;

/// Takes `300ms`, `2s` or `Millis(n)`.
using Millis = std::chrono::duration<double, std::milli>;

/// A handle on a started timer. Dropping or overwriting the handle does not stop the timer.
class Timer {
public:
    Timer() = default;

    /// Harmless on a timer that has fired, was cancelled or never started.
    void cancel();
    /// False from the moment a one-shot timer's callback begins.
    bool isPending() const;

private:
    friend class Clock;
    explicit Timer(std::uint64_t id) : _id(id) {}

    std::uint64_t _id = 0;
};

/// Where time comes from. Constructing a source installs it; there is one at a time (see `time_sources.h`).
class TimeSource {
public:
    TimeSource(const TimeSource&) = delete;
    TimeSource& operator=(const TimeSource&) = delete;
    virtual ~TimeSource();

    virtual Millis now() const = 0;
    virtual QDateTime date() const = 0;
    /// Asks for `Clock::runDue()` to be called at that time, in place of any earlier request.
    virtual void wakeAt(Millis time) = 0;

protected:
    TimeSource();

private:
    TimeSource* _previous;
};

/// The time and the millisecond timers of the program's one thread. Objects use their own `after` and `every`.
///
/// Timers fire in order of their due time, then of their creation, and never inside the call that starts them: the
/// shortest delay is 1 ms. They end when their owner is disposed. An exception that leaves one is reported as uncaught.
class Clock {
public:
    /// Time since the program started; it never runs backwards.
    static Millis now();
    /// The local date and time of day.
    static QDateTime date();

    static Timer after(Millis delay, Callback<> callback);
    /// Beats that were missed because the program was busy are dropped, not caught up.
    static Timer every(Millis interval, Callback<> callback);
    /// Runs the callback in a later turn of the loop.
    static Timer post(Callback<> callback) { return after(0ms, std::move(callback)); }
    static void cancelAll(const Owner& owner);

    static std::size_t pendingTimerCount();

    /// For time sources: when the next timer is due (infinity when there is none), and running those that are.
    static Millis nextDue();
    static void runDue();

private:
    static Timer start(Millis delay, bool repeats, Callback<> callback);
};

} // namespace lm
