/*
 * Replays stamped commands one after another from a queue, with a single timer for the gap before
 * the next one. `start` fills the queue and arms the timer, `startDueCommands` runs when it fires,
 * and each command reports back through a callback tied to the run number. Pausing and stopping
 * also reach the latest started command when that is itself a timed macro.
 */
#include "foundation/designpatterns/timed_macro_run_by_offset_strategy.h"

namespace lm {
namespace {

constexpr Millis ShortestWait = 30ms;

} // namespace

void TimedMacroRunByOffsetStrategy::start(std::vector<MacroTimeStamp> stamps, Callback<> onEnd) {
    // Raises the run number too, so a late callback from the previous run cannot report the end of
    // this one.
    stop();
    _pending.assign(stamps.begin(), stamps.end());
    _onEnd = std::move(onEnd);
    if (_pending.empty())
        return _onEnd();
    _state = State::Executing;
    wait(_pending.front().offset);
}

void TimedMacroRunByOffsetStrategy::pause() {
    if (_state != State::Executing)
        return;
    _state = State::Paused;
    // A wait of 200 ms paused after 80 ms leaves 120 ms for `resume`.
    _waitLeftAtPause = _wait.isPending() ? _waitEnd - Clock::now() : 0ms;
    _wait.cancel();
    if (const auto nested = as<TimedMacro>(_current))
        nested->pauseExecution();
}

void TimedMacroRunByOffsetStrategy::resume() {
    if (_state != State::Paused)
        return;
    _state = State::Executing;
    if (!_pending.empty())
        wait(_waitLeftAtPause);
    if (const auto nested = as<TimedMacro>(_current))
        nested->resumeExecution();
}

void TimedMacroRunByOffsetStrategy::stop() {
    ++_run;
    _state = State::Stopped;
    _wait.cancel();
    _pending.clear();
    // `_current` is emptied before the nested macro stops, so a call that comes back here finds
    // nothing left to stop.
    if (const auto nested = as<TimedMacro>(std::exchange(_current, nullptr)))
        nested->stopExecution();
}

void TimedMacroRunByOffsetStrategy::wait(Millis duration) {
    _wait.cancel();
    _waitEnd = Clock::now() + duration;
    _wait = after(duration, &TimedMacroRunByOffsetStrategy::startDueCommands);
}

// With offsets 0, 10, 20 and 40, the first three commands start in one pass of this loop and the
// fourth gets a timer of 40 ms.
void TimedMacroRunByOffsetStrategy::startDueCommands() {
    for (const unsigned run = _run;;) {
        startNextCommand();
        // The command may have stopped, restarted or paused the replay.
        if (run != _run || _pending.empty())
            return;
        const Millis offset = _pending.front().offset;
        if (_state == State::Paused) {
            // The command paused the replay while it started, so the whole gap to the next one is
            // still to be waited.
            _waitLeftAtPause = offset;
            return;
        }
        if (offset >= ShortestWait)
            return wait(offset);
        // A command that paused and resumed the replay while starting has armed the timer; left
        // running, it would fire besides this loop, perhaps on an empty queue.
        _wait.cancel();
    }
}

void TimedMacroRunByOffsetStrategy::startNextCommand() {
    const auto command = _current = std::move(_pending.front().command);
    _pending.pop_front();
    const Callback<> onComplete{this, [this, run = _run] {
                                    if (run == _run && _pending.empty())
                                        _onEnd();
                                }};
    // An entry that cannot be played still completes, otherwise a replay ending on one would never
    // report its end.
    if (!command || command->isDisposed())
        onComplete();
    else if (command->isRunnable())
        command->run(onComplete);
    else
        command->execute(onComplete);
}

void TimedMacroRunByOffsetStrategy::onDispose() {
    // An empty queue also ends a `startDueCommands` loop whose command disposed this strategy.
    _pending.clear();
    _onEnd = nullptr;
    _current = nullptr;
    ITimedMacroRunStrategy::onDispose();
}

} // namespace lm
