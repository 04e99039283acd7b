#include "platform/display/animation/animation_clock.h"

#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/display/animation/tween.h"

namespace lm::display {
namespace {

bool isOver(const Ref<Animatable>& animation) {
    return !animation || animation->isComplete() || dynamic_cast<const Object&>(*animation).isDisposed();
}

bool isTweenOf(const Ref<Animatable>& animation, const Object* target) {
    const auto* tween = dynamic_cast<const Tween*>(animation.get());
    return tween && tween->target() == target && !isOver(animation);
}

} // namespace

DelayedCall::DelayedCall(double seconds, Callback<> callback, int repeatCount)
    : _delay(std::max(ShortestDuration, seconds)), _callback(std::move(callback)), _repeatCount(repeatCount) {}

void DelayedCall::advanceTime(double seconds) {
    _elapsed += seconds;
    while (!isComplete() && !isDisposed() && _elapsed >= _delay - TimeTolerance) {
        _elapsed -= _delay;
        _isComplete = _repeatCount > 0 && --_repeatCount == 0;
        _callback();
    }
}

void AnimationClock::add(const Ref<Animatable>& animation) {
    if (animation && !isDisposed() && std::ranges::find(_animations, animation) == _animations.end())
        _animations.push_back(animation);
}

void AnimationClock::remove(const Ref<Animatable>& animation) {
    if (const auto found = std::ranges::find(_animations, animation); found != _animations.end())
        std::exchange(*found, nullptr);
}

bool AnimationClock::contains(const Ref<Animatable>& animation) const {
    return !isOver(animation) && std::ranges::find(_animations, animation) != _animations.end();
}

void AnimationClock::removeTweensOf(const Object* target) {
    for (const auto& animation : std::vector(_animations))
        if (isTweenOf(animation, target))
            remove(animation);
}

void AnimationClock::removeAll() {
    const auto removed = std::exchange(_animations, std::vector<Ref<Animatable>>(_animations.size()));
}

int AnimationClock::count() const {
    return int(_animations.size() - std::ranges::count_if(_animations, isOver));
}

Ref<DelayedCall> AnimationClock::delayCall(double seconds, Callback<> callback) {
    return repeatCall(seconds, std::move(callback), 1);
}

Ref<DelayedCall> AnimationClock::repeatCall(double interval, Callback<> callback, int repeatCount) {
    auto call = make<DelayedCall>(interval, std::move(callback), repeatCount);
    add(call);
    return call;
}

void AnimationClock::advanceTime(double seconds) {
    if (std::exchange(_isAdvancing, true))
        return;
    const auto self = ref(this);
    for (size_t i = 0, count = _animations.size(); i < count; ++i) {
        const auto animation = _animations[i];
        if (!isOver(animation))
            guarded([&] { animation->advanceTime(seconds); });
        if (isOver(_animations[i]))
            _animations[i] = nullptr;
    }
    std::erase(_animations, nullptr);
    _isAdvancing = false;
}

void AnimationClock::onDispose() {
    removeAll();
    Object::onDispose();
}

AnimationClock& animationClock() {
    return singleton<AnimationClock>();
}

} // namespace lm::display
