#pragma once

#include "platform/core/event_dispatcher.h"

namespace lm {

/// The stage's frame clock. Each frame raises the three events in order. A listener that throws is reported as an
/// uncaught error and does not keep the others from running.
class Frames final : public EventDispatcher {
public:
    /// The program's logic.
    static constexpr EventType<> ENTER_FRAME{"enterFrame"};
    static constexpr EventType<> EXIT_FRAME{"exitFrame"};
    /// For the window: the logic is done, so record what to draw.
    static constexpr EventType<> RENDER{"render"};

    Frames();

    /// Frames a second; 30 until set.
    double rate() const { return _rate; }
    void setRate(double rate);
    /// How many frames have begun.
    std::int64_t count() const { return _count; }

private:
    void deliver(const Listener& listener, Event& event) override;
    void restart();
    void runFrame();

    double _rate = 30;
    std::int64_t _count = 0;
    Timer _beat;
};

/// The frame clock; it starts at its first use.
Frames& frames();

} // namespace lm
