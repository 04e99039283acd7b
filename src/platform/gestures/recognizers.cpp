/*
 * Turns touches into taps, long presses, drags, swipes and pinches. The hooks measure the touches,
 * which the base class has already updated, and then claim, change, end or fail; deadlines decide
 * where time does. Offsets and scales are stored before the event goes out, so that its listeners
 * can read them.
 */
#include "platform/gestures/recognizers.h"

namespace lm::gestures {
namespace {

bool runsAlong(QPointF movement, Axis axis) {
    // A tie counts as horizontal: (10, 10) suits `Horizontal` and not `Vertical`, while (10, -30)
    // suits only `Vertical` and `Any`.
    return axis == Axis::Any || (axis == Axis::Horizontal) == (std::abs(movement.x()) >= std::abs(movement.y()));
}

/// How far one touch's last move shifted the middle of all of them.
QPointF shiftOfMiddle(const Touch& moved, std::size_t touchesCount) {
    return (moved.location - moved.previousLocation) / static_cast<double>(touchesCount);
}

/// 1 when either length is too short to be measured.
double ratio(double now, double before) {
    // From 100 to 150 gives 1.5; from 0.5 to 100 gives 1 instead of 200, which also rules out
    // dividing by zero.
    return std::min(std::abs(now), std::abs(before)) < 1 ? 1 : std::abs(now / before);
}

} // namespace

void TapGesture::onTouchBegin(const Touch&) {
    if (touchesCount() > numTouchesRequired)
        return fail();
    // The first finger of each tap starts this clock, which replaces the one for the pause since
    // the last tap.
    if (touchesCount() == 1)
        setDeadline(maxTapDuration, {this, [this] { fail(); }});
    if (touchesCount() < numTouchesRequired)
        return;
    if (_taps > 0 && lengthOf(location() - _lastTap) > maxTapDistance)
        return fail();
    _hadAllTouches = true;
    _lastTap = location();
}

void TapGesture::onTouchMove(const Touch& touch) {
    if (lengthOf(touch.travel()) > slop())
        fail();
}

void TapGesture::onTouchEnd(const Touch&) {
    // A finger has left before all the required ones were down together.
    if (!_hadAllTouches)
        return fail();
    if (touchesCount() > 0)
        return;
    _hadAllTouches = false;
    // With two taps required, the first lift makes `_taps` 1 and starts the pause; the second
    // makes it 2 and claims.
    if (++_taps >= numTapsRequired)
        recognize();
    else
        setDeadline(maxTapDelay, {this, [this] { fail(); }});
}

void TapGesture::onReset() {
    // `_lastTap` may stay, as it is only read when `_taps` is above zero.
    _taps = 0;
    _hadAllTouches = false;
}

void LongPressGesture::onTouchBegin(const Touch&) {
    if (isActive())
        return;
    if (touchesCount() > numTouchesRequired)
        fail();
    else if (touchesCount() == numTouchesRequired)
        setDeadline(minPressDuration, {this, [this] { begin(); }});
}

void LongPressGesture::onTouchMove(const Touch& touch) {
    if (isActive())
        change();
    else if (lengthOf(touch.travel()) > slop())
        fail();
}

void LongPressGesture::onTouchEnd(const Touch&) {
    // Before the press has begun, lifting any finger fails it, even if others stay down.
    if (!isActive())
        fail();
    else if (touchesCount() < numTouchesRequired)
        end();
}

void PanGesture::onTouchBegin(const Touch&) {
    // The upper limit only counts until the drag begins; later fingers may join.
    if (!isActive() && touchesCount() > maxNumTouchesRequired)
        fail();
}

void PanGesture::onTouchMove(const Touch& touch) {
    if (touchesCount() < minNumTouchesRequired)
        return;
    _offset = shiftOfMiddle(touch, touchesCount());
    if (isActive())
        return change();
    // Adding up shifts, not positions, keeps a joining finger from causing a jump. Two fingers
    // that each move 25 pixels right add 12.5 twice, and the sum of 25 passes the default slop of
    // 20.
    _travel += _offset;
    if (lengthOf(_travel) > slop())
        runsAlong(_travel, direction) ? begin() : fail();
}

void PanGesture::onTouchEnd(const Touch&) {
    if (isActive() && touchesCount() < minNumTouchesRequired)
        end();
    else if (touchesCount() == 0)
        fail();
}

void SwipeGesture::onTouchBegin(const Touch&) {
    // A finger that joins starts the measuring of the stroke again from zero.
    _offset = {};
    if (touchesCount() > numTouchesRequired)
        fail();
}

void SwipeGesture::onTouchMove(const Touch& touch) {
    // A resting finger trembles; the time only runs once it really sets off.
    constexpr double TREMBLE = 4;
    _offset += shiftOfMiddle(touch, touchesCount());
    const double distance = lengthOf(_offset);
    // Tested before the length, so that a long stroke along the wrong axis or with too few fingers
    // cannot be recognised.
    if (distance > slop() && (touchesCount() < numTouchesRequired || !runsAlong(_offset, direction)))
        return fail();
    if (distance >= minOffset)
        return recognize();
    // The clock is set once per attempt; later moves must not push the deadline back.
    if (distance > TREMBLE && !_setOffAt) {
        _setOffAt = Clock::now();
        setDeadline(maxDuration, {this, [this] { fail(); }});
    }
}

void SwipeGesture::onTouchEnd(const Touch&) {
    const double distance = lengthOf(_offset);
    // A short stroke counts if its share of the distance is at least its share of the time. With
    // the defaults, 60 pixels are half of `minOffset`: let go after 80 ms, less than half of
    // `maxDuration`, they pass, and also exceed twice the slop, 40.
    const bool atSpeed = _setOffAt && distance / minOffset >= (Clock::now() - *_setOffAt) / maxDuration;
    atSpeed&& distance > 2 * slop() ? recognize() : fail();
}

void ZoomGesture::onTouchBegin(const Touch&) {
    if (touchesCount() == 2) {
        _span = span();
        _startDistance = lengthOf(_span);
    }
}

void ZoomGesture::onTouchMove(const Touch&) {
    // Only the first two touches form the span, so a third finger's move is no step.
    if (touchesCount() < 2 || span() == _span)
        return;
    const QPointF before = std::exchange(_span, span());
    const double uniform = ratio(lengthOf(_span), lengthOf(before));
    _scaleX = lockAspectRatio ? uniform : ratio(_span.x(), before.x());
    _scaleY = lockAspectRatio ? uniform : ratio(_span.y(), before.y());
    // The start is judged by the total change since the pair formed, whereas the scales hold just
    // the last step.
    if (isActive())
        change();
    else if (std::abs(lengthOf(_span) - _startDistance) > slop())
        begin();
}

void ZoomGesture::onTouchEnd(const Touch&) {
    if (touchesCount() >= 2) {
        // A third touch may have moved up into the pair.
        _span = span();
        _startDistance = lengthOf(_span);
    } else if (isActive()) {
        end();
    } else if (touchesCount() == 0) {
        // With one finger left the attempt stays open, so a second can still form a new pair.
        fail();
    }
}

} // namespace lm::gestures
