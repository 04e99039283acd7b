/*
 * Moves a list of animations on by a number of seconds and drops those that have ended. Callbacks
 * may add, remove or dispose anything in the middle of an advance, so the list never shrinks while
 * it is walked: removal only empties an entry, and the advance erases the empty ones at its end.
 * Adding stamps an entry with the current time, which decides how much of its first advance it
 * receives.
 */
#include "platform/display/animation/animation_clock.h"

#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/display/animation/tween.h"

namespace lm::display {
namespace {

// The cast is to a reference, so an `Animatable` that is not also an `Object` throws
// `std::bad_cast` here.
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
    // One long step can call several times: with a delay of 0.5 s, repeating without end, a step
    // of 1.2 s calls twice and carries 0.2 s over. The conditions are checked again after each
    // call, because the callback may dispose this object.
    while (!isComplete() && !isDisposed() && _elapsed >= _delay - TimeTolerance) {
        _elapsed -= _delay;
        // Settled before the callback, which therefore already sees the last call as complete. A
        // count of 0 is never decremented and so never ends.
        _isComplete = _repeatCount > 0 && --_repeatCount == 0;
        _callback();
    }
}

// An animation that was removed and is added again gets a new entry at the end, since its old one
// no longer names it.
void AnimationClock::add(const Ref<Animatable>& animation) {
    if (animation && !isDisposed() && std::ranges::find(_animations, animation, &Entry::animation) == _animations.end())
        _animations.push_back({animation, Clock::now()});
}

void AnimationClock::remove(const Ref<Animatable>& animation) {
    // The entry is emptied first and the old reference released after, so a destructor that comes
    // back to the clock finds the list consistent.
    if (const auto found = std::ranges::find(_animations, animation, &Entry::animation); found != _animations.end())
        std::exchange(found->animation, nullptr);
}

bool AnimationClock::contains(const Ref<Animatable>& animation) const {
    return !isOver(animation) && std::ranges::find(_animations, animation, &Entry::animation) != _animations.end();
}

void AnimationClock::removeTweensOf(const Object* target) {
    // Walks a copy, which also keeps the tweens alive until the loop is done.
    for (const auto& entry : std::vector(_animations))
        if (isTweenOf(entry.animation, target))
            remove(entry.animation);
}

void AnimationClock::removeAll() {
    // The replacement has as many empty entries as before, so the indices of a running advance
    // stay valid.
    const auto removed = std::exchange(_animations, std::vector<Entry>(_animations.size()));
}

int AnimationClock::count() const {
    return int(std::ranges::count_if(_animations, [](const Entry& entry) { return !isOver(entry.animation); }));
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
    // A nested call from an animation does nothing; its seconds are not made up later.
    if (std::exchange(_isAdvancing, true))
        return;
    // An animation may release the last other reference to the clock.
    const auto self = ref(this);
    const Millis now = Clock::now();
    const auto previous = std::exchange(_lastAdvance, now);
    // The count is fixed before the loop, which leaves additions for the next advance. Access is
    // by index because an addition may reallocate the list.
    for (size_t i = 0, count = _animations.size(); i < count; ++i) {
        const auto animation = _animations[i].animation;
        // Taken once, so later advances give the full seconds. Example: last advance at 1000 ms,
        // joined at 1030, now 1040, seconds 0.04: the share is 0.01.
        const auto joined = std::exchange(_animations[i].joined, std::nullopt);
        // The frame's seconds may be cut short after a stall, so the time since joining is capped by them.
        const double share = previous && joined && *joined > *previous
                                 ? std::min(seconds, std::max(0.0, (now - *joined) / 1s))
                                 : seconds;
        if (!isOver(animation))
            guarded([&] { animation->advanceTime(share); });
        if (isOver(_animations[i].animation))
            _animations[i].animation = nullptr;
    }
    std::erase_if(_animations, [](const Entry& entry) { return !entry.animation; });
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
