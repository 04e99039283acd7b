#include "player/buttons/step_repeater.h"

#include "platform/display/input/touch_event.h"
#include "platform/kit/buttons/button.h"

namespace lm::player {

using display::TouchPhase;

void StepRepeater::follow(display::TouchEvent& event, const kit::Button& button, Step step) {
    if (event.touchOn(&button, TouchPhase::Began)) {
        if (button.isEnabled())
            start(std::move(step));
    } else if (event.touchOn(&button, TouchPhase::Ended)) {
        stop();
    }
}

void StepRepeater::start(Step step) {
    stop();
    _step = std::move(step);
    run(_delay);
}

void StepRepeater::stop() {
    _timer.cancel();
    _step = nullptr;
}

void StepRepeater::run(Millis next) {
    // The next step is due before this one runs: a step whose handlers stop the repeat, or end its owner, cancels it.
    _timer = Clock::after(next, {_owner, [this] { run(_interval); }});
    if (const auto step = _step; !step || !step())
        _timer.cancel();
}

} // namespace lm::player
