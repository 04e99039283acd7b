/*
 * Carries a set of tracks, each a getter, a setter and an end value, from their start values to
 * their ends. `advanceTime` spends its seconds on waiting and running in turn, `apply` writes the
 * values for the present moment, and `finishRun` either completes the tween or prepares the next
 * run. Any callback or setter may dispose the tween or its target, so completion is checked again
 * after such calls.
 */
#include "platform/display/animation/tween.h"

#include "platform/core/property_table.h"

namespace lm::display {
namespace {

// Channels are mixed apart so that none carries into its neighbour. A transition may overshoot,
// hence the clamp: 200 to 250 at a share of 1.2 would be 260 and becomes 255.
double mixColors(Rgb from, Rgb to, double share) {
    Rgb result = 0;
    for (const int shift : {0, 8, 16}) {
        const double channel = std::lerp(double(from >> shift & 0xFF), double(to >> shift & 0xFF), share);
        result |= Rgb(std::clamp(roundToInt(channel), 0, 255)) << shift;
    }
    return result;
}

} // namespace

Tween::Tween(Weak<Object> target, double seconds, const QString& transition)
    : _target(std::move(target)), _transition(transitions::named(transition)),
      _totalTime(std::max(ShortestDuration, seconds)) {}

void Tween::animate(const QString& property, double endValue) {
    Object* object = target();
    if (!object)
        return;
    const NamedProperty* named = &requireProperty(*object, property);
    animate([object, named] { return named->get(*object).toNumber(); },
            [object, named](double value) { named->set(*object, value); }, endValue);
    _tracks.back().isColor = property == "color";
}

void Tween::animate(std::function<double()> get, std::function<void(double)> set, double endValue) {
    _tracks.push_back({std::move(get), std::move(set), endValue});
    // `start()` has already read the other tracks, so one added later takes its start value here.
    if (_isStarted && !isComplete())
        _tracks.back().start = _tracks.back().get();
}

void Tween::moveTo(double x, double y) {
    animate("x", x);
    animate("y", y);
}

void Tween::scaleTo(double scale) {
    animate("scaleX", scale);
    animate("scaleY", scale);
}

void Tween::fadeTo(double alpha) {
    animate("alpha", alpha);
}

bool Tween::isComplete() const {
    return _isComplete || isDisposed() || !_target || _target->isDisposed();
}

void Tween::advanceTime(double seconds) {
    // The tracks may hold plain pointers to the target, and callbacks may drop the last
    // references, so both are kept alive until the end.
    const auto self = ref(this);
    const auto target = _target.lock();
    // One step can span several phases. With a delay of 0.1, a duration of 0.4, two runs and no
    // repeat delay, 0.7 s is spent as 0.1 waiting, 0.4 on the first run and 0.2 on the second.
    while (seconds > TimeTolerance && !isComplete()) {
        const double waiting = std::clamp((_run == 0 ? delay : repeatDelay) - _waited, 0.0, seconds);
        _waited += waiting;
        seconds -= waiting;
        if (seconds <= TimeTolerance)
            return;
        if (!_isStarted)
            start();

        const double running = std::min(seconds, _totalTime - _currentTime);
        seconds -= running;
        _currentTime += running;
        // Snapped to the exact total, because the comparison below and the final share of 1 depend
        // on equality.
        if (_currentTime > _totalTime - TimeTolerance)
            _currentTime = _totalTime;
        apply();
        if (_currentTime == _totalTime && !isComplete())
            finishRun();
    }
}

void Tween::start() {
    _isStarted = true;
    // Called before the start values are read, so it can still change the target or add tracks.
    onStart();
    for (size_t i = 0; i < _tracks.size(); ++i)
        _tracks[i].start = _tracks[i].get();
}

void Tween::apply() {
    const double elapsed = _currentTime / _totalTime;
    const double share = reverse && _run % 2 == 1 ? 1 - elapsed : elapsed;
    // The ends bypass the transition, so rounding in it cannot keep a value from landing exactly
    // on its start or end.
    _progress = share == 0 || share == 1 ? share : _transition(share);
    for (size_t i = 0; i < _tracks.size() && !isComplete(); ++i) {
        const Track& track = _tracks[i];
        track.set(track.isColor ? mixColors(toUint32(track.start), toUint32(track.end), _progress)
                                : std::lerp(valueOr(track.start, track.end), track.end, _progress));
    }
    if (!isComplete())
        onUpdate();
}

void Tween::finishRun() {
    if (repeatCount == 1) {
        _isComplete = true;
        onComplete();
        return;
    }
    // 0 stays 0, which keeps an endless tween from ever reaching the last-run case above.
    repeatCount = std::max(0, repeatCount - 1);
    ++_run;
    _currentTime = _waited = 0;
    onRepeat();
}

void Tween::onDispose() {
    onStart = onUpdate = onRepeat = onComplete = nullptr;
    Object::onDispose();
}

} // namespace lm::display
