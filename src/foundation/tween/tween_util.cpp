/*
 * Builds display tweens for common animations, wraps each in a `TweenObject` and starts it.
 * Property animations pass through `startUnlessRunning`, which looks for a matching tween in a
 * shared list and answers it, or else adds the properties to the new tween. Colours skip that
 * search and bring their own blend function, because each channel has to move by itself. Both ways
 * end in `start`, which sweeps the list, enters the new handle and sets it going.
 */
#include "foundation/tween/tween_util.h"

#include "foundation/util/color.h"
#include "platform/core/global.h"

namespace lm {
namespace {

/// The tweens under way, in the order started, so that an identical request can be answered with its twin. They hold
/// themselves while they run, so an entry that has ended is gone or only held by its caller until the next request
/// sweeps it out.
Global<std::vector<Weak<TweenObject>>> tweens;

Ref<TweenObject> start(const Ref<TweenObject>& handle) {
    std::erase_if(*tweens, [](const Weak<TweenObject>& known) {
        const auto held = known.lock();
        // An ended handle that a caller still holds is destroyed here, which releases its handlers
        // and lets its entry go as well.
        if (held && held->isComplete())
            held->destroy();
        return !held || held->isDisposed();
    });
    tweens->push_back(handle);
    handle->start();
    return handle;
}

Ref<TweenObject> startUnlessRunning(const QString& kind, const Ref<display::Tween>& tween, const TweenValues& endValues,
                                    Millis delay, TweenHandler onComplete, TweenHandler onUpdate) {
    // Built before the search because `equals` compares two handles. On a match it is dropped
    // without having been started or entered in the list.
    const auto handle = make<TweenObject>(kind, tween, delay, endValues, std::move(onComplete), std::move(onUpdate));
    for (const auto& entry : *tweens)
        if (const auto known = entry.lock();
            known && !known->isComplete() && known->equals(*handle) && known->compareProperties(endValues))
            return known;
    // The properties are added only after the search has failed, so a repeated request leaves its
    // tween without any.
    if (!tween->isComplete())
        for (const auto& [name, value] : endValues)
            tween->animate(name, value);
    return start(handle);
}

} // namespace

Ref<TweenObject> TweenUtil::toRGB(const Weak<Object>& target, Rgb color, double seconds, TweenHandler onComplete,
                                  Millis delay, const QString& transition, TweenHandler onUpdate) {
    const auto tween = make<display::Tween>(target, seconds, transition);
    if (Object* object = target.get()) {
        // Read at the time of the request, even when there is a delay, so a colour set during the
        // wait does not change where the blend starts.
        const Color from(fromValue<Rgb>(getProperty(*object, "color")));
        const auto blend = [object, from, to = Color(color)](double progress) {
            Color blended;
            // Channels are blended one by one and cut to whole numbers: from 0 to 255, a progress
            // of 0.5 gives 127. The clamp is for easings that overshoot, as 0 to 200 at a progress
            // of 1.5 would give 300.
            for (const auto channel : {&Color::red, &Color::green, &Color::blue})
                blended.*channel = std::clamp(toInt(std::lerp(from.*channel, to.*channel, progress)), 0, 255);
            setProperty(*object, "color", blended.rgb());
        };
        // The tween animates the progress itself, from the 0 of the getter to 1, and `blend` turns
        // it into a colour.
        tween->animate([] { return 0.0; }, blend, 1);
    }
    return start(make<TweenObject>("toRGB", tween, delay, TweenValues{{"color", color}}, std::move(onComplete),
                                   std::move(onUpdate)));
}

Ref<TweenObject> TweenUtil::moveTo(const Weak<Object>& target, double x, double y, double seconds,
                                   TweenHandler onComplete, Millis delay, const QString& transition,
                                   TweenHandler onUpdate) {
    // The cut values are also the ones compared, so while a move to x 10.2 runs, one to 10.9 with
    // the same y counts as identical: both aim at 10.
    return startUnlessRunning("move", make<display::Tween>(target, seconds, transition),
                              {{"x", toInt(x)}, {"y", toInt(y)}}, delay, std::move(onComplete), std::move(onUpdate));
}

Ref<TweenObject> TweenUtil::fade(const Weak<Object>& target, double alpha, double seconds, TweenHandler onComplete,
                                 Millis delay, const QString& transition, TweenHandler onUpdate) {
    return startUnlessRunning("fade", make<display::Tween>(target, seconds, transition), {{"alpha", alpha}}, delay,
                              std::move(onComplete), std::move(onUpdate));
}

Ref<TweenObject> TweenUtil::scale(const Weak<Object>& target, double factor, double seconds, TweenHandler onComplete,
                                  Millis delay, const QString& transition, TweenHandler onUpdate) {
    return startUnlessRunning("scale", make<display::Tween>(target, seconds, transition),
                              {{"scaleX", factor}, {"scaleY", factor}}, delay, std::move(onComplete),
                              std::move(onUpdate));
}

Ref<TweenObject> TweenUtil::animate(const Weak<Object>& target, const QString& property, double endValue,
                                    double seconds, TweenHandler onComplete, Millis delay, const QString& transition,
                                    TweenHandler onUpdate) {
    // The property name serves as the kind. Animating "alpha" to 0 therefore does not match a
    // running `fade` to 0, whose kind is "fade", and the two run side by side.
    return startUnlessRunning(property, make<display::Tween>(target, seconds, transition), {{property, endValue}},
                              delay, std::move(onComplete), std::move(onUpdate));
}

Ref<TweenObject> TweenUtil::tween(const Weak<Object>& target, const TweenValues& endValues, double seconds,
                                  TweenHandler onComplete, Millis delay, const QString& transition,
                                  TweenHandler onUpdate) {
    // All these requests share one kind, so for one target the values alone decide: x 1, y 2
    // matches y 2, x 1, but not x 1 by itself.
    return startUnlessRunning("tween", make<display::Tween>(target, seconds, transition), endValues, delay,
                              std::move(onComplete), std::move(onUpdate));
}

} // namespace lm
