/*
 * Joins a container with a private Shape that holds its drawing. Bounds merge both, painting puts
 * the shape first and the children above it, and hit testing asks in the reverse order.
 */
#include "platform/display/vector_sprite.h"

#include "platform/display/shape.h"

namespace lm::display {

VectorSprite::VectorSprite() : _graphics(make<Shape>()) {
    _graphics->setPreciseHitTest(true);
}

void VectorSprite::clearGraphics() {
    if (_graphics->isEmpty())
        return;
    _graphics->clear();
    // The shape is not a child of the sprite, so the sprite requests the redraw itself.
    requestRedraw();
}

void VectorSprite::drawPath(const QPainterPath& path, const QBrush& brush, const QPen& pen) {
    // Filled before stroked, so the outline lies over the fill.
    if (brush.style() != Qt::NoBrush)
        _graphics->fill(path, brush);
    if (pen.style() != Qt::NoPen)
        _graphics->stroke(path, pen);
    requestRedraw();
}

bool VectorSprite::hasGraphics() const {
    return !_graphics->isEmpty();
}

QRectF VectorSprite::graphicsBounds() const {
    return _graphics->localBounds();
}

QPainterPath VectorSprite::graphicsArea() const {
    return _graphics->coveredArea();
}

bool VectorSprite::hitsGraphics(QPointF localPoint) const {
    return _graphics->hitTest(localPoint) != nullptr;
}

void VectorSprite::setPreciseHitTest(bool precise) {
    _preciseHitTest = precise;
    _graphics->setPreciseHitTest(precise);
}

QRectF VectorSprite::localBounds() const {
    const QRectF children = Container::localBounds();
    if (_graphics->isEmpty())
        return children;
    // Without children only the drawing counts, whatever rectangle the empty container reports.
    return numChildren() == 0 ? _graphics->localBounds() : children | _graphics->localBounds();
}

void VectorSprite::paint(QPainter& painter) const {
    _graphics->render(painter);
    Container::paint(painter);
}

DisplayObject* VectorSprite::hitContent(QPointF localPoint) {
    if (DisplayObject* child = Container::hitContent(localPoint))
        return child;
    // A hit on the drawing is reported as the sprite, so callers do not meet the inner shape.
    return _graphics->hitTest(localPoint) ? this : nullptr;
}

} // namespace lm::display
