/*
 * Lets the animation clock drive one display tween through a handle. `start` puts the handle on
 * the clock, at once or after the delay, and each advance passes the seconds on to the tween,
 * whose callbacks come back here to the update and completion handlers. Disposal takes the handle
 * off the clock, disposes the tween and clears both handlers.
 */
#include "foundation/tween/tween_object.h"

#include <algorithm>

namespace lm {

TweenObject::TweenObject(QString kind, Ref<display::Tween> tween, Millis delay, TweenValues properties,
                         TweenHandler completeHandler, TweenHandler updateHandler)
    : _kind(std::move(kind)), _tween(std::move(tween)), _delay(delay), _properties(std::move(properties)),
      _completeHandler(std::move(completeHandler)), _updateHandler(std::move(updateHandler)) {
    _tween->onUpdate = {this, [this] { _updateHandler(ref(target())); }};
    _tween->onComplete = {this, &TweenObject::onComplete};
}

void TweenObject::start() {
    const auto join = [this] {
        // From here on the clock holds it, and lets go of it as soon as it is complete.
        display::animationClock().add(ref(this));
        letGo();
    };
    if (_delay > 0ms) {
        holdSelf();
        after(_delay, join);
    } else {
        join();
    }
}

void TweenObject::advanceTime(double seconds) {
    // Handlers run inside this call and may drop the last other reference, so this one keeps the
    // object valid until the method returns.
    const auto self = ref(this);
    _tween->advanceTime(seconds);
    if (_tween->isComplete())
        dispose();
}

bool TweenObject::equals(const TweenObject& other) const {
    return target() == other.target() && _kind == other._kind;
}

bool TweenObject::compareProperties(const TweenValues& properties) const {
    return std::ranges::is_permutation(_properties, properties);
}

void TweenObject::onComplete() {
    // The handler must run before the disposal, after which `target()` answers null and the
    // handler itself is cleared.
    _completeHandler(ref(target()));
    dispose();
}

void TweenObject::onDispose() {
    display::animationClock().remove(ref(this));
    _tween->dispose();
    _completeHandler = _updateHandler = nullptr;
    Object::onDispose();
}

} // namespace lm
