/*
 * Builds a frame from four dashed lines and fits them to the control's size at each draw.
 */
#include "controls/widgets/dashed_rectangle.h"

#include "foundation/globals/globals.h"

namespace lm {

DashedRectangle::DashedRectangle() {
    setSize(10 * uiScale(), 10 * uiScale());
    for (auto& side : _sides)
        side = addChild(make<DashedLine>());
}

void DashedRectangle::draw() {
    const double w = actualWidth();
    const double h = actualHeight();
    _sides[0]->draw(0, 0, w, 0);
    _sides[1]->draw(0, 0, 0, h);
    _sides[2]->draw(w, 0, w, h);
    _sides[3]->draw(0, h, w, h);
    // A side's last dash may reach past its corner.
    const double rim = dashThickness() / 2;
    // Dashes are centred on the edges, so the clip needs half a thickness more on each side.
    setClipRect(localBounds().adjusted(-rim, -rim, rim, rim));
}

} // namespace lm
