#pragma once

#include "platform/core/object.h"

#include <vector>

namespace lm::display {

/// Something that an `AnimationClock` moves on. Whatever implements it is also an `Object`; disposing that stops it.
class Animatable {
public:
    virtual ~Animatable() = default;

    virtual void advanceTime(double seconds) = 0;
    /// Once true, the clock lets go of it.
    virtual bool isComplete() const { return false; }

protected:
    static constexpr double ShortestDuration = 1e-4;
    /// Twelve frames of a thirtieth must make 0.4 s despite rounding.
    static constexpr double TimeTolerance = 1e-9;
};

/// A call after some seconds of animation time. It is dropped when the callback's owner is gone.
class DelayedCall : public Object, public Animatable {
public:
    /// A `repeatCount` of 0 repeats without end.
    DelayedCall(double seconds, Callback<> callback, int repeatCount = 1);

    void advanceTime(double seconds) override;
    bool isComplete() const override { return _isComplete || !_callback.isLive(); }

private:
    double _delay;
    double _elapsed = 0;
    Callback<> _callback;
    int _repeatCount;
    bool _isComplete = false;
};

/// Advances tweens, delayed calls and frame animations in the order added, and holds each until it is complete or
/// removed. One added during an advance waits for the next; one removed during it is not advanced any more. An
/// exception is reported as uncaught and does not hold up the others.
class AnimationClock : public Object {
public:
    /// Adding twice adds once.
    void add(const Ref<Animatable>& animation);
    /// Harmless for null or one that is not there.
    void remove(const Ref<Animatable>& animation);
    bool contains(const Ref<Animatable>& animation) const;
    void removeTweensOf(const Object* target);
    void removeAll();
    int count() const;

    Ref<DelayedCall> delayCall(double seconds, Callback<> callback);
    Ref<DelayedCall> repeatCall(double interval, Callback<> callback, int repeatCount = 0);

    void advanceTime(double seconds);

protected:
    void onDispose() override;

private:
    /// Removed entries are null until the end of the next advance.
    std::vector<Ref<Animatable>> _animations;
    bool _isAdvancing = false;
};

/// The 2D layer's clock, advanced by `GpuStage::nextFrame()`.
AnimationClock& animationClock();

} // namespace lm::display
