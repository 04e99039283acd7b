#pragma once

#include "platform/kit/buttons/button.h"

namespace lm::kit {

/// A scroller's bar: a thumb that shows the part in view and can be dragged. CHANGE reports only the user's drags.
class ScrollBar : public Control {
public:
    explicit ScrollBar(Direction direction);

    Direction direction() const { return _axis.direction; }
    /// Skin it, or give it a style name, before it reaches the stage. It is stretched to the bar's thickness.
    Button& thumb() const { return *_thumb; }
    double thickness() const { return _thickness; }
    void setThickness(double thickness) { update(_thickness, thickness, Invalid::Style); }
    const Insets& padding() const { return _padding; }
    void setPadding(const Insets& padding) { update(_padding, padding, Invalid::Style); }
    Insets& editPadding() { return edit(_padding, Invalid::Style); }

    double value() const { return _value; }
    /// `page` is the length of what is in view.
    void setRange(double value, double maximum, double page);

    bool keepsDrags() const override { return true; }

protected:
    void draw() override;

private:
    void onTouch(display::TouchEvent& event);
    double trackLength() const;
    double thumbLength() const;

    Axis _axis;
    Ref<Button> _thumb;
    Insets _padding;
    double _thickness = 6;
    double _value = 0;
    double _maximum = 0;
    double _page = 0;
    double _pressOffset = 0;
    double _pressValue = 0;
    int _touchId = -1;
};

} // namespace lm::kit
