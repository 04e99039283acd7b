#include "drawcanvas/actions/macro/timed_macro_timeline_strategy.h"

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
    if (_timeStamps.empty())
        return;
    _actualMacro = nullptr;
    stopStrokes();
    bool found = false;
    std::optional<int> index;
    for (int i = int(_timeStamps.size()) - 1; i >= 0; --i) {
        const MacroTimeStamp stamp = _timeStamps[std::size_t(i)];
        if (stamp.startTime > _elapsedTime || !isLive(stamp.command))
            continue;
        const auto& command = stamp.command;
        if (!found) {
            _elapsedTime = stamp.startTime;
            command->undo();
        }
        if (_elapsedTime > target)
            continue;
        if (const auto stroke = as<DrawMacro>(command)) {
            if (stamp.startTime + stroke->totalTime() > target) {
                stroke->undo();
                stroke->setPosition(target - stamp.startTime);
            }
            index = i;
            break;
        }
        if (!found) {
            found = true;
            _elapsedTime = target;
            index = i;
        }
    }
    // The command found is undone as well, so the next tick plays it again, and the one before it.
    _actualIndex = std::max(0, index.value_or(_actualIndex) - 1);
    _startTime = macroClock() - _elapsedTime;
}

} // namespace lm::drawcanvas
