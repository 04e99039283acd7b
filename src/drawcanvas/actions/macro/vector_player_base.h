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

/// The base of the vector player: a recording's or a vector stroke's commands played against the clock, with pause,
/// resume, stop and seeking. The recording and the vector stroke hold their player through this type.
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

} // namespace lm::drawcanvas
