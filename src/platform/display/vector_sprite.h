#pragma once

#include "platform/display/container.h"

#include <QBrush>
#include <QPainterPath>
#include <QPen>

namespace lm::display {

class Shape;

/// A container with a drawing surface of its own beneath its children, for views that draw themselves with paths.
/// What is drawn stays until `clearGraphics()`; each path is drawn over the ones before.
class VectorSprite : public Container {
public:
    VectorSprite();

    void clearGraphics();
    /// Either may be empty (`Qt::NoBrush`, `Qt::NoPen`). A pen of width 0 is a hairline of one device pixel.
    void drawPath(const QPainterPath& path, const QBrush& brush, const QPen& pen);
    bool hasGraphics() const;
    /// In local space.
    QRectF graphicsBounds() const;
    /// What the drawing covers, in local space: the shape that a masked object is clipped to.
    QPainterPath graphicsArea() const;
    /// Whether a local point lies on what is drawn, whatever the object's visibility.
    bool hitsGraphics(QPointF localPoint) const;

    /// When true only what is drawn (and the children) is hit; otherwise anything within the drawing's bounds.
    void setPreciseHitTest(bool precise);

    QRectF localBounds() const override;

protected:
    void paint(QPainter& painter) const override;
    DisplayObject* hitContent(QPointF localPoint) override;

private:
    Ref<Shape> _graphics;
    bool _preciseHitTest = true;
};

} // namespace lm::display
