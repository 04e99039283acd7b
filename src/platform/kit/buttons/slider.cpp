/*
 * Turns presses, drags and keys into a number and shows it as a thumb between two tracks. Input
 * ends in setValue, which snaps, clamps and announces the value; draw then places the parts from
 * what was stored, so valueAt has to stay the inverse of that layout. A touch id of 0 or more
 * marks a drag in progress, and endDrag closes it.
 */
#include "platform/kit/buttons/slider.h"

#include "platform/core/property_table.h"

namespace lm::kit {

using display::TouchEvent;
using display::TouchPhase;

Slider::Slider()
    : _maximumTrack(addChild(makePartButton())), _minimumTrack(addChild(makePartButton())),
      _thumb(addChild(makePartButton())) {
    setIsFocusEnabled(true);
    followChildren();
    on(TouchEvent::TOUCH, this, &Slider::onTouch);
    on(REMOVED_FROM_STAGE, this, &Slider::endDrag);
}

void Slider::setValue(double value) {
    if (!isSet(value))
        return;
    // The maximum is exempt from snapping, so it stays reachable when the steps miss it: from 0 to
    // 10 by 4, a value of 9 becomes 8 but 10 stays 10.
    if (_step > 0 && value < _maximum)
        value = _minimum + roundHalfUp((value - _minimum) / _step) * _step;
    if (update(_value, std::max(_minimum, std::min(value, _maximum)), Invalid::Data) && (_liveDragging || _touchId < 0))
        dispatch(CHANGE);
}

void Slider::setIsEnabled(bool isEnabled) {
    Control::setIsEnabled(isEnabled);
    for (const auto& part : {_thumb, _minimumTrack, _maximumTrack})
        part->setIsEnabled(isEnabled);
    // onTouch ignores a disabled slider, so without this the end of the touch would go unnoticed
    // and its id would stay taken.
    if (!isEnabled)
        endDrag();
}

double Slider::valueAt(double offset) const {
    const Axis axis{_direction};
    const double thumb = axis.along(_thumb->actualSize());
    // The thumb's centre travels from half a thumb inside one end to half a thumb inside the
    // other: with length 110 and thumb 10, offset 55 gives 0.5. A pointer past the ends gives a
    // value outside the range, which setValue clamps.
    const double share = (offset - thumb / 2) / std::max(1.0, axis.along(actualSize()) - thumb);
    return std::lerp(_minimum, _maximum, axis.isHorizontal() ? share : 1 - share);
}

void Slider::onTouch(TouchEvent& event) {
    const display::Touch* touch = _touchId < 0 ? event.touchOn(this, TouchPhase::Began) : event.touchWithId(_touchId);
    if (!touch || !isEnabled())
        return;
    const Axis axis{_direction};
    const double pointer = axis.along(touch->locationIn(this));
    if (touch->phase == TouchPhase::Ended)
        return endDrag();
    if (touch->phase == TouchPhase::Began) {
        _touchId = touch->id;
        _valueBeforeDrag = _value;
        const bool isOnThumb = touch->isOn(_thumb.get());
        // Keeping the distance from the thumb's centre stops the thumb from jumping when it is
        // grabbed off centre.
        _grip = isOnThumb ? pointer - axis.along(_thumb->bounds().center()) : 0;
        dispatch(BEGIN_INTERACTION);
        if (!isOnThumb)
            setValue(valueForTrackPress(touch->locationIn(this)));
    } else if (touch->phase == TouchPhase::Moved) {
        setValue(valueAt(pointer - _grip));
    }
}

void Slider::endDrag() {
    // Clearing the id first lets one call per drag through, whether release, disabling or leaving
    // the stage comes first.
    if (std::exchange(_touchId, -1) < 0)
        return;
    if (!_liveDragging && _value != _valueBeforeDrag)
        dispatch(CHANGE);
    dispatch(END_INTERACTION);
}

void Slider::onKeyDown(display::KeyboardEvent& event) {
    const double step = _step > 0 ? _step : (_maximum - _minimum) / 20;
    switch (event.key) {
    case Key::Home: setValue(_minimum); break;
    case Key::End: setValue(_maximum); break;
    case Key::Left:
    case Key::Down: setValue(_value - step); break;
    case Key::Right:
    case Key::Up: setValue(_value + step); break;
    default: return;
    }
    event.preventDefault();
}

void Slider::draw() {
    const Axis axis{_direction};
    const QSizeF thumb = measure(_thumb.get());
    setMeasuredSize(axis.size(_naturalLength, std::max(_trackThickness, axis.across(thumb))));

    const double length = axis.along(actualSize());
    // A new minimum or maximum does not adjust the stored value, so the share is clamped here.
    const double share = _maximum > _minimum ? std::clamp((_value - _minimum) / (_maximum - _minimum), 0.0, 1.0) : 0;
    const double start = roundHalfUp((length - axis.along(thumb)) * (axis.isHorizontal() ? share : 1 - share));
    const auto centred = [&](double across) {
        return alignedOffset(HAlign::Center, axis.across(actualSize()) - across);
    };
    _thumb->setPosition(axis.point(start, centred(axis.across(thumb))));

    const double split = start + axis.along(thumb) / 2;
    const QRectF before(axis.point(0, centred(_trackThickness)), axis.size(split, _trackThickness));
    const QRectF after(axis.point(split, centred(_trackThickness)), axis.size(length - split, _trackThickness));
    place(_minimumTrack.get(), axis.isHorizontal() ? before : after);
    place(_maximumTrack.get(), axis.isHorizontal() ? after : before);
}

const PropertyTable& Slider::properties() const {
    static const PropertyTable table{Control::properties(), {property("value", &Slider::value, &Slider::setValue)}};
    return table;
}

} // namespace lm::kit
