/*
 * Moves a frame number along a timeline and runs the callback of the frame it lands on. Jumps and
 * steps alike go through enter, which clamps the number; construct ties step to the stage's frame
 * event.
 */
#include "platform/display/timeline_clip.h"

namespace lm::display {

TimelineClip::TimelineClip() = default;

void TimelineClip::construct() {
    VectorSprite::construct();
    on(ENTER_FRAME, this, &TimelineClip::step);
}

void TimelineClip::setTotalFrames(int count) {
    _total = std::max(1, count);
    _current = std::min(_current, _total);
}

void TimelineClip::addFrameLabel(int frame, const QString& label) {
    // Clamped to the present total, so set the total first: frame 10 on a one-frame clip is stored
    // as 1.
    _labels[label] = std::clamp(frame, 1, _total);
}

bool TimelineClip::hasFrameLabel(const QString& label) const {
    return _labels.contains(label);
}

int TimelineClip::frameOfLabel(const QString& label) const {
    const auto found = _labels.find(label);
    return found == _labels.end() ? 0 : found->second;
}

void TimelineClip::setFrameScript(int frame, Callback<> script) {
    _scripts[frame] = std::move(script);
}

void TimelineClip::play() {
    _isPlaying = _total > 1;
}

void TimelineClip::stop() {
    _isPlaying = false;
}

void TimelineClip::enter(int frame) {
    _current = std::clamp(frame, 1, _total);
    if (const auto script = _scripts.find(_current); script != _scripts.end()) {
        // Copied because the script may replace its own entry while it runs.
        const Callback<> call = script->second;
        call();
    }
}

void TimelineClip::gotoAndStop(int frame) {
    _isPlaying = false;
    enter(frame);
}

void TimelineClip::gotoAndPlay(int frame) {
    enter(frame);
    play();
}

void TimelineClip::nextFrame() {
    _isPlaying = false;
    enter(_current + 1);
}

void TimelineClip::step() {
    // While playing, three frames run 1, 2, 3, 1.
    if (!_isPlaying)
        return;
    // Past the last frame the clip starts again from the first, as a looping animation does.
    enter(_current >= _total ? 1 : _current + 1);
}

} // namespace lm::display
