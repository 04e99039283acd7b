#pragma once

#include "foundation/react/abstract_promise.h"
#include "foundation/tween/tween_util.h"

namespace lm {

/// A tween of `TweenUtil` as a promise. The running tween keeps it alive, and it disposes itself 1 ms after the end.
class TweenPromise final : public AbstractPromise {
public:
    static constexpr double DefaultDuration = 0.4;

    TweenPromise() { setRememberExecutedActions(true); }

    static Ref<TweenPromise> tween(const Weak<Object>& target, const TweenValues& endValues,
                                   double seconds = DefaultDuration, Millis delay = 0ms,
                                   const QString& transition = TweenUtil::DefaultTransition);
    static Ref<TweenPromise> color(const Weak<Object>& target, Rgb color, double seconds = DefaultDuration,
                                   Millis delay = 0ms, const QString& transition = TweenUtil::DefaultTransition);
    /// Swings between the two colours until cancelled, and never completes.
    static Ref<TweenPromise> pulseColors(const Weak<Object>& target, Rgb first, Rgb second,
                                         double seconds = DefaultDuration, Millis delay = 0ms,
                                         const QString& transition = TweenUtil::DefaultTransition);

    TweenPromise& onComplete(const TweenHandler& slot);
    TweenPromise& onUpdate(const TweenHandler& slot);

    /// Stops the animation. A pulse gives its target the colour back that it had before.
    void cancel();

private:
    TweenHandler completeHandler();
    TweenHandler updateHandler();

    Weak<TweenObject> _handle;
    Weak<Object> _pulsedTarget;
    Value _colorBeforePulse;
};

} // namespace lm
