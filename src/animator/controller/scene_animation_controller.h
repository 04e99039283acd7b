#pragma once

#include "animator/codec/codec_controller.h"
#include "animator/records/lesson_bounds.h"
#include "platform/core/event_dispatcher.h"

namespace lm::animator {

/// Records and plays a scene animation, one frame per tick: the recorder and the lesson player call `tick()` from the
/// render loop. Every change of status is announced, also one to the same status.
class SceneAnimationController : public EventDispatcher {
public:
    static constexpr EventType<> STATUS_CHANGED{"STATUS_CHANGED"};
    enum Status { STOPPED, RECORDING, PLAYING, PAUSED, RECORDPAUSED };

    explicit SceneAnimationController(Ref<CodecController> codec) : _codec(std::move(codec)) {}

    Status status() const { return _status; }
    int currentFrame() const { return toInt(_frame); }
    void setCurrentFrame(int frame) { _frame = frame; }
    std::size_t totalFrames() const { return _codec ? _codec->totalFrames() : 0; }
    /// Frames moved on per played tick; 0.5 shows every frame twice.
    double skipStep = 1;
    bool loop = false;
    /// The most frames a recording holds; the tick that reaches it stops the recording and keeps its last frame. A
    /// stored timeline may hold no more, so a longer take would not open again.
    unsigned maxRecordingFrames = LessonBounds::MaxTimelineFrames;

    /// By `step`, or by `skipStep` for 0; past the end it wraps to 0 when looping.
    int skipFrame(double step = 0);
    /// The current frame when -1, which then moves on by one.
    void saveState(int frame = -1, engine::Node* target = nullptr);
    void restoreState(int frame = -1, engine::Node* target = nullptr);
    /// Called after every frame restored, for what the frames must not undo.
    Callback<> onStateRestored;
    void tweenToFrame(int frame, double seconds, const QString& easing);

    void record();
    /// From the start when the playhead stands at or beyond the end.
    void play();
    void pause();
    void stop(bool resetFrame = true);
    void tick();
    bool isTicking() const { return _tick != Tick::None; }
    void clear() { _frame = 0; }
    void destroy() { _codec = nullptr; }

private:
    enum class Tick { None, Record, Play };
    void setStatus(Status status);

    Ref<CodecController> _codec;
    Status _status = STOPPED;
    double _frame = 0;
    Tick _tick = Tick::None;
};

} // namespace lm::animator
