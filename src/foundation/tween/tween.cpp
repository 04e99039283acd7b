/*
 * Runs transitions on a weakly held target, writes their values to its properties and reports each
 * stage to listeners. Running transitions sit in a map by id, and further ones wait in a queue.
 * Every ending, whether natural or by a stop, leads to `startQueuedOrRest`, which starts the next
 * in the queue or releases the hold that `startTransition` took. Methods that may call out or let
 * go first take a reference to the tween, so it survives until they return.
 */
#include "foundation/tween/tween.h"

#include "foundation/tween/tween_transitioner.h"
#include "platform/core/property_table.h"

namespace lm {

Tween::Tween(Weak<Object> target, Ref<TransformObject> transformObject, int totalFrames)
    : _target(std::move(target)), _totalFrames(totalFrames) {
    setTransformObject(std::move(transformObject));
}

Ref<Tween> Tween::doTween(Weak<Object> target, const TweenOptions& options, int totalFrames,
                          Ref<TransformObject> transformObject, Callback<TweenEvent> listener) {
    auto tween = make<Tween>(std::move(target), std::move(transformObject), totalFrames);
    tween->_listener = std::move(listener);
    tween->_onTween = options.onTween;
    if (options.delay) {
        tween->holdSelf();
        tween->_delayedStart =
            tween->after(*options.delay, [self = tween.get(), options] { self->startTransition(options); });
    } else {
        tween->startTransition(options);
    }
    return tween;
}

int Tween::startTransition(const TweenOptions& options) {
    if (isDisposed())
        return -1;
    holdSelf();
    const int id = _nextId++;
    const auto transition =
        make<TweenTransitioner>(*this, id, options.transformObject ? options.transformObject : _transformObject,
                                options.velocity.value_or(_totalFrames));
    // Stored before `start`, so that an end reported during `start` already finds its entry.
    _transitions[id] = transition;
    // One completion callback serves the whole tween: a later transition that brings its own
    // replaces it, and one without leaves it in place.
    if (options.onComplete)
        _onComplete = options.onComplete;
    transition->start(options.values, options.delay);
    return id;
}

int Tween::startTransitions(std::vector<TweenOptions> queue) {
    const auto self = ref(this);
    stopAllTransitions();
    if (queue.empty())
        return -1;
    // Filled after `stopAllTransitions`, which empties the queue.
    _queue.assign(queue.begin() + 1, queue.end());
    return startTransition(queue.front());
}

void Tween::stopTransition(int id) {
    const auto self = ref(this);
    // -1 means the transition started last: after ids 0, 1 and 2 it selects 2. If that one has
    // already ended, nothing happens, even while others run.
    const auto slot = _transitions.extract(id == -1 ? _nextId - 1 : id);
    if (!slot)
        return;
    _queue.clear();
    slot.mapped()->cancel();
    startQueuedOrRest();
}

void Tween::stopAllTransitions() {
    const auto self = ref(this);
    _delayedStart.cancel();
    _queue.clear();
    _nextId = 0;
    // The map is emptied and the ids restart before anything is cancelled, so a transition started
    // during the loop is neither cancelled by it nor disturbs it.
    for (const auto& [id, transition] : std::exchange(_transitions, {}))
        transition->cancel();
    startQueuedOrRest();
}

void Tween::changeValuesInActualTransition(const TweenValues& values) {
    if (const auto latest = _transitions.find(_nextId - 1); latest != _transitions.end())
        latest->second->retarget(values);
}

void Tween::setTransformObject(Ref<TransformObject> transformObject) {
    _transformObject = transformObject ? std::move(transformObject) : TransformObject::Quad();
}

void Tween::mapProperties(const Value& values) {
    const Value written = Value::map();
    if (const auto target = _target.lock()) {
        for (const auto& [name, value] : values.members()) {
            // Names that the target lacks are skipped and left out of the event. If the target is
            // gone, the event still goes out, with an empty map.
            if (const auto* property = target->properties().find(name)) {
                property->set(*target, value);
                written.set(name, value);
            }
        }
    }
    informListeners(TweenEvent::ON_TWEEN, [&] { return written; });
}

void Tween::informListeners(const EventName& type, const std::function<Value()>& values) {
    const auto self = ref(this);
    const bool isLast = type == TweenEvent::TWEEN_STOP || type == TweenEvent::TWEEN_CANCEL;
    // Taken before anyone is called, because a listener may start the next transition, with a callback of its own.
    const auto onComplete = isLast ? std::exchange(_onComplete, nullptr) : nullptr;
    const auto listener = isLast ? std::exchange(_listener, nullptr) : _listener;

    // `values` is a function so that the event's data is built only when someone listens.
    if (listener || hasListener(type)) {
        TweenEvent event(type, _target, values());
        listener(event);
        dispatchEvent(event);
    }
    // A cancel drops the completion callback without calling it.
    if (type == TweenEvent::TWEEN_STOP)
        onComplete();
    else if (type == TweenEvent::ON_TWEEN)
        _onTween();
}

void Tween::onTransitionEnd(const TweenTransitioner& transition) {
    _transitions.erase(transition.id());
    startQueuedOrRest();
}

void Tween::startQueuedOrRest() {
    if (isTweening() || _delayedStart.isPending())
        return;
    if (_queue.empty())
        return letGo();
    const TweenOptions next = std::move(_queue.front());
    _queue.pop_front();
    startTransition(next);
}

void Tween::onDispose() {
    // The listener goes first, so stopping no longer reaches it; the target goes later, so events
    // sent while stopping still carry it.
    _listener = nullptr;
    stopAllTransitions();
    _onComplete = _onTween = nullptr;
    _target = nullptr;
    EventDispatcher::onDispose();
}

} // namespace lm
