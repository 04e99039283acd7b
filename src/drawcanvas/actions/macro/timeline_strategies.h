#pragma once

#include "drawcanvas/actions/macro/self_ticking_timeline.h"

namespace lm::drawcanvas {

class CanvasHistory;
class DrawCanvas;
class DrawVectorMacro;

/// The base of the timeline players: a timed macro's commands played against the clock, with pause, resume, stop and
/// seeking.
///
/// By itself it is the older player: it ticks itself, keeps no list of stroke timelines to tick, and seeks forward by
/// replaying and backward by undoing. As a stroke's own timeline it draws the stroke again up to the time sought.
class TimedMacroTimelineStrategy2 : public SelfTickingTimeline<DrawVectorMacro> {
public:
    TimedMacroTimelineStrategy2() : SelfTickingTimeline(-1) {}

    void reset() override;
    virtual void setAsfinished() { _elapsedTime = maxTime; }
    virtual void setPosition(Millis position);
    /// Null before the first `init` or `start`.
    virtual const std::vector<MacroTimeStamp>* timeStamps() const { return _executed ? &_timeStamps : nullptr; }
    virtual TimedMacro* owner() const { return _owner.get(); }
    virtual void setOwner(TimedMacro* owner);

    /// Called after the end callback when the timeline ends.
    Callback<> execEndCallback;

protected:
    void onDispose() override;
    CanvasHistory* currentHistory() const;
    CanvasHistory* replayHistory() const override { return currentHistory(); }
    void endRun() override;
    bool resumeAtEnd() override;

private:
    void seekForward(Millis target);
    void seekBackward(Millis target);

    Weak<TimedMacro> _owner;
    bool _ownerIsStroke = false;
};

/// The player in use. As the main timeline of a recording it plays on frame events and ticks the timelines of the
/// strokes it has reached; as the timeline of one stroke it plays the stroke's segments when ticked.
class TimedMacroTimelineStrategy3 final : public TimedMacroTimelineStrategy2 {
public:
    void init(std::vector<MacroTimeStamp> stamps, Callback<> onEnd) override;
    void start(std::vector<MacroTimeStamp> stamps, Callback<> onEnd) override;
    void pause() override;
    void resume() override;
    void stop() override;
    void reset() override;
    void setAsfinished() override { _elapsedTime = maxTime; }
    bool isStopped() const override;
    bool isRunning() const override { return _state == RUNNING; }
    bool isPaused() const override { return _state == PAUSED; }
    unsigned state() const { return _state; }
    Millis position() const override { return _elapsedTime; }
    /// A main timeline seeks; a stroke's draws itself up to that time.
    void setPosition(Millis position) override;
    const std::vector<MacroTimeStamp>* timeStamps() const override { return _executed ? &_timeStamps : nullptr; }
    TimedMacro* owner() const override { return _owner.get(); }
    void setOwner(TimedMacro* owner) override { _owner = owner; }
    int index() const { return _actualIndex; }
    std::size_t tickListSize() const { return _drawStrategies.size(); }

    void onFrame();

protected:
    void onDispose() override;

private:
    void bind(std::vector<MacroTimeStamp>& stamps, Callback<>& onEnd);
    void listen(bool on);
    void executeCommand(const Ref<ICommand>& command, bool forced, Millis stampStart);
    void onExecEnd();
    void seekTo(Millis target);
    void drawTo(Millis target);
    CanvasHistory* history() const;
    bool atEnd() const;

    unsigned _state = STOPPED;
    std::optional<std::vector<Ref<ICommand>>> _executed;
    std::vector<MacroTimeStamp> _timeStamps;
    Callback<> _runEndCallback;
    Millis _startTime{};
    Millis _elapsedTime{};
    Weak<TimedMacro> _actualMacro;
    int _actualIndex = -1;
    /// After a seek: the stamp that the seek already played, which the next tick must not play again.
    std::optional<int> _playedBySeek;
    Weak<TimedMacro> _owner;
    std::vector<Weak<TimedMacroTimelineStrategy3>> _drawStrategies;
    bool _isListening = false;
};

} // namespace lm::drawcanvas
