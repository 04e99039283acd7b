#pragma once

#include <QPointF>
#include <QString>

#include <optional>

class QPen;

namespace lm {

namespace display {
class Shape;
}

/// A directed segment from a start point to an end point.
class Vector2D {
public:
    struct CircleContact {
        /// The whole segment lies within the circle.
        bool inside = false;
        bool tangent = false;
        bool intersects = false;
        std::optional<QPointF> enter;
        std::optional<QPointF> exit;
    };

    Vector2D() = default;
    Vector2D(QPointF start, QPointF end) : _start(start), _end(end) {}
    static Vector2D createVectorWithPointAngleLength(QPointF start, double degrees, double length);
    static Vector2D createVectorWithCartesianPoints(double sx, double sy, double ex, double ey);

    /// Where the two infinite lines cross; not finite for parallel lines.
    static QPointF getPerIntersection(const Vector2D& a, const Vector2D& b);
    /// The same by slopes; not finite for vertical lines either.
    static QPointF lineCrossing(const Vector2D& a, const Vector2D& b);

    QPointF getStartPoint() const { return _start; }
    QPointF getEndPoint() const { return _end; }
    void setStartPoint(QPointF point) { _start = point; }
    void setEndPoint(QPointF point) { _end = point; }

    double sx() const { return _start.x(); }
    double sy() const { return _start.y(); }
    double bx() const { return extent().x(); }
    double by() const { return extent().y(); }
    double r() const;
    double x() const { return bx(); }
    double y() const { return by(); }
    double length() const { return r(); }
    int xDir() const { return bx() > 0 ? 1 : -1; }
    int yDir() const { return by() < 0 ? -1 : 1; }

    double angle() const;
    void setAngle(double degrees);
    double radian() const;
    void setRadian(double radians);

    void reverseXDir() { _end.setX(sx() - bx()); }
    void reverseYDir() { _end.setY(sy() - by()); }
    void move(double dx, double dy);
    void multiplyLength(double factor) { _end = _start + extent() * factor; }
    /// Scales to length 1 and moves the start to the origin. A segment of length 0 only moves.
    void normalize();

    Vector2D invert() const { return {_end, _start}; }
    Vector2D add(const Vector2D& other) const { return {_start, _end + other.extent()}; }
    /// Starts where `other` starts and ends at the difference of the two end points.
    Vector2D subtract(const Vector2D& other) const { return {other._start, _end - other._end}; }
    Vector2D clone() const { return *this; }

    /// Touching at an end point counts; parallel segments never cross.
    std::optional<QPointF> checkIntersection(const Vector2D& other) const;
    /// A line that only touches the circle makes no contact.
    CircleContact checkCircleIntersection(QPointF centre, double radius = 1) const;

    void draw(display::Shape& shape, const QPen& pen) const;
    QString toString() const;

private:
    QPointF extent() const { return _end - _start; }

    QPointF _start;
    QPointF _end;
};

} // namespace lm
