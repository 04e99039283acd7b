#pragma once

#include "drawcanvas/actions/macro/self_ticking_timeline.h"

namespace lm::drawcanvas {

class CanvasHistory;
class DrawVectorMacro;

/// What a player needs of the recording that owns it: the recording's own history, and its playing again from the
/// start when it is resumed at its end.
class ITimelineRecording {
public:
    virtual ~ITimelineRecording() = default;
    virtual CanvasHistory* commandHistory() const = 0;
    /// To position 0, then resumed.
    virtual void playFromStart() = 0;
};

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
    void reset() override;
    unsigned state() const { return _state; }
    /// A main timeline seeks; a stroke's draws itself up to that time.
    void setPosition(Millis position) override;
    int index() const { return _actualIndex; }
    std::size_t tickListSize() const { return _drawStrategies.size(); }

    /// Plays what is due and ticks the strokes reached; a stroke's timeline is ticked by the main one.
    void onTick() override;

protected:
    void onDispose() override;
    void beginTicking() override;

private:
    void seekTo(Millis target);
    void drawTo(Millis target);

    /// After a seek: the stamp that the seek already played, which the next tick must not play again.
    std::optional<int> _playedBySeek;
    std::vector<Weak<TimedMacroTimelineStrategy3>> _drawStrategies;
};

} // namespace lm::drawcanvas
