/*
 * Wraps tweens of `TweenUtil` in promises. A factory makes the promise first, so that its two
 * handlers can be given to the tween; these later execute the commands for which `onComplete` and
 * `onUpdate` store slots. The completion handler holds the promise strongly while the promise
 * knows its tween only weakly, so the two do not keep each other alive in a circle.
 */
#include "foundation/tween/tween_promise.h"

#include "platform/core/property_table.h"

namespace lm {
namespace {

constexpr Action<Ref<Object>> OnComplete{"onComplete"};
constexpr Action<Ref<Object>> OnUpdate{"onUpdate"};

} // namespace

Ref<TweenPromise> TweenPromise::tween(const Weak<Object>& target, const TweenValues& endValues, double seconds,
                                      Millis delay, const QString& transition) {
    auto promise = make<TweenPromise>();
    promise->_handle = TweenUtil::tween(target, endValues, seconds, promise->completeHandler(), delay, transition,
                                        promise->updateHandler());
    return promise;
}

Ref<TweenPromise> TweenPromise::color(const Weak<Object>& target, Rgb color, double seconds, Millis delay,
                                      const QString& transition) {
    auto promise = make<TweenPromise>();
    promise->_handle = TweenUtil::toRGB(target, color, seconds, promise->completeHandler(), delay, transition,
                                        promise->updateHandler());
    return promise;
}

Ref<TweenPromise> TweenPromise::pulseColors(const Weak<Object>& target, Rgb first, Rgb second, double seconds,
                                            Millis delay, const QString& transition) {
    const Value colorBefore = getProperty(*target, "color");
    // `toRGB` reads the start colour as soon as it is called, so the first colour has to be in
    // place before the tween is made, and the old one has to be read before that.
    setProperty(*target, "color", first);
    auto promise = color(target, second, seconds, delay, transition);
    promise->_pulsedTarget = target;
    promise->_colorBeforePulse = colorBefore;
    promise->_handle->setRepeatCount(0);
    promise->_handle->setReverse(true);
    return promise;
}

TweenPromise& TweenPromise::onComplete(const TweenHandler& slot) {
    storeSlot(OnComplete, slot);
    return *this;
}

TweenPromise& TweenPromise::onUpdate(const TweenHandler& slot) {
    storeSlot(OnUpdate, slot);
    return *this;
}

void TweenPromise::cancel() {
    // Destroying the handle clears the completion handler, which may own the last reference to
    // this promise. The local one keeps it valid for the `dispose` that follows.
    const auto self = ref(this);
    // The exchange empties the field, so a second cancel does not write the old colour again.
    if (const auto target = std::exchange(_pulsedTarget, nullptr).lock())
        setProperty(*target, "color", _colorBeforePulse);
    if (const auto handle = _handle.lock(); handle && !handle->isComplete() && !isDisposed()) {
        handle->destroy();
        dispose();
    }
}

TweenHandler TweenPromise::completeHandler() {
    return {this, [self = ref(this)](const Ref<Object>& target) {
                // The disposal is scheduled before the slots run but happens after them, so they
                // still find a live promise.
                self->after(1ms, [self] { self->dispose(); });
                self->execCommand(OnComplete, target);
            }};
}

TweenHandler TweenPromise::updateHandler() {
    // Captures no reference of its own: the completion handler beside it holds the promise, and
    // the tween clears both together.
    return {this, [this](const Ref<Object>& target) { execCommand(OnUpdate, target); }};
}

} // namespace lm
