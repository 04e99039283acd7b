#pragma once

#include "platform/core/event_dispatcher.h"
#include "platform/gestures/touch.h"

namespace lm::gestures {

/// Watches the touches that begin on a target, or on anything inside it, for one kind of movement.
///
/// Whoever makes a gesture must hold it: neither the target nor the touch manager does. A gesture that is recognised or
/// begins makes its rivals fail: those still undecided on the same target, or on one around or inside it.
class Gesture : public EventDispatcher {
public:
    /// Raised by gestures that happen once: taps and swipes.
    static constexpr EventType<> RECOGNIZED{"gestureRecognized"};
    /// Raised by gestures that last. Each `BEGAN` is followed by an `ENDED` or a `CANCELLED`.
    static constexpr EventType<> BEGAN{"gestureBegan"};
    static constexpr EventType<> CHANGED{"gestureChanged"};
    static constexpr EventType<> ENDED{"gestureEnded"};
    static constexpr EventType<> CANCELLED{"gestureCancelled"};
    static constexpr EventType<> FAILED{"gestureFailed"};

    /// In stage pixels.
    static constexpr double DEFAULT_SLOP = 20;

    enum class State {
        /// Idle, or undecided about its touches.
        Possible,
        /// It would begin or be recognised, but a gesture that must fail first is still undecided.
        Waiting,
        Active,
        /// Recognised, failed or cancelled: it takes no interest until its touches have ended.
        Done,
    };

    explicit Gesture(const Ref<Object>& target = nullptr) : _target(target) {}

    Ref<Object> target() const { return _target.lock(); }
    void setTarget(const Ref<Object>& target);
    bool enabled() const { return _enabled; }
    /// Switching it off resets it.
    void setEnabled(bool enabled);

    State state() const { return _state; }
    std::size_t touchesCount() const { return _touches.size(); }
    /// The middle of its touches, in stage pixels; it stays when the last one ends.
    QPointF location() const { return _location; }

    /// How far touches may stray before they count as moving, in stage pixels.
    double slop() const { return _slop; }
    void setSlop(double pixels) { _slop = pixels; }

    /// This gesture holds back while the other is undecided, and fails when the other succeeds.
    void requireToFail(const Ref<Gesture>& other) { _mustFailFirst.emplace_back(other); }
    /// Neither of the two makes the other fail.
    void recognizeTogetherWith(const Ref<Gesture>& other);
    /// A blocking gesture also makes those fail that it is otherwise recognised together with.
    bool blockOtherGestures() const { return _blocksOthers; }
    void setBlockOtherGestures(bool blocks) { _blocksOthers = blocks; }

    /// A rival fails only when both sides agree. Both answer true at first.
    virtual bool canPrevent(const Gesture&) const { return true; }
    virtual bool canBePreventedBy(const Gesture&) const { return true; }

    /// Lets go of its touches, cancelling what it has begun. Begun gestures give their touches back: the rivals that
    /// their beginning made fail start over with the touches that are still down.
    void reset();

protected:
    void construct() override;
    void onDispose() override;

    /// The hooks of a subclass. They run while it is `Possible` or `Active`, with `touches()` already up to date.
    virtual void onTouchBegin(const Touch& touch) = 0;
    virtual void onTouchMove(const Touch& touch) = 0;
    virtual void onTouchEnd(const Touch& touch) = 0;
    /// Forget the attempt that has just ended.
    virtual void onReset() {}

    const std::vector<Touch>& touches() const { return _touches; }
    bool isActive() const { return _state == State::Active; }

    void recognize() { claim(false); }
    void begin() { claim(true); }
    void change() { dispatch(CHANGED); }
    /// Touches that are still down count towards the next attempt.
    void end();
    void fail();
    /// Calls `decide` unless the attempt is decided first. It replaces the deadline set before.
    void setDeadline(Millis delay, Callback<> decide);

private:
    friend class TouchManager;

    void touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled(const Touch& touch);

    bool isListening() const { return _state == State::Possible || _state == State::Active; }
    bool isUndecided() const;
    bool waitsFor(const Gesture& other) const;
    bool defeats(const Gesture& other) const;
    bool drop(const Touch& touch);
    void updateLocation();
    void claim(bool lasts);
    void conclude(State next, const EventType<>& event);
    void releaseWaitingGestures();
    void takeBackTouches();

    Weak<Object> _target;
    State _state = State::Possible;
    bool _enabled = true;
    bool _blocksOthers = false;
    /// Whether what it waits to do is to begin, and not to be recognised.
    bool _claimLasts = false;
    double _slop = DEFAULT_SLOP;
    QPointF _location;
    Timer _deadline;
    std::vector<Touch> _touches;
    std::vector<Weak<Gesture>> _mustFailFirst;
    std::vector<Weak<Gesture>> _companions;
    /// The rivals that failed when it last began.
    std::vector<Weak<Gesture>> _defeated;
};

} // namespace lm::gestures
