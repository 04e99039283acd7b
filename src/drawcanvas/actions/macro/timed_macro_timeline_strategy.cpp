#include "drawcanvas/actions/macro/timed_macro_timeline_strategy.h"

#include "drawcanvas/actions/macro/draw_macro.h"

namespace lm::drawcanvas {

void TimedMacroTimelineStrategy::goToEnd() {
    if (!_executed)
        return;
    const auto self = ref(this);
    while (_actualIndex < int(_timeStamps.size())) {
        const MacroTimeStamp stamp = _timeStamps[std::size_t(_actualIndex++)];
        if (!isLive(stamp.command))
            continue;
        _executed->push_back(stamp.command);
        executeCommand(stamp.command, true, stamp.startTime);
        if (isDisposed())
            return;
    }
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
    const int count = int(_timeStamps.size());
    int end = count;
    for (int i = 0; i < count; ++i) {
        const MacroTimeStamp stamp = _timeStamps[std::size_t(i)];
        const auto& command = stamp.command;
        if (stamp.startTime > target) {
            _elapsedTime = target;
            end = i;
            break;
        }
        if (!isLive(command))
            continue;
        const auto stroke = as<DrawMacro>(command);
        if ((!stroke && stamp.startTime < _elapsedTime) ||
            (stroke && stamp.startTime + stroke->totalTime() < _elapsedTime))
            continue;
        if (stroke && stamp.startTime + stroke->totalTime() > target) {
            stroke->setPosition(target - stamp.startTime);
            _elapsedTime = target;
            end = i;
            break;
        }
        _elapsedTime = stamp.startTime;
        executeCommand(command, true, stamp.startTime);
        if (isDisposed())
            return;
        if (stroke)
            _elapsedTime += stroke->totalTime();
    }
    if (end == count)
        _elapsedTime = maxTime > 0ms ? std::min(target, maxTime) : target;
    _actualIndex = std::max(0, end - 1);
    _startTime = macroClock() - _elapsedTime;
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
