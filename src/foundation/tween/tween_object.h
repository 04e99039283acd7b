#pragma once

#include "foundation/tween/tween.h"
#include "platform/display/animation/tween.h"

namespace lm {

/// Receives the animated object, or nothing.
using TweenHandler = Callback<Ref<Object>>;

/// The handle on one tween of the 2D layer, as `TweenUtil` makes it. Destroying it cancels the tween without calling
/// the completion handler; dropping it does not. Once started it holds itself, through its delay and then on the
/// animation clock, until it ends, whether by completing, by being destroyed or by losing its target. The clock runs
/// the handle, not the bare tween, so `AnimationClock::removeTweensOf` does not reach it: destroy it instead.
class TweenObject : public Object, public display::Animatable {
public:
    TweenObject(QString kind, Ref<display::Tween> tween, Millis delay, TweenValues properties,
                TweenHandler completeHandler = {}, TweenHandler updateHandler = {});

    /// Joins the animation clock, after the delay.
    void start();
    void destroy() { dispose(); }
    /// True once the tween has ended or was destroyed.
    bool isComplete() const override { return isDisposed() || _tween->isComplete(); }
    void advanceTime(double seconds) override;

    /// The same target and kind.
    bool equals(const TweenObject& other) const;
    /// The same names with the same values, in any order.
    bool compareProperties(const TweenValues& properties) const;

    /// Null once destroyed.
    Object* target() const { return isDisposed() ? nullptr : _tween->target(); }
    const Ref<display::Tween>& tween() const { return _tween; }
    const TweenValues& recordedValues() const { return _properties; }

    const TweenHandler& updateHandler() const { return _updateHandler; }
    void setUpdateHandler(TweenHandler handler) { _updateHandler = std::move(handler); }

    /// Every second run goes backwards.
    bool reverse() const { return _tween->reverse; }
    void setReverse(bool reverse) { _tween->reverse = reverse; }
    /// 0 repeats without end.
    int repeatCount() const { return _tween->repeatCount; }
    void setRepeatCount(int count) { _tween->repeatCount = count; }
    /// In whole seconds.
    int repeatDelay() const { return toInt(_tween->repeatDelay); }
    void setRepeatDelay(int seconds) { _tween->repeatDelay = seconds; }

protected:
    void onDispose() override;

private:
    void onComplete();

    QString _kind;
    Ref<display::Tween> _tween;
    Millis _delay;
    TweenValues _properties;
    TweenHandler _completeHandler;
    TweenHandler _updateHandler;
};

} // namespace lm
