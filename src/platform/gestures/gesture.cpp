/*
 * Runs the state machine that gestures share and settles which of several rivals wins. Touches
 * come in from the manager and, while the gesture listens, go on to the subclass hooks, which
 * answer with a claim, an end or a failure. A claim either waits for gestures that must fail first
 * or makes the undecided rivals fail; a failure lets those that waited for it claim again.
 * Attempts that are over pass through `conclude`, which settles the state before listeners hear of
 * it.
 */
#include "platform/gestures/gesture.h"

#include "platform/gestures/touch_manager.h"

namespace lm::gestures {
namespace {

bool lists(const std::vector<Weak<Gesture>>& gestures, const Gesture& gesture) {
    return std::ranges::count(gestures, &gesture, &Weak<Gesture>::get) > 0;
}

} // namespace

void Gesture::construct() {
    EventDispatcher::construct();
    touchManager().add(*this);
}

void Gesture::onDispose() {
    // Listeners go first, so the failure or cancellation that switching off may raise reaches none
    // of them; gestures waiting for this one are still released.
    removeAllListeners();
    setEnabled(false);
    EventDispatcher::onDispose();
}

void Gesture::setTarget(const Ref<Object>& target) {
    reset();
    _target = target;
}

void Gesture::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled)
        reset();
}

void Gesture::recognizeTogetherWith(const Ref<Gesture>& other) {
    _companions.emplace_back(other);
    other->_companions.emplace_back(this);
}

void Gesture::reset() {
    // Read before the touches are cleared: a `Possible` gesture counts as undecided only through
    // its touches or deadline, so asking later could miss a failure.
    const bool wasUndecided = isUndecided();
    const std::vector<Weak<Gesture>> defeated = std::exchange(_defeated, {});
    _touches.clear();
    if (isActive()) {
        conclude(State::Possible, CANCELLED);
        for (const Weak<Gesture>& entry : defeated) {
            if (const Ref<Gesture> rival = entry.lock())
                rival->takeBackTouches();
        }
    } else if (wasUndecided) {
        fail();
    } else {
        _state = State::Possible;
    }
}

/// Starts over with the touches that are still down, as if each began again where it is now.
void Gesture::takeBackTouches() {
    if (_state != State::Done || _touches.empty() || !_enabled || isDisposed())
        return;
    _state = State::Possible;
    // The list is emptied first because `touchBegan` appends each touch again.
    for (const Touch& touch : std::exchange(_touches, {}))
        touchBegan(touch);
}

void Gesture::touchBegan(const Touch& touch) {
    if (!_enabled)
        return;
    // Kept even when it is not listening: a `Done` gesture must know when its last touch has
    // ended.
    _touches.push_back(touch);
    if (isListening()) {
        updateLocation();
        onTouchBegin(touch);
    }
}

void Gesture::touchMoved(const Touch& touch) {
    const auto own = std::ranges::find(_touches, touch.id, &Touch::id);
    if (own == _touches.end())
        return;
    *own = touch;
    if (isListening() || (_state == State::Waiting && _claimLasts))
        updateLocation();
    if (isListening())
        onTouchMove(touch);
}

void Gesture::touchEnded(const Touch& touch) {
    if (!drop(touch))
        return;
    if (isListening()) {
        updateLocation();
        onTouchEnd(touch);
    } else if (_state == State::Waiting && _claimLasts) {
        // A press or drag that loses a touch while waiting can no longer begin. A tap waiting for
        // a double tap to fail stays valid, since lifting is part of it.
        fail();
    }
}

void Gesture::touchCancelled(const Touch& touch) {
    if (!drop(touch))
        return;
    if (isActive())
        conclude(State::Done, CANCELLED);
    else
        fail();
}

/// False when the touch is not its own, or is of no more interest to it.
bool Gesture::drop(const Touch& touch) {
    if (std::erase_if(_touches, [&](const Touch& own) { return own.id == touch.id; }) == 0)
        return false;
    // A `Done` gesture only counts its touches down, and is ready again once none is left.
    if (_state != State::Done)
        return true;
    if (_touches.empty())
        _state = State::Possible;
    return false;
}

