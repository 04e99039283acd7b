/*
 * Keeps the playback position and saves or restores frames there through the codec. Recording,
 * playing, pausing and stopping set a status for listeners and a mode in _tick, which decides what
 * the next tick() does.
 */
#include "animator/controller/scene_animation_controller.h"

namespace lm::animator {

void SceneAnimationController::setStatus(Status status) {
    _status = status;
    dispatch(STATUS_CHANGED);
}

int SceneAnimationController::skipFrame(double step) {
    _frame += step == 0 ? skipStep : step;
    // With 10 frames, position 10 is kept and only one beyond it wraps to 0.
    if (_frame > double(totalFrames()) && loop)
        _frame = 0;
    return currentFrame();
}

void SceneAnimationController::saveState(int frame, engine::Node* target) {
    if (!_codec)
        return;
    _codec->saveFrameState(frame == -1 ? currentFrame() : frame, target);
    // Saving with -1 at frame 4 stores frame 4 and moves to 5; an explicit frame leaves the
    // position alone.
    if (frame == -1)
        _frame = currentFrame() + 1;
}

void SceneAnimationController::restoreState(int frame, engine::Node* target) {
    if (_codec)
        _codec->restoreFrameState(frame == -1 ? currentFrame() : frame, target);
    if (onStateRestored)
        onStateRestored();
}

void SceneAnimationController::tweenToFrame(int frame, double seconds, const QString& easing) {
    const int clamped = std::min(frame, static_cast<int>(totalFrames()));
    if (_codec && _codec->encoder())
        _codec->encoder()->tweenToFrame(clamped, seconds, easing);
    // The position takes the target at once, without waiting for the tween.
    _frame = clamped;
}

void SceneAnimationController::record() {
    setStatus(RECORDING);
    _tick = Tick::Record;
}

void SceneAnimationController::play() {
    if (_frame >= double(totalFrames()))
        _frame = 0;
    setStatus(PLAYING);
    _tick = Tick::Play;
}

void SceneAnimationController::pause() {
    const bool wasPlaying = _status == PLAYING;
    _tick = Tick::None;
    setStatus(wasPlaying ? PAUSED : RECORDPAUSED);
}

void SceneAnimationController::stop(bool resetFrame) {
    setStatus(STOPPED);
    if (resetFrame)
        _frame = 0;
    _tick = Tick::None;
}

void SceneAnimationController::tick() {
    switch (_tick) {
    case Tick::None: return;
    case Tick::Record:
        // saveState moves the position itself: from 0 with a limit of 3, frames 0, 1 and 2 are
        // saved and the next tick stops.
        if (maxRecordingFrames != 0 && _frame < maxRecordingFrames)
            return saveState();
        // At the limit the recording is full: a later continue must not record over its start.
        return stop(false);
    case Tick::Play:
        // Restoring comes before the step, so the frame at which play began is shown too.
        restoreState();
        skipFrame();
        if (_frame > double(totalFrames()) && !loop)
            stop(false);
        return;
    }
}

} // namespace lm::animator
