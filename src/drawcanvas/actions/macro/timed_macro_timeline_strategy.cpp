#include "drawcanvas/actions/macro/timed_macro_timeline_strategy.h"

#include "drawcanvas/actions/canvas_history.h"
#include "drawcanvas/actions/macro/draw_macro.h"
#include "drawcanvas/actions/macro/timeline_strategies.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/draw_canvas.h"
#include "platform/core/frames.h"

namespace lm::drawcanvas {
namespace {

bool isUndoOrRedo(const Ref<ICommand>& command) {
    return as<CMDUndo>(command) || as<CMDRedo>(command);
}

bool isLive(const Ref<ICommand>& command) {
    return command && !command->isDisposed();
}

} // namespace

void TimedMacroTimelineStrategy::bind(std::vector<MacroTimeStamp>& stamps, Callback<>& onEnd) {
    if (_executed)
        return;
    _timeStamps = std::move(stamps);
    _runEndCallback = std::move(onEnd);
    _executed.emplace();
}

void TimedMacroTimelineStrategy::init(std::vector<MacroTimeStamp> stamps, Callback<> onEnd) {
    bind(stamps, onEnd);
    reset();
    _state = STOPPED;
}

void TimedMacroTimelineStrategy::start(std::vector<MacroTimeStamp> stamps, Callback<> onEnd) {
    bind(stamps, onEnd);
    reset();
    _state = RUNNING;
    listen(true);
}

void TimedMacroTimelineStrategy::listen(bool on) {
    if (on == _isListening)
        return;
    _isListening = on;
    if (on)
        frames().on(Frames::ENTER_FRAME, this, &TimedMacroTimelineStrategy::onTick);
    else
        frames().off(Frames::ENTER_FRAME, this, &TimedMacroTimelineStrategy::onTick);
}

void TimedMacroTimelineStrategy::reset() {
    _actualIndex = 0;
    _startTime = timelineClock();
    _elapsedTime = 0ms;
}

bool TimedMacroTimelineStrategy::isStopped() const {
    return _elapsedTime == 0ms || (maxTime > 0ms && _elapsedTime >= maxTime);
}

bool TimedMacroTimelineStrategy::atEnd() const {
    return _actualIndex >= int(_timeStamps.size()) || (maxTime > 0ms && _elapsedTime >= maxTime);
}

void TimedMacroTimelineStrategy::onTick() {
    const auto self = ref(this);
    _elapsedTime = timelineClock() - _startTime;
    _actualMacro = nullptr;
    const int count = int(_timeStamps.size());
    if (maxTime > 0ms && _elapsedTime >= maxTime) {
        _elapsedTime = maxTime;
        while (_actualIndex < count) {
            const MacroTimeStamp stamp = _timeStamps[std::size_t(_actualIndex++)];
            if (!isLive(stamp.command))
                continue;
            _executed->push_back(stamp.command);
            executeCommand(stamp.command, false, stamp.startTime);
            if (isDisposed())
                return;
        }
        onExecEnd();
        return;
    }
    while (_actualIndex < count) {
        const MacroTimeStamp stamp = _timeStamps[std::size_t(_actualIndex)];
        if (stamp.startTime > _elapsedTime + LookAhead)
            return;
        if (isLive(stamp.command)) {
            _executed->push_back(stamp.command);
            executeCommand(stamp.command, false, stamp.startTime);
            if (isDisposed())
                return;
        }
        ++_actualIndex;
        // An undo or redo waits for the next tick, so that what it acts on has been seen.
        if (_actualIndex < count - 1 && isUndoOrRedo(_timeStamps[std::size_t(_actualIndex)].command))
            return;
    }
}

void TimedMacroTimelineStrategy::executeCommand(const Ref<ICommand>& command, bool forced, Millis stampStart) {
    const Callback<> onEnd{this, &TimedMacroTimelineStrategy::onExecEnd};
    if (isUndoOrRedo(command))
        return command->execute(onEnd);
    const auto stroke = as<DrawMacro>(command);
    if (command->isUndoable() && !stroke)
        if (const auto root = canvasRoot.lock())
            if (auto* history = root->history())
                history->add(command);
    if (stroke) {
        if (stampStart + stroke->totalTime() <= _elapsedTime)
            return stroke->execute(onEnd);
        if (stroke->position() > 0ms && !stroke->isStopped())
            return forced ? stroke->execute(onEnd) : stroke->resumeExecution();
    }
    if (command->isRunnable() && !forced)
        command->run(onEnd);
    else
        command->execute(onEnd);
}

void TimedMacroTimelineStrategy::onExecEnd() {
    // An ended timeline does not end again when a later callback reports the same end.
    if (isDisposed() || _state == STOPPED)
        return;
    if (_actualIndex >= int(_timeStamps.size()) - 1 && (maxTime == 0ms || _elapsedTime >= maxTime)) {
        const auto self = ref(this);
        listen(false);
        _state = STOPPED;
        _runEndCallback();
    }
}

void TimedMacroTimelineStrategy::pause() {
    if (_state == PAUSED)
        return;
    _state = PAUSED;
    if (_executed)
        for (const auto& command : std::vector(*_executed))
            if (const auto macro = as<TimedMacro>(command); macro && macro->isRunning()) {
                macro->pauseExecution();
                _actualMacro = macro;
            }
    listen(false);
}

void TimedMacroTimelineStrategy::resume() {
    if (_state == RUNNING)
        return;
    _state = RUNNING;
    if (atEnd()) {
        reset();
    } else {
        _startTime = timelineClock() - _elapsedTime;
        if (const auto macro = _actualMacro.lock())
            macro->resumeExecution();
    }
    listen(true);
}

void TimedMacroTimelineStrategy::stopAllMacros() {
    for (const auto& stamp : std::vector(_timeStamps))
        if (const auto stroke = as<DrawMacro>(stamp.command); stroke && !stroke->isDisposed())
            stroke->stopExecution();
}

void TimedMacroTimelineStrategy::stop() {
    if (_state == STOPPED)
        return;
    _state = STOPPED;
    listen(false);
    _actualMacro = nullptr;
    _elapsedTime = 0ms;
    _actualIndex = 0;
    if (_executed) {
        stopAllMacros();
        _executed->clear();
    }
}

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
    _startTime = timelineClock() - _elapsedTime;
}

void TimedMacroTimelineStrategy::seekBackward(Millis target) {
    if (_timeStamps.empty())
        return;
    _actualMacro = nullptr;
    stopAllMacros();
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
    _startTime = timelineClock() - _elapsedTime;
}

void TimedMacroTimelineStrategy::onDispose() {
    listen(false);
    _actualMacro = nullptr;
    _timeStamps.clear();
    _executed.reset();
    _runEndCallback = nullptr;
    ITimedMacroRunStrategy::onDispose();
}

} // namespace lm::drawcanvas
