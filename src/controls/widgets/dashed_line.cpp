/*
 * Lays dashes along a local x axis and lets position and rotation carry them to the two end
 * points. Drawing computes the rectangles once; painting and bounds only read them.
 */
#include "controls/widgets/dashed_line.h"

#include "foundation/globals/globals.h"
#include "platform/display/pixels.h"

#include <QPainter>

namespace lm {

DashedLine::DashedLine() : _gap(20 * uiScale()), _dashLength(20 * uiScale()), _dashThickness(4 * uiScale()) {
    setTouchable(false);
}

void DashedLine::draw(double x1, double y1, double x2, double y2) {
    _start = {x1, y1};
    _end = {x2, y2};
    setPosition(_start);
    setRotation(std::atan2(y2 - y1, x2 - x1));

    const double length = std::hypot(x2 - x1, y2 - y1);
    // At least 1, so that the loop below advances even with a zero or negative dash length.
    const double stride = std::max(1.0, _dashLength + _gap);
    std::vector<QRectF> dashes;
    // With dashes and gaps of 20, a length of 100 starts dashes at 20, 60 and 100.
    for (double at = startWithGap ? _gap : 0; at <= length && std::isfinite(length); at += stride)
        dashes.emplace_back(at, -_dashThickness / 2, _dashLength, _dashThickness);
    changeLook(_dashes, dashes);
}

QRectF DashedLine::localBounds() const {
    return _dashes.empty() ? QRectF() : _dashes.front().united(_dashes.back());
}

void DashedLine::paint(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& dash : _dashes)
        painter.fillRect(display::snapped(painter, dash), display::toColor(_color));
}

} // namespace lm
