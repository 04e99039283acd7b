#pragma once

#include "platform/core/object.h"

#include <optional>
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
///
/// An advance covers the time since the one before. One that joined in between gets only the time since it joined,
/// so that a tween started a moment before a frame does not take in the whole of a long frame at once. Where no time
/// passed between two advances (an advance by hand), everything gets the whole of it.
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
    struct Entry {
        Ref<Animatable> animation;
        /// When it joined, until its first advance.
        std::optional<Millis> joined;
    };

    /// Removed entries are null until the end of the next advance.
    std::vector<Entry> _animations;
    std::optional<Millis> _lastAdvance;
    bool _isAdvancing = false;
};

/// The 2D layer's clock, advanced by `GpuStage::nextFrame()`.
AnimationClock& animationClock();

} // namespace lm::display
