/*
 * Implements the geometry of a segment stored as two points, with its direction and length worked
 * out from them on demand. The crossing tests write a point as start + extent * t, where t from 0
 * to 1 lies on the segment. `cross` and `isOnSegment` serve those tests, and `polar` serves the
 * operations that build an end point from an angle.
 */
#include "foundation/util/vector_2d.h"

#include "foundation/util/math_util.h"
#include "platform/core/numbers.h"
#include "platform/display/shape.h"

#include <cmath>

namespace lm {
namespace {

double cross(QPointF a, QPointF b) {
    return a.x() * b.y() - a.y() * b.x();
}

QPointF polar(double length, double radians) {
    return {length * std::cos(radians), length * std::sin(radians)};
}

bool isOnSegment(double t) {
    return t >= 0 && t <= 1;
}

QString pointText(QPointF point) {
    return QString("(x=%1, y=%2)").arg(numberText(point.x()), numberText(point.y()));
}

} // namespace

Vector2D Vector2D::createVectorWithPointAngleLength(QPointF start, double degrees, double length) {
    return {start, start + polar(length, MathUtil::degreeToRadian(degrees))};
}

Vector2D Vector2D::createVectorWithCartesianPoints(double sx, double sy, double ex, double ey) {
    return {{sx, sy}, {ex, ey}};
}

QPointF Vector2D::getPerIntersection(const Vector2D& a, const Vector2D& b) {
    // The quotient is the crossing's t along `a`. For (0,0)-(4,0) and (2,-1)-(2,1) it is 4 / 8 =
    // 0.5, which gives (2,0). It isn't limited to 0..1, since the lines are infinite.
    return a._start + a.extent() * (cross(b._start - a._start, b.extent()) / cross(a.extent(), b.extent()));
}

QPointF Vector2D::lineCrossing(const Vector2D& a, const Vector2D& b) {
    const double slopeA = a.by() / a.bx();
    const double slopeB = b.by() / b.bx();
    const double interceptA = a.sy() - slopeA * a.sx();
    const double interceptB = b.sy() - slopeB * b.sx();
    const double x = (interceptB - interceptA) / (slopeA - slopeB);
    return {x, slopeA * x + interceptA};
}

double Vector2D::r() const {
    return MathUtil::getHipotenuse(_start, _end);
}

double Vector2D::angle() const {
    return MathUtil::getAngle(_start, _end);
}

void Vector2D::setAngle(double degrees) {
    setRadian(MathUtil::degreeToRadian(degrees));
}

double Vector2D::radian() const {
    return MathUtil::degreeToRadian(angle());
}

void Vector2D::setRadian(double radians) {
    // `r()` still reads the old end point here, so the length is kept and the segment turns about
    // its start.
    _end = _start + polar(r(), radians);
}

void Vector2D::move(double dx, double dy) {
    _start += QPointF(dx, dy);
    _end += QPointF(dx, dy);
}

// The new value is built in full before it is assigned, so both calls of `r()` see the old points.
// The length test avoids a division by zero.
void Vector2D::normalize() {
    *this = {{}, r() > 0 ? extent() * (1 / r()) : QPointF()};
}

std::optional<QPointF> Vector2D::checkIntersection(const Vector2D& other) const {
    const double denominator = cross(extent(), other.extent());
    // Zero also comes from a segment of length 0 and from overlapping segments on one line; all of
    // these give no crossing.
    if (denominator == 0)
        return {};
    const QPointF apart = _start - other._start;
    const double here = cross(other.extent(), apart) / denominator;
    const double there = cross(extent(), apart) / denominator;
    if (!isOnSegment(here) || !isOnSegment(there))
        return {};
    return _start + extent() * here;
}

Vector2D::CircleContact Vector2D::checkCircleIntersection(QPointF centre, double radius) const {
    const QPointF fromCentre = _start - centre;
    const double a = QPointF::dotProduct(extent(), extent());
    const double b = 2 * QPointF::dotProduct(extent(), fromCentre);
    const double c = QPointF::dotProduct(fromCentre, fromCentre) - radius * radius;
    // Setting the distance from the centre to `radius` gives a quadratic in t. For (-2,0)-(2,0)
    // and the unit circle at the origin, a = 16, b = -16, c = 3 and the discriminant is 64, so t
    // is 0.25 and 0.75, at (-1,0) and (1,0).
    const double discriminant = b * b - 4 * a * c;
    CircleContact contact;
    // A segment of length 0 ends here too: a and b are 0, so the divisions by 2 * a below are not
    // reached.
    if (discriminant <= 0)
        return contact;

    const double enter = (-b - std::sqrt(discriminant)) / (2 * a);
    const double exit = (-b + std::sqrt(discriminant)) / (2 * a);
    if (isOnSegment(enter))
        contact.enter = _start + extent() * enter;
    if (isOnSegment(exit))
        contact.exit = _start + extent() * exit;
    // Both crossings lie beyond the ends, so a segment inside the circle has neither `enter` nor
    // `exit` and doesn't count as intersecting.
    contact.inside = enter < 0 && exit > 1;
    contact.intersects = contact.enter || contact.exit;
    contact.tangent = contact.intersects && enter == exit;
    return contact;
}

void Vector2D::draw(display::Shape& shape, const QPen& pen) const {
    QPainterPath line(_start);
    line.lineTo(_end);
    shape.stroke(line, pen);
}

QString Vector2D::toString() const {
    return "nembrel.geom.Vector2D:: " + pointText(_start) + ", " + pointText(_end);
}

} // namespace lm
