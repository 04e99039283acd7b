/*
 * Carries one transition of a `Tween` from its start values to its end values. After the optional
 * delay, `begin` records a track for each property that the target knows and subscribes `step` to
 * the stage frames. Each step writes the tracks to the target and reports through the tween. The
 * last one goes on to `finish`, which disposes this object before it tells the tween; `cancel` is
 * the early way out.
 */
#include "foundation/tween/tween_transitioner.h"

#include "platform/core/errors.h"
#include "platform/core/frames.h"
#include "platform/core/property_table.h"

namespace lm {

TweenTransitioner::TweenTransitioner(Tween& tween, int id, Ref<TransformObject> transformObject, int totalFrames)
    : _tween(tween), _id(id), _transformObject(std::move(transformObject)), _totalFrames(totalFrames) {}

void TweenTransitioner::start(const TweenValues& endValues, std::optional<Millis> delay) {
    if (delay)
        after(*delay, [this, endValues] { begin(endValues); });
    else
        begin(endValues);
}

void TweenTransitioner::begin(const TweenValues& endValues) {
    recordTracks(endValues);
    frames().on(Frames::ENTER_FRAME, this, &TweenTransitioner::step);
    report(TweenEvent::TWEEN_START);
}

void TweenTransitioner::retarget(const TweenValues& endValues) {
    // Only the frames that are left count from here. With 30 in all and `_frame` at 10, the new
    // stretch has 20 and begins again at 0, from the values the target has now.
    _totalFrames -= std::exchange(_frame, 0);
    recordTracks(endValues);
}

void TweenTransitioner::recordTracks(const TweenValues& endValues) {
    _tracks.clear();
    const auto target = _tween._target.lock();
    if (!target)
        return;
    for (const auto& [name, end] : endValues) {
        if (const auto* property = target->properties().find(name)) {
            const double start = property->get(*target).toNumber();
            // `latest` begins as the start value, because TWEEN_START reports it before any step
            // has run.
            _tracks.push_back({property, start, end, start});
        }
    }
}

void TweenTransitioner::step() {
    // `_tween` is a plain reference, so this one keeps the tween alive should a setter or listener
    // drop it during the step.
    const auto tween = ref(&_tween);
    const auto target = tween->_target.lock();
    const double progress = _transformObject->transform(_frame, 0, 1, _totalFrames);
    const bool isLast = _frame >= _totalFrames;
    // By index, because a setter may retarget or stop this transition.
    for (std::size_t i = 0; i < _tracks.size() && target && !target->isDisposed() && !isDisposed(); ++i) {
        Track& track = _tracks[i];
        // The last frame takes the end value itself, so that easing and rounding cannot miss it.
        // From 0 to 100 in 8 frames, a linear transform gives 0 at frame 0, 50 at frame 4 and 100
        // at frame 8.
        track.latest = isLast ? track.end : track.start + (track.end - track.start) * progress;
        track.property->set(*target, track.latest);
    }
    _hasStepped = true;
    // A callback that fails must not leave the transition stuck on this frame.
    if (!isDisposed())
        guarded([this] { report(TweenEvent::ON_TWEEN); });
    if (isDisposed())
        return;
    // Compared afresh instead of using `isLast`, since a listener may have retargeted the
    // transition and changed both numbers.
    if (_frame >= _totalFrames)
        finish();
    ++_frame;
}

void TweenTransitioner::finish() {
    // Set before the report, so that a cancel from within a TWEEN_STOP listener does not report
    // TWEEN_CANCEL as well.
    _isFinished = true;
    guarded([this] { report(TweenEvent::TWEEN_STOP); });
    // A listener that stopped the tween has already taken this transition out of it.
    if (isDisposed())
        return;
    dispose();
    _tween.onTransitionEnd(*this);
}

void TweenTransitioner::cancel() {
    dispose();
    if (!_isFinished)
        report(TweenEvent::TWEEN_CANCEL);
}

void TweenTransitioner::report(const EventName& type) {
    _tween.informListeners(type, [&]() -> Value {
        if (type == TweenEvent::TWEEN_CANCEL && !_hasStepped)
            return nullptr;
        const Value values = Value::map();
        for (const Track& track : _tracks)
            values.set(track.property->name, track.latest);
        return values;
    });
}

void TweenTransitioner::onDispose() {
    frames().offAll(this);
    Object::onDispose();
}

} // namespace lm
