/*
 * Turns elapsed seconds into a position counted in frames, shows the texture at its whole part,
 * and wraps or stops at the end.
 */
#include "platform/display/animation/frame_animation.h"

namespace lm::display {

// The base is initialised before `frames` is moved from, so `front()` is still valid.
FrameAnimation::FrameAnimation(std::vector<Ref<Texture>> frames, double framesPerSecond)
    : Image(frames.empty() ? nullptr : frames.front()), _frames(std::move(frames)), _framesPerSecond(framesPerSecond) {}

void FrameAnimation::stop() {
    pause();
    setCurrentFrame(0);
}

int FrameAnimation::currentFrame() const {
    return std::clamp(toInt(_position + TimeTolerance), 0, numFrames() - 1);
}

void FrameAnimation::setCurrentFrame(int index) {
    _position = std::clamp(index, 0, numFrames() - 1);
    setTexture(_frames[currentFrame()]);
}

void FrameAnimation::advanceTime(double seconds) {
    if (!_isPlaying)
        return;
    _position += seconds * _framesPerSecond;
    const bool hasEnded = _position + TimeTolerance >= numFrames();
    if (hasEnded) {
        // With 4 frames, 4.5 wraps to 0.5. Without looping the position rests at 4, which
        // `currentFrame()` clamps to frame 3.
        _position = _loop ? std::fmod(_position + TimeTolerance, numFrames()) : numFrames();
        _isPlaying = _loop;
    }
    setTexture(_frames[currentFrame()]);
    if (hasEnded)
        dispatch(COMPLETE);
}

} // namespace lm::display
