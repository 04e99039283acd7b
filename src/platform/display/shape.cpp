/*
 * Records drawing as a list of marks, each a path with a brush and a pen, and replays them in
 * order at every paint. The fill and stroke helpers all end in add(), which grows the bounds and
 * asks for a redraw. Those bounds answer the coarse hit test; the precise one goes back to the
 * marks.
 */
#include "platform/display/shape.h"

#include "platform/display/pixels.h"

#include <QPainter>

namespace lm::display {

QPainterPath roundedRectPath(const QRectF& rect, const CornerRadii& radii) {
    const QRectF r = rect.normalized();
    // The cut is made per corner: radius 30 on a 100 by 40 rectangle gives a diameter of 40, so
    // two corners on one side never overlap. Negative and NaN radii give 0.
    const auto diameter = [&](double radius) { return radius > 0 ? std::min({2 * radius, r.width(), r.height()}) : 0; };
    QPainterPath path;
    path.moveTo(r.left() + diameter(radii.topLeft) / 2, r.top());
    // `inward` points from the corner into the rectangle and so spans the box of the arc's circle.
    // arcTo() first draws a line to the arc's start, which makes the straight sides.
    const auto corner = [&](QPointF point, double radius, QPointF inward, double startAngle) {
        if (diameter(radius) > 0)
            path.arcTo(QRectF(point, point + inward * diameter(radius)).normalized(), startAngle, -90);
        else
            path.lineTo(point);
    };
    // The corners must run clockwise from the start on the top edge. Qt counts angles
    // anticlockwise from three o'clock, so this arc starts at 90, on top, and turns by -90 to the
    // right side.
    corner(r.topRight(), radii.topRight, {-1, 1}, 90);
    corner(r.bottomRight(), radii.bottomRight, {-1, -1}, 0);
    corner(r.bottomLeft(), radii.bottomLeft, {1, -1}, 270);
    corner(r.topLeft(), radii.topLeft, {1, 1}, 180);
    path.closeSubpath();
    return path;
}

QPainterPath Shape::Mark::outline() const {
    return pen.style() == Qt::NoPen ? path : QPainterPathStroker(pen).createStroke(path);
}

// A fill adds the inside of its path and a pen the band it draws, so a mark with both adds both.
QPainterPath Shape::coveredArea() const {
    QPainterPath area;
    area.setFillRule(Qt::WindingFill);
    for (const Mark& mark : _marks) {
        if (mark.brush.style() != Qt::NoBrush)
            area = area.united(mark.path);
        if (mark.pen.style() != Qt::NoPen)
            area = area.united(QPainterPathStroker(mark.pen).createStroke(mark.path));
    }
    return area;
}

void Shape::add(Mark mark) {
    // Also drops a path that holds nothing but a start point.
    if (mark.path.isEmpty())
        return;
    _bounds |= mark.outline().boundingRect();
    _marks.push_back(std::move(mark));
    requestRedraw();
}

void Shape::clear() {
    _marks.clear();
    changeLook(_bounds, {});
}

void Shape::fill(const QPainterPath& path, Rgb color, double alpha) {
    fill(path, toColor(color, alpha));
}
void Shape::fill(const QPainterPath& path, const QBrush& brush) {
    add({path, brush, Qt::NoPen});
}
void Shape::fillRect(const QRectF& rect, Rgb color, double alpha) {
    fillRoundedRect(rect, 0, color, alpha);
}

void Shape::fillRoundedRect(const QRectF& rect, double radius, Rgb color, double alpha) {
    fillRoundedRect(rect, {radius, radius, radius, radius}, color, alpha);
}

void Shape::fillRoundedRect(const QRectF& rect, const CornerRadii& radii, Rgb color, double alpha) {
    fill(roundedRectPath(rect, radii), color, alpha);
}

void Shape::fillCircle(QPointF centre, double radius, Rgb color, double alpha) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    fill(path, color, alpha);
}

void Shape::stroke(const QPainterPath& path, double thickness, Rgb color, double alpha) {
    stroke(path, QPen(toColor(color, alpha), thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void Shape::stroke(const QPainterPath& path, const QPen& pen) {
    add({path, Qt::NoBrush, pen});
}

void Shape::strokeLine(QPointF from, QPointF to, double thickness, Rgb color, double alpha) {
    QPainterPath path(from);
    path.lineTo(to);
    stroke(path, thickness, color, alpha);
}

void Shape::paint(QPainter& painter) const {
    for (const Mark& mark : _marks) {
        // Both are set for each mark, as the painter would otherwise keep the brush or pen of the
        // one before.
        painter.setBrush(mark.brush);
        painter.setPen(mark.pen);
        painter.drawPath(mark.path);
    }
}

DisplayObject* Shape::hitContent(QPointF localPoint) {
    const auto isHit = [&](const Mark& mark) { return mark.outline().contains(localPoint); };
    // The bounds are tested first, which spares most misses the work of stroking every outline.
    if (!DisplayObject::hitContent(localPoint))
        return nullptr;
    return !_preciseHitTest || std::ranges::any_of(_marks, isHit) ? this : nullptr;
}

} // namespace lm::display
