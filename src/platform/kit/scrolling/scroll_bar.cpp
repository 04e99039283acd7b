#include "platform/kit/scrolling/scroll_bar.h"

namespace lm::kit {

using display::TouchEvent;
using display::TouchPhase;

ScrollBar::ScrollBar(Direction direction) : _axis{direction}, _thumb(addChild(makePartButton())) {
    on(TouchEvent::TOUCH, this, &ScrollBar::onTouch);
    on(REMOVED_FROM_STAGE, this, [this] {
        if (std::exchange(_touchId, -1) >= 0)
            dispatch(END_INTERACTION);
    });
}

void ScrollBar::setRange(double value, double maximum, double page) {
    update(_value, value, Invalid::Scroll);
    update(_maximum, maximum, Invalid::Scroll);
    update(_page, page, Invalid::Scroll);
}

double ScrollBar::trackLength() const {
    return _axis.along(_padding.inside(actualSize()).size());
}

double ScrollBar::thumbLength() const {
    constexpr double ShortestInThicknesses = 4;
    const double proportional = trackLength() * _page / std::max(1.0, _page + _maximum);
    return std::min(trackLength(), std::max(roundHalfUp(proportional), _thickness * ShortestInThicknesses));
}

void ScrollBar::onTouch(TouchEvent& event) {
    const display::Touch* touch = _touchId < 0 ? event.touchOn(this, TouchPhase::Began) : event.touchWithId(_touchId);
    if (!touch)
        return;
    const double pointer = _axis.along(touch->locationIn(this));
    if (touch->phase == TouchPhase::Began) {
        _touchId = touch->id;
        _pressOffset = pointer;
        _pressValue = _value;
        dispatch(BEGIN_INTERACTION);
    } else if (touch->phase == TouchPhase::Ended) {
        _touchId = -1;
        dispatch(END_INTERACTION);
    } else {
        const double moved = (pointer - _pressOffset) / std::max(1.0, trackLength() - thumbLength());
        if (update(_value, std::clamp(_pressValue + moved * _maximum, 0.0, _maximum), Invalid::Scroll))
            dispatch(CHANGE);
    }
}

void ScrollBar::draw() {
    setMeasuredSize(_axis.size(0, _thickness) + _padding.size());
    const double share = _maximum > 0 ? std::clamp(_value / _maximum, 0.0, 1.0) : 0;
    const QPointF corner = _padding.topLeft() + _axis.point(roundHalfUp((trackLength() - thumbLength()) * share), 0);
    place(_thumb.get(), {corner, _axis.size(thumbLength(), _thickness)});
}

} // namespace lm::kit
