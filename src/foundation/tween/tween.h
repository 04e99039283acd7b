#pragma once

#include "foundation/tween/transform_object.h"
#include "foundation/tween/tween_event.h"
#include "platform/core/event_dispatcher.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>

namespace lm {

class TweenTransitioner;

/// Numbers by property name.
using TweenValues = std::vector<std::pair<QString, double>>;

struct TweenOptions {
    /// The end values. Names that the target's property table lacks are skipped.
    TweenValues values;
    std::optional<Millis> delay;
    /// The frame count of this transition, in place of the tween's.
    std::optional<int> velocity;
    Ref<TransformObject> transformObject;
    /// Not called for a cancelled transition.
    Callback<> onComplete;
    /// Called after each frame's values are written. Only `doTween` reads it.
    Callback<> onTween;
};

/// Animates properties of one object over a whole number of stage frames. A transition of N frames writes N + 1 values,
/// from the start value to exactly the end value, and nothing in the call that starts it.
///
///     Tween::doTween(cube, {.values = {{"x", 100}}, .onComplete = {this, &Scene::arrived}}, 8);
///
/// A tween holds itself while it has work to do. It does not hold its target: once that is disposed or gone, the frames
/// are still counted but nothing is written.
class Tween : public EventDispatcher {
public:
    explicit Tween(Weak<Object> target, Ref<TransformObject> transformObject = nullptr, int totalFrames = 30);

    /// A new tween that is already started. The options' delay is waited twice. The listener hears all four events, up
    /// to the first stop or cancel.
    static Ref<Tween> doTween(Weak<Object> target, const TweenOptions& options, int totalFrames = 15,
                              Ref<TransformObject> transformObject = nullptr, Callback<TweenEvent> listener = {});

    /// Starts a transition beside those that are running, and answers its id.
    int startTransition(const TweenOptions& options);
    /// Stops everything and runs the entries one after another. Answers the id of the first, or -1 for none.
    int startTransitions(std::vector<TweenOptions> queue);
    /// Also empties the queue. -1 stands for the transition started last.
    void stopTransition(int id = -1);
    void stopAllTransitions();
    /// Gives the transition started last new end values, to be reached in the frames that it has left.
    void changeValuesInActualTransition(const TweenValues& values);

    /// These two apply to later transitions.
    void setVelocity(int totalFrames) { _totalFrames = totalFrames; }
    void setTransformObject(Ref<TransformObject> transformObject);
    int totalFrames() const { return _totalFrames; }

    /// Writes the members of a map at once, whatever their type, and reports them like a frame.
    void mapProperties(const Value& values);

    /// True also for a transition that waits for its delay, but not during the first wait of `doTween`.
    bool isTweening() const { return !_transitions.empty(); }

    void destroy() { dispose(); }

protected:
    void onDispose() override;

private:
    friend class TweenTransitioner;

    void informListeners(const EventName& type, const std::function<Value()>& values);
    void onTransitionEnd(const TweenTransitioner& transition);
    void startQueuedOrRest();

    Weak<Object> _target;
    Ref<TransformObject> _transformObject;
    int _totalFrames;
    std::map<int, Ref<TweenTransitioner>> _transitions;
    int _nextId = 0;
    std::deque<TweenOptions> _queue;
    Timer _delayedStart;
    Callback<> _onComplete;
    Callback<> _onTween;
    Callback<TweenEvent> _listener;
};

} // namespace lm
