#include "drawcanvas/actions/macro/bitmap_stroke_player.h"

#include "drawcanvas/actions/macro/draw_macro.h"

namespace lm::drawcanvas {

void TimedMacroTimelineStrategy::goToEnd() {
    if (!_executed)
        return;
    const auto self = ref(this);
    playRest(true);
}

void TimedMacroTimelineStrategy::setPosition(Millis target) {
    const auto self = ref(this);
    if (target > _elapsedTime)
        seekForward(target);
    else
        seekBackward(target);
}

void TimedMacroTimelineStrategy::seekForward(Millis target) {
    // A stroke that ended before the current time is passed over; the one that the target falls in stands there.
    replayForward(
        target,
        [this](DrawMacro& stroke, const MacroTimeStamp& stamp) {
            return stamp.startTime + stroke.totalTime() < _elapsedTime;
        },
        [](const Ref<DrawMacro>& stroke, Millis offset) { stroke->setPosition(offset); }, [] { return true; });
}

void TimedMacroTimelineStrategy::seekBackward(Millis target) {
    // Everything down to the last command at or before the target is undone; a stroke stops the walk, and one that
    // the target falls in is undone once more and drawn up to there.
    const auto walk = undoBackTo(
        target, [](const MacroTimeStamp&) { return true; },
        [target](const Ref<DrawMacro>& stroke, const MacroTimeStamp& stamp) {
            if (stamp.startTime + stroke->totalTime() > target) {
                stroke->undo();
                stroke->setPosition(target - stamp.startTime);
            }
            return Step::StopHere;
        });
    if (!walk)
        return;
    // The command found is undone as well, so the next tick plays it again, and the one before it.
    _actualIndex = std::max(0, walk->reached - 1);
    _startTime = macroClock() - _elapsedTime;
}

} // namespace lm::drawcanvas
