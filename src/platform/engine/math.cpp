/*
 * Builds transforms from position, angles and scale, takes them apart again, and carries points,
 * rays and boxes through them. The matrix columns hold the turned and scaled axes, then the
 * position, and nearly everything here reads them that way. Transforms are taken as affine: no
 * result is divided by w.
 */
#include "platform/engine/math.h"

#include <glm/common.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace lm::engine {
namespace {

constexpr double NEGLIGIBLE = 1e-9;

// The same direction half a turn away, kept within ±180: 170 becomes −10, and 0 becomes 180.
double halfTurnFrom(double degrees) {
    return degrees > 0 ? degrees - 180 : degrees + 180;
}

// Reads the angles back from the terms that `compose` writes, so the axes must have unit length
// and must not be mirrored. The root is never negative, which keeps Y within ±90 at first.
Vector3 anglesOf(const Vector3& right, const Vector3& up, const Vector3& forward) {
    const double cosY = std::hypot(right.x, right.y);
    const double y = std::atan2(-right.z, cosY);
    // After a quarter turn about Y the other two axes coincide, and X takes the whole turn.
    if (cosY < NEGLIGIBLE)
        return glm::degrees(Vector3(std::atan2(-forward.y, up.y), y, 0));

    const Vector3 angles = glm::degrees(Vector3(std::atan2(up.z, forward.z), y, std::atan2(right.y, right.x)));
    if (std::abs(angles.z) <= 90)
        return angles;
    // The other triple for the same rotation: (180, 10, 180) becomes (0, 170, 0), a plain turn
    // about Y without roll.
    return {halfTurnFrom(angles.x), -halfTurnFrom(angles.y), halfTurnFrom(angles.z)};
}

} // namespace

Matrix4 compose(const Placement& placement) {
    const auto& [position, degrees, scale] = placement;
    const Vector3 angle = glm::radians(degrees);
    const double sx = std::sin(angle.x), cx = std::cos(angle.x);
    const double sy = std::sin(angle.y), cy = std::cos(angle.y);
    const double sz = std::sin(angle.z), cz = std::cos(angle.z);
    return {glm::dvec4(cy * cz, cy * sz, -sy, 0) * scale.x,
            glm::dvec4(sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy, 0) * scale.y,
            glm::dvec4(cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy, 0) * scale.z, glm::dvec4(position, 1)};
}

Placement decompose(const Matrix4& transform) {
    const Vector3 right = rightOf(transform), up = upOf(transform), forward = forwardOf(transform);
    Vector3 scale(glm::length(right), glm::length(up), glm::length(forward));
    // Lengths lose the sign, so a mirrored transform is told by its axes' handedness and always
    // reported on Z. A scale of (−1, 1, 1) comes back as (1, 1, −1) with a half turn about Y,
    // which is the same matrix.
    if (glm::dot(glm::cross(right, up), forward) < 0)
        scale.z = -scale.z;
    // A zero scale would divide by zero below, so the rotation is given up and reads as zero.
    const bool flattened = scale.x == 0 || scale.y == 0 || scale.z == 0;
    return {positionOf(transform), flattened ? Vector3() : anglesOf(right / scale.x, up / scale.y, forward / scale.z),
            scale};
}

Matrix4 translation(const Vector3& offset) {
    return withPosition(Matrix4(), offset);
}

Matrix4 rotation(const Vector3& axis, double degrees) {
    return glm::rotate(Matrix4(), glm::radians(degrees), axis);
}

Matrix4 lookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 z = glm::normalize(forward);
    Vector3 x = glm::cross(up, z);
    // With `up` along `forward` the cross product vanishes, so a world axis well away from z takes
    // its place. Looking along +y, x becomes −X and y becomes +Z. `forward` itself must not be
    // zero.
    if (glm::length(x) < NEGLIGIBLE)
        x = glm::cross(z, glm::cross(std::abs(z.x) < 0.9 ? X_AXIS : Z_AXIS, -z));
    x = glm::normalize(x);
    return {glm::dvec4(x, 0), glm::dvec4(glm::cross(z, x), 0), glm::dvec4(z, 0), glm::dvec4(0, 0, 0, 1)};
}

Matrix4 inverted(const Matrix4& transform) {
    return glm::inverse(transform);
}

Vector3 transformPoint(const Matrix4& transform, const Vector3& point) {
    return transform * glm::dvec4(point, 1);
}

Vector3 transformDirection(const Matrix4& transform, const Vector3& direction) {
    // With w at 0 the translation has no effect. The length is not normalised, which is why
    // distances along a `Ray` stay valid after a transform.
    return transform * glm::dvec4(direction, 0);
}

Matrix4 withPosition(Matrix4 transform, const Vector3& position) {
    transform[3] = glm::dvec4(position, 1);
    return transform;
}

bool isFinite(const Vector3& vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

glm::vec3 channelsOf(Rgb color, double strength) {
    return Vector3(color >> 16 & 0xFF, color >> 8 & 0xFF, color & 0xFF) * (strength / 255);
}

Ray Ray::transformed(const Matrix4& transform) const {
    return {transformPoint(transform, origin), transformDirection(transform, direction)};
}

bool Box::contains(const Vector3& point) const {
    return !isEmpty() && glm::clamp(point, min, max) == point;
}

double Box::distanceTo(const Vector3& point) const {
    // A point inside is its own nearest point. For a box still in its initial empty state the
    // result is infinite.
    return glm::distance(glm::clamp(point, min, max), point);
}

std::optional<double> Box::entryDistance(const Ray& ray) const {
    if (isEmpty() || !isFinite(ray.origin) || !isFinite(ray.direction))
        return std::nullopt;
    // Starting at 0 rather than minus infinity cuts off what lies behind the origin. Each axis
    // then narrows the stretch in which the ray is between both faces.
    double entry = 0;
    double exit = Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const double from = ray.origin[axis], step = ray.direction[axis];
        // A ray parallel to these faces never crosses them, and dividing could give 0 / 0.
        if (step == 0) {
            if (from < min[axis] || from > max[axis])
                return std::nullopt;
            continue;
        }
        const double atMin = (min[axis] - from) / step, atMax = (max[axis] - from) / step;
        // From −5 with a step of 2, faces at −1 and 1 are met at 2 and 3. A negative step swaps
        // the two, hence the min and max.
        entry = std::max(entry, std::min(atMin, atMax));
        exit = std::min(exit, std::max(atMin, atMax));
    }
    return entry <= exit ? std::optional(entry) : std::nullopt;
}

Box Box::transformed(const Matrix4& transform) const {
    if (isEmpty())
        return {};
    const Vector3 middle = transformPoint(transform, center());
    const Vector3 half = size() * 0.5;
    // Absolute values add up the farthest reach of all corners: a half size of 1 on X and Z,
    // turned by 45° about Y, reaches 0.707 + 0.707 = 1.414 along X.
    const Vector3 reach = glm::abs(rightOf(transform)) * half.x + glm::abs(upOf(transform)) * half.y +
                          glm::abs(forwardOf(transform)) * half.z;
    return {middle - reach, middle + reach};
}

void Box::add(const Vector3& point) {
    add(Box{point, point});
}

void Box::add(const Box& other) {
    // The infinities of an empty box lose every comparison, so the first point sets both ends and
    // adding an empty box changes nothing.
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
}

} // namespace lm::engine
