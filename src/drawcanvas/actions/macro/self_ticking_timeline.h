#pragma once

#include "foundation/designpatterns/timed_macro.h"

#include <optional>

namespace lm::drawcanvas {

class CanvasHistory;
class ICanvasHistoryHolder;

/// A timed macro's commands played against the clock by a player that ticks itself on every frame: a stamp is
/// played when it is due 30 ms ahead, an undo or redo waits a tick after what it acts on, and a player is bound to
/// the first stamp list it is given and keeps it. State 0 is stopped, 1 running, 2 paused.
///
/// `Stroke` is the kind of stroke among the commands: a stroke is undone by its own macro, never put in the history,
/// and played from where it stands. Both players seek forward by replaying and backward by undoing, with the walks
/// here; what each does with a stroke on the way, and where it stands after, is its own.
template <class Stroke>
class SelfTickingTimeline : public ITimedMacroRunStrategy {
public:
    enum State : unsigned { STOPPED = 0, RUNNING = 1, PAUSED = 2 };

    virtual void init(std::vector<MacroTimeStamp> stamps, Callback<> onEnd);
    void start(std::vector<MacroTimeStamp> stamps, Callback<> onEnd) override;
    void pause() override;
    void resume() override;
    void stop() override;
    virtual void reset();
    virtual bool isStopped() const;
    virtual bool isRunning() const { return _state == RUNNING; }
    virtual bool isPaused() const { return _state == PAUSED; }
    virtual Millis position() const { return _elapsedTime; }
    /// The next stamp that a tick looks at.
    int index() const { return _actualIndex; }

    /// The length of the timeline; 0 for none.
    Millis maxTime{};
    bool isMainTimeline = false;
    /// The canvas root whose current history takes the undoable commands replayed.
    Weak<ICanvasHistoryHolder> canvasRoot;

    /// How long before its time a stamp is played.
    static constexpr Millis LookAhead = 30ms;

    /// Called on every frame while it plays; public for the frame handler and for tests.
    virtual void onTick();

protected:
    void onDispose() override;

    /// Where the undoable commands replayed go.
    virtual CanvasHistory* replayHistory() const;
    /// Reports the end of a run: the player is stopped and no longer ticks.
    virtual void endRun();
    /// Resuming at the end plays again from the start; true when the player has seen to that itself.
    virtual bool resumeAtEnd() { return false; }
    /// How a run that starts or resumes gets its ticks: from the frames unless a player says otherwise.
    virtual void beginTicking() { listen(true); }

    /// A command that is there and not disposed of.
    static bool isLive(const Ref<ICommand>& command) { return command && !command->isDisposed(); }
    static bool isUndoOrRedo(const Ref<ICommand>& command);
    void listen(bool on);
    void executeCommand(const Ref<ICommand>& command, bool forced, Millis stampStart);
    void onExecEnd();
    bool atEnd() const;
    void stopStrokes();
    /// Plays every stamp from the next one to the last; false when one of them disposed of the player.
    bool playRest(bool forced);

    /// What a seek did with a stamp that is due by its target.
    enum class Step { Next, StopHere, Disposed };
    /// Walks the stamps in order up to `target` and hands each one that is due to `step(index, stamp)`. Where a stamp
    /// lies past the target or `step` stops at it, the timeline stands at the target and that stamp's index is
    /// returned; after the last stamp it is their count. Nothing when the player was disposed of on the way.
    template <class StepFunction>
    std::optional<int> walkTo(Millis target, StepFunction&& step);
    /// Stands the timeline where a walk to `target` ended: past the last stamp at the target, as far as the length
    /// goes; the next tick plays from the stamp before `end`.
    void standAfterWalk(Millis target, int end);
    /// Seeks forward by replaying what is due by `target`. A command before the current time, or a stroke that
    /// `isPast(stroke, stamp)` passes over, is skipped; a stroke that lasts past the target is handed to
    /// `enter(stroke, offset into it)` and the walk stops there; anything else is played, forced, and a stroke played
    /// whole moves the time on by its length when `addsStrokeLength()`.
    template <class IsPast, class Enter, class AddsStrokeLength>
    void replayForward(Millis target, IsPast&& isPast, Enter&& enter, AddsStrokeLength&& addsStrokeLength);
    /// Where a walk back ended: the stamp that the timeline now stands at (the one it stood at when nothing was
    /// reached), and the stroke, if any, at which `atStroke` stopped the walk.
    struct WalkBack {
        int reached;
        std::optional<int> stroke;
    };
    /// Seeks back to `target` by undoing, from the last stamp at or before the current time. Every stroke is stopped
    /// first. Until a stamp is found at or before the target, each stamp that `undoes(stamp)` lets go is undone and
    /// the time stands at its start. A stroke at or before the target is handed to `atStroke(stroke, stamp)`, which
    /// says whether the walk stops there; the first other stamp found there leaves the time at the target. The start
    /// time and the index are the caller's to set. Nothing when no stamps are bound.
    template <class Undoes, class AtStroke>
    std::optional<WalkBack> undoBackTo(Millis target, Undoes&& undoes, AtStroke&& atStroke);
    /// The start of a tick: the time read from the clock and, at the length, everything left played and the run
    /// ended. True when that ended the tick.
    bool tickToClock();

