#pragma once

#include "platform/kit/buttons/button.h"

namespace lm::kit {

/// Picks a number by a thumb between two tracks; the minimum is on the left or at the bottom. A press on a track moves
/// the thumb there. Arrow, Home and End keys work while it has the focus.
class Slider : public Control {
public:
    Slider();

    double value() const { return _value; }
    /// Kept within the range and on the steps.
    virtual void setValue(double value);
    double minimum() const { return _minimum; }
    void setMinimum(double minimum) { update(_minimum, minimum, Invalid::Data); }
    double maximum() const { return _maximum; }
    void setMaximum(double maximum) { update(_maximum, maximum, Invalid::Data); }
    /// 0, the default, allows any value.
    void setStep(double step) { _step = step; }
    Direction direction() const { return _direction; }
    void setDirection(Direction direction) { update(_direction, direction, Invalid::Style); }
    /// When false, a drag raises one CHANGE at its end.
    void setLiveDragging(bool isLive) { _liveDragging = isLive; }

    /// The tracks meet under the thumb.
    Button& minimumTrack() const { return *_minimumTrack; }
    Button& maximumTrack() const { return *_maximumTrack; }
    Button& thumb() const { return *_thumb; }
    /// The tracks' size across the direction, and the length that the slider measures.
    void setTrackThickness(double thickness) { update(_trackThickness, thickness, Invalid::Style); }
    void setNaturalLength(double length) { update(_naturalLength, length, Invalid::Style); }

    void setIsEnabled(bool isEnabled) override;
    bool keepsDrags() const override { return true; }
    /// Adds value.
    const PropertyTable& properties() const override;

protected:
    /// For a press at a local point of a track. By default it is the value that centres the thumb there.
    virtual double valueForTrackPress(QPointF point) const { return valueAt(Axis{_direction}.along(point)); }
    void draw() override;
    void onKeyDown(display::KeyboardEvent& event) override;

private:
    void onTouch(display::TouchEvent& event);
    void endDrag();
    double valueAt(double offset) const;

    Ref<Button> _maximumTrack;
    Ref<Button> _minimumTrack;
    Ref<Button> _thumb;
    Direction _direction = Direction::Horizontal;
    double _value = 0;
    double _minimum = 0;
    double _maximum = 1;
    double _step = 0;
    double _trackThickness = 4;
    double _naturalLength = 100;
    /// From the thumb's centre to the pointer, and the value, when the drag began.
    double _grip = 0;
    double _valueBeforeDrag = 0;
    int _touchId = -1;
    bool _liveDragging = true;
};

} // namespace lm::kit
