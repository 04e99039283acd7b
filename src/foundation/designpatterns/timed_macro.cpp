/*
 * Stamps commands as they are added and replays them through a replaceable run strategy. `add`
 * keeps a stamp beside the command that goes to `Macro`; `run` hands the strategy a copy of the
 * stamps and gets the end back through `onRunEnd`. Pausing, resuming and stopping set the macro's
 * own flags first and then pass the call on.
 */
#include "foundation/designpatterns/timed_macro.h"

#include "foundation/designpatterns/timed_macro_run_by_offset_strategy.h"

#include <cmath>

namespace lm {

Millis macroClock() {
    return Millis(std::floor(Clock::now().count()));
}

TimedMacro::TimedMacro() : _runStrategy(make<TimedMacroRunByOffsetStrategy>()) {}

void TimedMacro::startRecording() {
    _isRecording = true;
    _recordingStart = _previousStampTime = macroClock();
}

void TimedMacro::stopRecording() {
    // A total that is already there, from an earlier recording or from `setTotalTime`, is kept.
    if (_totalTime == 0ms)
        _totalTime = macroClock() - _recordingStart;
    _isRecording = false;
    setState(false, false);
}

void TimedMacro::add(const Ref<ICommand>& command) {
    _timeStamps.push_back(getTimeStamp(command));
    Macro::add(command);
}

// A recording begun at 1000 with commands at 1250 and 1400 gives start times 250 and 400, and
// offsets 250 and 150.
MacroTimeStamp TimedMacro::getTimeStamp(const Ref<ICommand>& command) {
    const Millis now = macroClock();
    return {now - _recordingStart, now - std::exchange(_previousStampTime, now), command};
}

void TimedMacro::run(Callback<> callback) {
    Macro::run(std::move(callback));
    _isPaused = false;
    if (const auto strategy = _runStrategy)
        strategy->start(_timeStamps, {this, [this] { onRunEnd(); }});
}

void TimedMacro::pauseExecution() {
    setState(false, true);
    if (const auto strategy = _runStrategy)
        strategy->pause();
}

void TimedMacro::resumeExecution() {
    setState(true, false);
    if (const auto strategy = _runStrategy)
        strategy->resume();
}

void TimedMacro::stopExecution() {
    setState(false, false);
    if (const auto strategy = _runStrategy)
        strategy->stop();
}

void TimedMacro::setRunStrategy(Ref<ITimedMacroRunStrategy> strategy) {
    if (strategy == _runStrategy)
        return;
    // The check above matters here: without it, setting the current strategy again would dispose
    // it and then keep it in use.
    disposeAndClear(_runStrategy);
    _runStrategy = std::move(strategy);
}

void TimedMacro::setState(bool isRunning, bool isPaused) {
    setIsRunning(isRunning);
    _isPaused = isPaused;
}

void TimedMacro::onDispose() {
    _timeStamps.clear();
    disposeAndClear(_runStrategy);
    Macro::onDispose();
}

} // namespace lm
