/*
 * Grows, reshapes and queries an axis-aligned box held as six plain coordinates. An empty box has
 * its minimum at plus and its maximum at minus infinity, so the first numbers added become both
 * corners. The reshaping methods read the old corners through `min()` and `max()` and write the
 * new ones through `setMin` and `setMax`. None of them checks that the corners stay in order;
 * `isValid()` tells.
 */
#include "viewmanager/cameracontroller/simple_bounds.h"

#include "platform/engine/entity.h"

namespace lm {
namespace {

// A bound that is NaN fails the comparison in `less` or `greater`, so the first number given
// replaces it.
void include(double value, double& min, double& max) {
    if (!isSet(value))
        return;
    min = SimpleBounds::less(min, value);
    max = SimpleBounds::greater(max, value);
}

} // namespace

// The maximum defaults to NaN, which turns into minus infinity here. Adding x = 5 to an empty box
// thus gives minX = min(∞, 5) = 5 and maxX = max(−∞, 5) = 5.
SimpleBounds::SimpleBounds(double minX, double minY, double minZ, double maxX, double maxY, double maxZ)
    : minX(minX), minY(minY), minZ(minZ), maxX(valueOr(maxX, -Infinity)), maxY(valueOr(maxY, -Infinity)),
      maxZ(valueOr(maxZ, -Infinity)) {}

void SimpleBounds::setMin(const Vector3& corner) {
    minX = corner.x;
    minY = corner.y;
    minZ = corner.z;
}

void SimpleBounds::setMax(const Vector3& corner) {
    maxX = corner.x;
    maxY = corner.y;
    maxZ = corner.z;
}

void SimpleBounds::addPoint(double x, double y, double z) {
    include(x, minX, maxX);
    include(y, minY, maxY);
    include(z, minZ, maxZ);
}

void SimpleBounds::addEntityBound(const engine::Node& object) {
    const engine::Box box = object.sceneBounds();
    if (box.isEmpty())
        return;
    addPoint(box.min.x, box.min.y, box.min.z);
    addPoint(box.max.x, box.max.y, box.max.z);
}

// Replaces both corners, whereas `addEntityBound` keeps what the box already covers.
void SimpleBounds::fromEntity(const engine::Node& object) {
    const auto* entity = dynamic_cast<const engine::Entity*>(&object);
    const engine::Box box = entity ? entity->bounds() : object.sceneBounds();
    setMin(box.min);
    setMax(box.max);
}

// A negative factor swaps the order of the corners: 1 to 2, times −1, becomes −1 to −2, which is
// no longer valid.
SimpleBounds& SimpleBounds::multiplyBy(double factor) {
    setMin(min() * factor);
    setMax(max() * factor);
    return *this;
}

SimpleBounds& SimpleBounds::cubifyBoundsByLength() {
    // Centre and diagonal both depend on the corners, so they are taken before either corner
    // changes. A box of 2 × 3 × 6 has the diagonal 7 and becomes a cube with edges of 7.
    const Vector3 middle = center();
    const double half = length() * 0.5;
    setMin(middle - half);
    setMax(middle + half);
    return *this;
}

void SimpleBounds::expand(double x, double y, double z) {
    setMax(max() + Vector3(x, y, valueOr(z, 0)));
}

void SimpleBounds::contract(double x, double y, double z) {
    setMin(min() - Vector3(x, y, valueOr(z, 0)));
}

bool SimpleBounds::inBounds(const Vector3& point) const {
    return between(point.x, minX, maxX) && between(point.y, minY, maxY) && between(point.z, minZ, maxZ);
}

engine::Vector3 SimpleBounds::limit(const Vector3& point) const {
    return {limitated(point.x, minX, maxX), limitated(point.y, minY, maxY), limitated(point.z, minZ, maxZ)};
}

// Tries the planes of all six faces and keeps the closest crossing that lies on the box. In a box
// from 0 to 10 on each axis, the line from (5, 5, 20) to (5, 5, 5) meets z = 0 at distance 20 and
// z = 10 at distance 10, so (5, 5, 10) wins. Crossings behind `origin` count too.
engine::Vector3 SimpleBounds::nearest(const Vector3& origin, const Vector3& target) const {
    const Vector3 direction = target - origin;
    std::optional<Vector3> best;
    for (int axis = 0; axis < 3; ++axis) {
        for (const double face : {min()[axis], max()[axis]}) {
            // A line parallel to these two faces has no single crossing, and the division below
            // would be by zero.
            if (direction[axis] == 0)
                continue;
            Vector3 crossing = origin + direction * ((face - origin[axis]) / direction[axis]);
            // Rounding could leave the coordinate a hair outside the face, and `inBounds` would
            // then reject a true crossing.
            crossing[axis] = face;
            if (inBounds(crossing) && (!best || glm::distance(crossing, origin) < glm::distance(*best, origin)))
                best = crossing;
        }
    }
    return best.value_or(limit(target));
}

QString SimpleBounds::toString() const {
    return QString("SimpleBounds: {min:[%1,%2,%3], max:[%4,%5,%6]}")
        .arg(numberText(minX), numberText(minY), numberText(minZ), numberText(maxX), numberText(maxY),
             numberText(maxZ));
}

} // namespace lm
