#pragma once

#include "platform/core/clock.h"

#include <functional>

namespace lm::display {
class TouchEvent;
}
namespace lm::kit {
class Button;
}

namespace lm::player {

/// What a held step button does: one step at the press, the next half a second later, then one every 30 ms, until the
/// touch ends, a step finds nowhere to go or `stop` is called. A repeater given other times keeps them instead (the
/// zoom buttons repeat at once). Its timers run on behalf of the owner it is given, so they end with that owner too.
class StepRepeater {
public:
    static constexpr Millis Delay = 500ms, Interval = 30ms;
    /// Takes one step; false when there was none to take, which ends the repeat.
    using Step = std::function<bool()>;

    explicit StepRepeater(Owner owner, Millis delay = Delay, Millis interval = Interval)
        : _owner(std::move(owner)), _delay(delay), _interval(interval) {}

    /// Starts on a touch that begins on the button while it is enabled, and stops when that touch ends.
    void follow(display::TouchEvent& event, const kit::Button& button, Step step);
    /// A step at once, and the repeat after it; any repeat already running gives way.
    void start(Step step);
    void stop();
    bool isRepeating() const { return _timer.isPending(); }

private:
    void run(Millis next);

    Owner _owner;
    Millis _delay, _interval;
    Step _step;
    Timer _timer;
};

} // namespace lm::player
