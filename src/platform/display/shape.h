#pragma once

#include "platform/display/display_object.h"

#include <QBrush>
#include <QPainterPath>
#include <QPen>

#include <vector>

namespace lm::display {

struct CornerRadii {
    double topLeft = 0;
    double topRight = 0;
    double bottomLeft = 0;
    double bottomRight = 0;
};

/// Radii are cut to half the shorter side.
QPainterPath roundedRectPath(const QRectF& rect, const CornerRadii& radii);

/// Vector drawing: fills and strokes, each over the ones before.
class Shape : public DisplayObject {
public:
    void clear();
    bool isEmpty() const { return _marks.empty(); }

    void fill(const QPainterPath& path, Rgb color, double alpha = 1);
    /// For gradients.
    void fill(const QPainterPath& path, const QBrush& brush);
    void fillRect(const QRectF& rect, Rgb color, double alpha = 1);
    void fillRoundedRect(const QRectF& rect, double radius, Rgb color, double alpha = 1);
    void fillRoundedRect(const QRectF& rect, const CornerRadii& radii, Rgb color, double alpha = 1);
    void fillCircle(QPointF centre, double radius, Rgb color, double alpha = 1);

    /// With round ends and joints.
    void stroke(const QPainterPath& path, double thickness, Rgb color, double alpha = 1);
    void stroke(const QPainterPath& path, const QPen& pen);
    void strokeLine(QPointF from, QPointF to, double thickness, Rgb color, double alpha = 1);

    /// When true only what is drawn is hit; otherwise (the default) anything within the bounds.
    void setPreciseHitTest(bool precise) { _preciseHitTest = precise; }

    QRectF localBounds() const override { return _bounds; }
    /// The area that the fills and strokes cover, in local space, for clipping others to this drawing.
    QPainterPath coveredArea() const;

protected:
    void paint(QPainter& painter) const override;
    DisplayObject* hitContent(QPointF localPoint) override;

private:
    struct Mark {
        QPainterPath path;
        QBrush brush;
        QPen pen;

        QPainterPath outline() const;
    };

    void add(Mark mark);

    std::vector<Mark> _marks;
    QRectF _bounds;
    bool _preciseHitTest = false;
};

} // namespace lm::display