void Gesture::updateLocation() {
    if (_touches.empty())
        return;
    QPointF sum;
    for (const Touch& touch : _touches)
        sum += touch.location;
    _location = sum / static_cast<double>(_touches.size());
}

void Gesture::setDeadline(Millis delay, Callback<> decide) {
    _deadline.cancel();
    _deadline = Clock::after(delay, std::move(decide));
}

bool Gesture::isUndecided() const {
    // The deadline matters between two taps: no touch is down, yet the attempt is still open.
    return _state == State::Waiting || (_state == State::Possible && (!_touches.empty() || _deadline.isPending()));
}

bool Gesture::waitsFor(const Gesture& other) const {
    return lists(_mustFailFirst, other);
}

// The order of the tests sets their rank. One that waits for this gesture loses even if it is a
// companion; a companion is spared unless this one blocks; the rest need consent from both sides
// and related, living targets.
bool Gesture::defeats(const Gesture& other) const {
    if (&other == this || !other.isUndecided())
        return false;
    if (other.waitsFor(*this))
        return true;
    if (lists(_companions, other) && !_blocksOthers)
        return false;
    return canPrevent(other) && other.canBePreventedBy(*this) && _target && other._target &&
           touchManager().areRelated(*_target, *other._target);
}

void Gesture::claim(bool lasts) {
    _deadline.cancel();
    _claimLasts = lasts;
    // An idle gesture, or one that no longer exists, does not hold the claim back.
    if (std::ranges::any_of(_mustFailFirst, [](const Weak<Gesture>& other) { return other && other->isUndecided(); })) {
        _state = State::Waiting;
        return;
    }

    // Out of the running first, so that nothing set off by a failing rival can turn on this gesture.
    const Ref<Gesture> keepAlive = ref(this);
    const State claimed = _state = lasts ? State::Active : State::Done;
    std::vector<Ref<Gesture>> rivals = touchManager().gestures();
    std::erase_if(rivals, [this](const Ref<Gesture>& other) { return !defeats(*other); });
    // Waiting rivals go first, or the failure of what they wait for would let them through.
    std::ranges::stable_partition(rivals, [](const Ref<Gesture>& rival) { return rival->_state == State::Waiting; });
    _defeated.clear();
    for (const Ref<Gesture>& rival : rivals) {
        // Asked again because the failure of an earlier rival may have settled this one already.
        if (rival->isUndecided()) {
            rival->fail();
            if (lasts)
                _defeated.emplace_back(rival);
        }
    }

    // A listener to a rival's failure may have reset this gesture; then there is nothing left to
    // announce.
    if (_state != claimed)
        return;
    if (lasts)
        dispatch(BEGAN);
    else
        conclude(State::Done, RECOGNIZED);
}

void Gesture::end() {
    conclude(State::Possible, ENDED);
}

void Gesture::fail() {
    // A listener may let go of the last reference, and the release below still needs the object.
    // It must follow `conclude`, or the waiting gestures would find this one undecided and go on
    // waiting.
    const Ref<Gesture> keepAlive = ref(this);
    conclude(State::Done, FAILED);
    releaseWaitingGestures();
}

void Gesture::conclude(State next, const EventType<>& event) {
    _deadline.cancel();
    // With no touch down, `Done` would have no touch end to lead it out, so the gesture is ready
    // at once.
    _state = _touches.empty() ? State::Possible : next;
    onReset();
    dispatch(event);
}

void Gesture::releaseWaitingGestures() {
    for (const Ref<Gesture>& other : touchManager().gestures()) {
        // The state is checked at each turn, since one released claim can make the next waiting
        // gesture fail.
        if (other->_state == State::Waiting && other->waitsFor(*this))
            other->claim(other->_claimLasts);
    }
}

} // namespace lm::gestures
