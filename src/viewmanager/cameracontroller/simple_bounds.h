#pragma once

#include "platform/engine/node.h"

namespace lm {

/// An axis-aligned region of the scene: what confines a camera's interest, or what is fitted into the view.
///
/// It is a plain value. An interest shares one through `Ref<SimpleBounds>` (`make<SimpleBounds>()`), so that its owner
/// can keep it up to date. A coordinate that is not a number limits nothing.
struct SimpleBounds {
    using Vector3 = engine::Vector3;

    /// Without arguments the box is empty, so the first point added sets both corners.
    explicit SimpleBounds(double minX = Infinity, double minY = Infinity, double minZ = Infinity, double maxX = NaN,
                          double maxY = NaN, double maxZ = NaN);

    double minX, minY, minZ, maxX, maxY, maxZ;

    Vector3 min() const { return {minX, minY, minZ}; }
    Vector3 max() const { return {maxX, maxY, maxZ}; }
    void setMin(const Vector3& corner = Vector3(NaN));
    void setMax(const Vector3& corner = Vector3(NaN));
    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
    double depth() const { return maxZ - minZ; }
    /// The centre and the diagonal are only numbers for a box that `isValid()`.
    Vector3 center() const { return (min() + max()) * 0.5; }
    double length() const { return glm::length(max() - min()); }
    /// False for the empty box, true for a single point.
    bool isValid() const { return minX <= maxX && minY <= maxY && minZ <= maxZ; }

    void reset() { *this = SimpleBounds(); }
    /// Null empties the box.
    void copyFrom(const SimpleBounds* other) { *this = other ? *other : SimpleBounds(); }
    Ref<SimpleBounds> clone() const { return make<SimpleBounds>(*this); }

    /// Grows the box on each axis for which a number is given.
    void addPoint(double x = NaN, double y = NaN, double z = NaN);
    /// Grows the box by the scene bounds of the object and its descendants.
    void addEntityBound(const engine::Node& object);
    /// Becomes an entity's own bounds, wherever it stands, or the scene bounds of any other container.
    void fromEntity(const engine::Node& object);

    /// Scales the box about the origin, not about its centre.
    SimpleBounds& multiplyBy(double factor);
    /// Becomes the cube around its centre whose edge is the present diagonal.
    SimpleBounds& cubifyBoundsByLength();
    /// A positive amount moves a corner outward in both: `expand` the maximum, `contract` the minimum.
    void expand(double x, double y, double z = NaN);
    void expandX(double amount) { maxX += amount; }
    void expandY(double amount) { maxY += amount; }
    void expandZ(double amount) { maxZ += amount; }
    void contract(double x, double y, double z = NaN);
    void contractX(double amount) { minX -= amount; }
    void contractY(double amount) { minY -= amount; }
    void contractZ(double amount) { minZ -= amount; }

    /// The faces count as inside.
    bool inBounds(const Vector3& point) const;
    Vector3 limit(const Vector3& point) const;
    void limitIn(Vector3& point) const { point = limit(point); }
    /// Where the line through the two points crosses the box nearest to `origin`; for a miss, the limited target.
    Vector3 nearest(const Vector3& origin, const Vector3& target) const;

    QString toString() const;

    static double less(double a, double b) { return a < b ? a : b; }
    static double greater(double a, double b) { return a > b ? a : b; }
    static double mid(double a, double b) { return (a + b) * 0.5; }
    /// With crossed limits the minimum wins.
    static double limitated(double n, double min, double max) { return n < min ? min : n > max ? max : n; }
    static bool between(double n, double min, double max) { return min <= n && n <= max; }
};

} // namespace lm
