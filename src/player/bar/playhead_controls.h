#pragma once

#include "platform/core/numbers.h"
#include "platform/display/input/touch_event.h"
#include "player/buttons/step_repeater.h"
#include "player/subtitles/subtitles_timeline.h"

#include <cmath>

/// What the player bar and the recorder bar do alike with the playhead: show it on their clock and step it with their
/// backward and forward buttons. What the buttons enable and what a step reports stay each bar's own.
namespace lm::player {

/// Shows the frame as minutes, seconds and milliseconds at the timeline's frame rate; the minutes start again each
/// hour.
template <class Display>
void showPlayheadTime(Display& display, int frame) {
    const double seconds = frame / double(SubtitlesTimeline::FPS);
    const double whole = std::floor(seconds);
    display.setTime(int(std::floor(seconds / 60)) % 60, int(whole) % 60, int(roundHalfUp((seconds - whole) * 1000)));
}

/// A touch on the backward or the forward button steps once and then repeats while it is held: `step(forward)` moves
/// the playhead and says whether it could. The listeners and the repeat run on behalf of `owner`, the bar's controller,
/// which holds `stepping`.
template <class O, class Button, class Step>
void followStepButtons(O* owner, StepRepeater& stepping, const Ref<Button>& backward, const Ref<Button>& forward,
                       Step step) {
    for (const bool isForward : {false, true}) {
        const auto& button = isForward ? forward : backward;
        button->on(display::TouchEvent::TOUCH, owner,
                   [&stepping, step, isForward, raw = button.get()](display::TouchEvent& event) {
                       stepping.follow(event, *raw, [step, isForward] { return step(isForward); });
                   });
    }
}

} // namespace lm::player