    unsigned _state = STOPPED;
    std::optional<std::vector<Ref<ICommand>>> _executed;
    std::vector<MacroTimeStamp> _timeStamps;
    Callback<> _runEndCallback;
    Millis _startTime{};
    Millis _elapsedTime{};
    Weak<TimedMacro> _actualMacro;
    int _actualIndex;
    bool _isListening = false;

    explicit SelfTickingTimeline(int firstIndex) : _actualIndex(firstIndex) {}

private:
    void bind(std::vector<MacroTimeStamp>& stamps, Callback<>& onEnd);
};

template <class Stroke>
template <class StepFunction>
std::optional<int> SelfTickingTimeline<Stroke>::walkTo(Millis target, StepFunction&& step) {
    const int count = int(_timeStamps.size());
    for (int i = 0; i < count; ++i) {
        // A copy: playing a command may change the list.
        const MacroTimeStamp stamp = _timeStamps[std::size_t(i)];
        if (stamp.startTime > target) {
            _elapsedTime = target;
            return i;
        }
        switch (step(i, stamp)) {
        case Step::Next: break;
        case Step::StopHere: _elapsedTime = target; return i;
        case Step::Disposed: return std::nullopt;
        }
    }
    return count;
}

template <class Stroke>
template <class IsPast, class Enter, class AddsStrokeLength>
void SelfTickingTimeline<Stroke>::replayForward(Millis target, IsPast&& isPast, Enter&& enter,
                                                AddsStrokeLength&& addsStrokeLength) {
    if (_timeStamps.empty())
        return;
    _actualMacro = nullptr;
    const auto end = walkTo(target, [&](int, const MacroTimeStamp& stamp) {
        const auto& command = stamp.command;
        if (!isLive(command))
            return Step::Next;
        const auto stroke = as<Stroke>(command);
        if (stroke ? isPast(*stroke, stamp) : stamp.startTime < _elapsedTime)
            return Step::Next;
        if (stroke && stamp.startTime + stroke->totalTime() > target) {
            enter(stroke, target - stamp.startTime);
            return Step::StopHere;
        }
        _elapsedTime = stamp.startTime;
        executeCommand(command, true, stamp.startTime);
        if (this->isDisposed())
            return Step::Disposed;
        if (stroke && addsStrokeLength())
            _elapsedTime += stroke->totalTime();
        return Step::Next;
    });
    if (end)
        standAfterWalk(target, *end);
}

template <class Stroke>
template <class Undoes, class AtStroke>
auto SelfTickingTimeline<Stroke>::undoBackTo(Millis target, Undoes&& undoes, AtStroke&& atStroke)
    -> std::optional<WalkBack> {
    if (_timeStamps.empty())
        return std::nullopt;
    stopStrokes();
    _actualMacro = nullptr;
    std::optional<int> found;
    for (int i = int(_timeStamps.size()) - 1; i >= 0; --i) {
        // A copy: undoing a command may change the list.
        const MacroTimeStamp stamp = _timeStamps[std::size_t(i)];
        if (stamp.startTime > _elapsedTime || !isLive(stamp.command))
            continue;
        if (!found && undoes(stamp)) {
            stamp.command->undo();
            _elapsedTime = stamp.startTime;
        }
        if (_elapsedTime > target)
            continue;
        if (const auto stroke = as<Stroke>(stamp.command); stroke && atStroke(stroke, stamp) == Step::StopHere)
            return WalkBack{i, i};
        if (!found) {
            found = i;
            _elapsedTime = target;
        }
    }
    return WalkBack{found.value_or(_actualIndex), std::nullopt};
}

} // namespace lm::drawcanvas
