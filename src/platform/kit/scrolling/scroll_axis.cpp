#include "platform/kit/scrolling/scroll_axis.h"

#include "platform/core/numbers.h"

#include <algorithm>

namespace lm::kit {
namespace {

/// The share of a drag beyond an end that the content follows.
constexpr double Elasticity = 0.33;
constexpr double SpringBackSeconds = 0.35;
/// A throw takes its speed from this last stretch of the drag.
constexpr Millis ThrowWindow = 120ms;
/// The rates, per second, at which speed decays within the range and beyond it.
constexpr double Friction = 2.5;
constexpr double EdgeFriction = 30;
/// In pixels a second.
constexpr double RestingSpeed = 20;
constexpr double RushingSpeed = 200;

} // namespace

double ScrollAxis::clamped(double position) const {
    return std::clamp(valueOr(position, 0), 0.0, _maximum);
}

bool ScrollAxis::isRushing() const {
    return _motion == Motion::Coasting && std::abs(_velocity) > RushingSpeed;
}

void ScrollAxis::setMaximum(double maximum) {
    _maximum = std::max(0.0, maximum);
    if (_motion == Motion::Still)
        _position = clamped(_position);
}

void ScrollAxis::jumpTo(double position) {
    _motion = Motion::Still;
    _position = clamped(position);
}

void ScrollAxis::glideTo(double position, double seconds) {
    if (!(seconds > 0) || clamped(position) == _position)
        return jumpTo(position);
    _motion = Motion::Gliding;
    _from = _position;
    _to = position;
    _elapsed = 0;
    _duration = seconds;
}

void ScrollAxis::shift(double distance) {
    _position += distance;
    _dragOrigin += distance;
    _from += distance;
}

void ScrollAxis::beginDrag(double pointer, Millis time) {
    _motion = Motion::Dragged;
    _dragOrigin = _position + pointer;
    _samples = {{pointer, time}};
}

void ScrollAxis::drag(double pointer, Millis time) {
    if (!isDragged())
        return;
    const double wanted = _dragOrigin - pointer;
    const double inside = clamped(wanted);
    _position = inside + (_isElastic ? (wanted - inside) * Elasticity : 0);
    _samples.push_back({pointer, time});
    while (time - _samples.front().time > ThrowWindow)
        _samples.pop_front();
}

void ScrollAxis::endDrag(Millis time) {
    if (!isDragged())
        return;
    const Sample first = _samples.front();
    const Sample last = _samples.back();
    const double seconds = (time - first.time).count() / 1000;
    const bool isThrown = time - last.time <= ThrowWindow && seconds > 0 && _position == clamped(_position);
    _velocity = isThrown ? (first.pointer - last.pointer) / seconds : 0;
    _motion = Motion::Coasting;
    if (std::abs(_velocity) < RestingSpeed)
        settle();
}

void ScrollAxis::advance(double seconds) {
    if (_motion == Motion::Coasting)
        coast(seconds);
    else if (_motion == Motion::Gliding)
        glide(seconds);
}

void ScrollAxis::coast(double seconds) {
    const double friction = _position == clamped(_position) ? Friction : EdgeFriction;
    const double kept = std::exp(-friction * seconds);
    _position += _velocity * (1 - kept) / friction;
    _velocity *= kept;
    if (!_isElastic && _position != clamped(_position))
        jumpTo(_position);
    else if (std::abs(_velocity) < RestingSpeed)
        settle();
}

void ScrollAxis::glide(double seconds) {
    _elapsed += seconds;
    if (_elapsed >= _duration)
        return jumpTo(_to);
    const double remaining = std::pow(1 - _elapsed / _duration, 3);
    _position = std::lerp(clamped(_to), _from, remaining);
}

void ScrollAxis::settle() {
    glideTo(clamped(_position), SpringBackSeconds);
}

} // namespace lm::kit
