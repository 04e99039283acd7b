/*
 * Plays a bound list of stamps against the clock, frame by frame. Each tick works out the elapsed
 * time from _startTime and hands the commands that are due to executeCommand, which executes, runs
 * or resumes them. Commands report their end to onExecEnd, and the report that completes the
 * timeline leads to endRun. A command may dispose of the player while it plays, so the playing
 * loops check for that after each one.
 */
#include "drawcanvas/actions/macro/self_ticking_timeline.h"

#include "drawcanvas/actions/macro/draw_macro.h"
#include "drawcanvas/actions/macro/draw_vector_macro.h"
#include "drawcanvas/commands/canvas_history.h"
#include "drawcanvas/commands/commands.h"
#include "platform/core/frames.h"

namespace lm::drawcanvas {

template <class Stroke>
bool SelfTickingTimeline<Stroke>::isUndoOrRedo(const Ref<ICommand>& command) {
    return as<CMDUndo>(command) || as<CMDRedo>(command);
}

// A present _executed marks the player as bound. A later start therefore plays the first list
// again and ignores the stamps and callback it was given; stop only empties _executed, so the
// binding outlasts it.
template <class Stroke>
void SelfTickingTimeline<Stroke>::bind(std::vector<MacroTimeStamp>& stamps, Callback<>& onEnd) {
    if (_executed)
        return;
    _timeStamps = std::move(stamps);
    _runEndCallback = std::move(onEnd);
    _executed.emplace();
}

template <class Stroke>
void SelfTickingTimeline<Stroke>::init(std::vector<MacroTimeStamp> stamps, Callback<> onEnd) {
    bind(stamps, onEnd);
    reset();
    _state = STOPPED;
}

template <class Stroke>
void SelfTickingTimeline<Stroke>::start(std::vector<MacroTimeStamp> stamps, Callback<> onEnd) {
    bind(stamps, onEnd);
    reset();
    _state = RUNNING;
    beginTicking();
}

template <class Stroke>
void SelfTickingTimeline<Stroke>::listen(bool on) {
    if (on == _isListening)
        return;
    _isListening = on;
    if (on)
        frames().on(Frames::ENTER_FRAME, this, &SelfTickingTimeline::onTick);
    else
        frames().off(Frames::ENTER_FRAME, this, &SelfTickingTimeline::onTick);
}

template <class Stroke>
void SelfTickingTimeline<Stroke>::reset() {
    _actualIndex = 0;
    _startTime = macroClock();
    _elapsedTime = 0ms;
}

// Judged by the time, not by the state: on a timeline of 1000 ms, a player paused at 400 is not
// stopped, while one at 0 or 1000 is.
template <class Stroke>
bool SelfTickingTimeline<Stroke>::isStopped() const {
    return _elapsedTime == 0ms || (maxTime > 0ms && _elapsedTime >= maxTime);
}

template <class Stroke>
bool SelfTickingTimeline<Stroke>::atEnd() const {
    return _actualIndex >= int(_timeStamps.size()) || (maxTime > 0ms && _elapsedTime >= maxTime);
}

template <class Stroke>
CanvasHistory* SelfTickingTimeline<Stroke>::replayHistory() const {
    const auto root = canvasRoot.lock();
    return root ? root->history() : nullptr;
}

template <class Stroke>
bool SelfTickingTimeline<Stroke>::playRest(bool forced) {
    while (_actualIndex < int(_timeStamps.size())) {
        const MacroTimeStamp stamp = _timeStamps[std::size_t(_actualIndex++)];
        if (!isLive(stamp.command))
            continue;
        _executed->push_back(stamp.command);
        executeCommand(stamp.command, forced, stamp.startTime);
        // A command may end the recording, and with it this player.
        if (this->isDisposed())
            return false;
    }
    return true;
}

template <class Stroke>
void SelfTickingTimeline<Stroke>::standAfterWalk(Millis target, int end) {
    // With five stamps and a length of 1000 ms, a walk to 1200 ends at 5 and leaves the time at
    // 1000 and the index at 4. A walk that ended sooner has already set the time.
    if (end == int(_timeStamps.size()))
        _elapsedTime = maxTime > 0ms ? std::min(target, maxTime) : target;
    _actualIndex = std::max(0, end - 1);
    _startTime = macroClock() - _elapsedTime;
}

template <class Stroke>
bool SelfTickingTimeline<Stroke>::tickToClock() {
    _elapsedTime = macroClock() - _startTime;
    _actualMacro = nullptr;
    if (!(maxTime > 0ms && _elapsedTime >= maxTime))
        return false;
    _elapsedTime = maxTime;
    if (playRest(false))
        onExecEnd();
    return true;
}

template <class Stroke>
void SelfTickingTimeline<Stroke>::onTick() {
    // Holds the player through the loop, since a command may let go of the last other reference to
    // it.
    const auto self = ref(this);
    if (tickToClock())
        return;
    const int count = int(_timeStamps.size());
    while (_actualIndex < count) {
        const MacroTimeStamp stamp = _timeStamps[std::size_t(_actualIndex)];
        // At 100 ms a stamp at 130 plays and one at 131 ends the tick, which relies on the stamps
        // being in order of time.
        if (stamp.startTime > _elapsedTime + LookAhead)
            return;
        if (isLive(stamp.command)) {
            _executed->push_back(stamp.command);
            executeCommand(stamp.command, false, stamp.startTime);
            if (this->isDisposed())
                return;
        }
        ++_actualIndex;
        // An undo or redo waits for the next tick, so that what it acts on has been seen.
        if (_actualIndex < count - 1 && isUndoOrRedo(_timeStamps[std::size_t(_actualIndex)].command))
            return;
    }
}

template <class Stroke>
void SelfTickingTimeline<Stroke>::executeCommand(const Ref<ICommand>& command, bool forced, Millis stampStart) {
    const Callback<> onEnd{this, &SelfTickingTimeline::onExecEnd};
    if (isUndoOrRedo(command))
        return command->execute(onEnd);
    const auto stroke = as<Stroke>(command);
    if (command->isUndoable() && !stroke)
        if (auto* history = replayHistory())
            history->add(command);
    if (stroke) {
        // A stroke at 200 ms that lasts 300 is executed whole once the time is 500 or later;
        // before that, unless forced, it is run or resumed from where it stands.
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

template <class Stroke>
void SelfTickingTimeline<Stroke>::onExecEnd() {
    // A timeline that has ended does not end again: at its length the last command and the check after it would
    // both report it.
    if (this->isDisposed() || _state == STOPPED)
        return;
    // onTick advances the index only after a command has played, so the last of three stamps
    // reports its end at index 2. With a length set that is not enough: the time must have reached
    // it too.
    if (_actualIndex >= int(_timeStamps.size()) - 1 && (maxTime == 0ms || _elapsedTime >= maxTime)) {
        const auto self = ref(this);
        endRun();
    }
}

template <class Stroke>
void SelfTickingTimeline<Stroke>::endRun() {
    listen(false);
    // Set before the callback, so that a second report of the end is ignored and a start made by
    // the callback is not overwritten.
    _state = STOPPED;
    _runEndCallback();
}

template <class Stroke>
void SelfTickingTimeline<Stroke>::pause() {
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

template <class Stroke>
void SelfTickingTimeline<Stroke>::resume() {
    if (_state == RUNNING)
        return;
    _state = RUNNING;
    if (atEnd()) {
        if (resumeAtEnd())
            return;
        reset();
    } else {
        // Moves the start forward by the time spent paused: after a pause at 400 ms the clock
        // reads on from 400.
        _startTime = macroClock() - _elapsedTime;
        if (const auto macro = _actualMacro.lock())
            macro->resumeExecution();
    }
    beginTicking();
}

template <class Stroke>
void SelfTickingTimeline<Stroke>::stopStrokes() {
    for (const auto& stamp : std::vector(_timeStamps))
        if (const auto stroke = as<Stroke>(stamp.command); stroke && !stroke->isDisposed())
            stroke->stopExecution();
}

template <class Stroke>
void SelfTickingTimeline<Stroke>::stop() {
    if (_state == STOPPED)
        return;
    // Set first, so that onExecEnd ignores an end reported by a stroke while it is being stopped.
    _state = STOPPED;
    listen(false);
    _actualMacro = nullptr;
    _elapsedTime = 0ms;
    _actualIndex = 0;
    if (_executed) {
        stopStrokes();
        _executed->clear();
    }
}

template <class Stroke>
void SelfTickingTimeline<Stroke>::onDispose() {
    listen(false);
    _actualMacro = nullptr;
    _timeStamps.clear();
    _executed.reset();
    _runEndCallback = nullptr;
    ITimedMacroRunStrategy::onDispose();
}

// The members are defined here and not in the header, so each kind of stroke needs its own
// instantiation or its player does not link.
template class SelfTickingTimeline<DrawMacro>;
template class SelfTickingTimeline<DrawVectorMacro>;

} // namespace lm::drawcanvas
