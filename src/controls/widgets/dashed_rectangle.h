/*
 * Passes each style setting on to four lines, which are kept alike so that one can answer for all.
 */
#pragma once

#include "controls/widgets/dashed_line.h"
#include "platform/kit/base/control.h"

namespace lm {

/// A dashed frame along the control's edges. Lengths are whole pixels.
class DashedRectangle : public kit::Control {
public:
    DashedRectangle();

    // Reading the last side is enough, because the setters here change all four together.
    double dashLength() const { return _sides.back()->dashLength(); }
    void setDashLength(double length) { setOnAll(&DashedLine::setDashLength, std::trunc(length)); }
    double dashThickness() const { return _sides.back()->dashThickness(); }
    void setDashThickness(double thickness) { setOnAll(&DashedLine::setDashThickness, std::trunc(thickness)); }
    double gap() const { return _sides.back()->gap(); }
    // Truncation comes first: a gap of 0.7 becomes 0, which the line then counts as 1.
    void setGap(double gap) { setOnAll(&DashedLine::setGap, std::trunc(gap)); }
    Rgb color() const { return _sides.back()->color(); }
    void setColor(Rgb color) { setOnAll(&DashedLine::setColor, color); }

protected:
    void draw() override;

private:
    template <class T>
    void setOnAll(void (DashedLine::*set)(T), T value) {
        // Each line redraws itself here between its previous end points; fitting to a new size is
        // left to draw.
        for (const auto& side : _sides)
            (*side.*set)(value);
        invalidate(kit::Invalid::Style);
    }

    /// Top, left, right and bottom.
    std::array<Ref<DashedLine>, 4> _sides;
};

} // namespace lm
