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
    if (_timeStamps.empty())
        return;
    _actualMacro = nullptr;
    const auto end = walkTo(target, [&](int, const MacroTimeStamp& stamp) {
        const auto& command = stamp.command;
        if (!isLive(command))
            return Step::Next;
        const auto stroke = as<DrawMacro>(command);
        if ((!stroke && stamp.startTime < _elapsedTime) ||
            (stroke && stamp.startTime + stroke->totalTime() < _elapsedTime))
            return Step::Next;
        if (stroke && stamp.startTime + stroke->totalTime() > target) {
            stroke->setPosition(target - stamp.startTime);
            return Step::StopHere;
        }
        _elapsedTime = stamp.startTime;
        executeCommand(command, true, stamp.startTime);
        if (isDisposed())
            return Step::Disposed;
        if (stroke)
            _elapsedTime += stroke->totalTime();
        return Step::Next;
    });
    if (end)
        standAfterWalk(target, *end);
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
