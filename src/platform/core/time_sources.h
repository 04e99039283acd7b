#pragma once

#include "platform/core/clock.h"

class QTimer;

namespace lm {

/// The machine's time, delivered through the event loop.
class RealTime final : public TimeSource {
public:
    RealTime();
    ~RealTime() override;

    Millis now() const override;
    QDateTime date() const override;
    void wakeAt(Millis time) override;

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
    std::unique_ptr<QTimer> _alarm;
};

/// Time that passes only on request, for tests and benchmarks. Timers and frames run exactly when they are due.
class VirtualTime final : public TimeSource {
public:
    Millis now() const override { return _now; }
    QDateTime date() const override;
    void wakeAt(Millis) override {}

    void setDate(const QDateTime& date);
    void advance(Millis duration);
    /// Stops right after the last of the frames.
    void advanceFrames(int count = 1);

private:
    void runNext();

    Millis _now{};
    QDateTime _startDate{QDate(2024, 3, 5), QTime(9, 0)};
};

} // namespace lm
