#pragma once

#include "foundation/tween/tween_object.h"

namespace lm {

/// Small animations of the 2D layer, timed in seconds by its animation clock.
///
///     TweenUtil::fade(panel, 0, 0.3, {this, &Menu::close});
///
/// A request for the same target, kind and values as a tween that is still running answers that tween, and its own
/// delay and handlers are dropped. One with other values runs beside the earlier tween: destroy that first if they must
/// not compete. A tween ends silently when its target is disposed.
struct TweenUtil {
    TweenUtil() = delete;

    static constexpr double DefaultDuration = 0.15;
    static inline const QString DefaultTransition = QStringLiteral("easeInOut");

    /// Moves the target's "color" from what it is now. Two such requests never count as the same.
    static Ref<TweenObject> toRGB(const Weak<Object>& target, Rgb color, double seconds = DefaultDuration,
                                  TweenHandler onComplete = {}, Millis delay = 0ms,
                                  const QString& transition = DefaultTransition, TweenHandler onUpdate = {});
    /// Fractions of a pixel are cut.
    static Ref<TweenObject> moveTo(const Weak<Object>& target, double x, double y, double seconds = DefaultDuration,
                                   TweenHandler onComplete = {}, Millis delay = 0ms,
                                   const QString& transition = DefaultTransition, TweenHandler onUpdate = {});
    static Ref<TweenObject> fade(const Weak<Object>& target, double alpha, double seconds = DefaultDuration,
                                 TweenHandler onComplete = {}, Millis delay = 0ms,
                                 const QString& transition = DefaultTransition, TweenHandler onUpdate = {});
    static Ref<TweenObject> scale(const Weak<Object>& target, double factor, double seconds = DefaultDuration,
                                  TweenHandler onComplete = {}, Millis delay = 0ms,
                                  const QString& transition = DefaultTransition, TweenHandler onUpdate = {});
    static Ref<TweenObject> animate(const Weak<Object>& target, const QString& property, double endValue,
                                    double seconds = DefaultDuration, TweenHandler onComplete = {}, Millis delay = 0ms,
                                    const QString& transition = DefaultTransition, TweenHandler onUpdate = {});
    static Ref<TweenObject> tween(const Weak<Object>& target, const TweenValues& endValues,
                                  double seconds = DefaultDuration, TweenHandler onComplete = {}, Millis delay = 0ms,
                                  const QString& transition = DefaultTransition, TweenHandler onUpdate = {});
};

} // namespace lm
