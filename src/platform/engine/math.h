#pragma once

/// Vectors, matrices and boxes of the 3D scene.
///
/// Space is left-handed: x right, y up, z away from a camera at rest. Matrices are column-major and
/// multiply points on their right. Angles are degrees. Vectors start at zero and matrices as the identity.

#include "platform/core/numbers.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace lm::engine {

using Vector2 = glm::dvec2;
using Vector3 = glm::dvec3;
using Matrix4 = glm::dmat4;

inline constexpr Vector3 X_AXIS{1, 0, 0};
inline constexpr Vector3 Y_AXIS{0, 1, 0};
inline constexpr Vector3 Z_AXIS{0, 0, 1};

/// A transform taken apart: it scales, turns about X, then Y, then Z, and then moves.
struct Placement {
    Vector3 position;
    Vector3 rotation;
    Vector3 scale{1};
};

Matrix4 compose(const Placement& placement);
/// The inverse of `compose` for a matrix without shear. Of the two sets of angles that describe one
/// rotation it gives the one with less roll, so an upright camera has no rotation about Z.
Placement decompose(const Matrix4& transform);

Matrix4 translation(const Vector3& offset);
Matrix4 rotation(const Vector3& axis, double degrees);
/// The rotation that points +z along `forward` and keeps +y as near to `up` as it can.
Matrix4 lookRotation(const Vector3& forward, const Vector3& up);
/// Not finite for a transform that flattens space, such as one with a scale of 0.
Matrix4 inverted(const Matrix4& transform);

Vector3 transformPoint(const Matrix4& transform, const Vector3& point);
Vector3 transformDirection(const Matrix4& transform, const Vector3& direction);

inline Vector3 rightOf(const Matrix4& transform) {
    return transform[0];
}
inline Vector3 upOf(const Matrix4& transform) {
    return transform[1];
}
inline Vector3 forwardOf(const Matrix4& transform) {
    return transform[2];
}
inline Vector3 positionOf(const Matrix4& transform) {
    return transform[3];
}
Matrix4 withPosition(Matrix4 transform, const Vector3& position);

bool isFinite(const Vector3& vector);

/// Red, green and blue from 0 to 1, each times `strength`.
glm::vec3 channelsOf(Rgb color, double strength = 1);

/// A half-line. Distances along it count in lengths of `direction`, so they survive a change of space.
struct Ray {
    Vector3 origin;
    Vector3 direction{Z_AXIS};

    Vector3 at(double distance) const { return origin + direction * distance; }
    Ray transformed(const Matrix4& transform) const;
};

/// An axis-aligned box. It starts empty: every minimum at plus and every maximum at minus infinity.
struct Box {
    Vector3 min{Infinity};
    Vector3 max{-Infinity};

    bool isEmpty() const { return !(min.x <= max.x && min.y <= max.y && min.z <= max.z); }
    Vector3 center() const { return (min + max) * 0.5; }
    Vector3 size() const { return max - min; }
    bool contains(const Vector3& point) const;
    /// 0 for a point inside.
    double distanceTo(const Vector3& point) const;
    /// Where the ray enters: 0 when it starts inside, nothing when it misses.
    std::optional<double> entryDistance(const Ray& ray) const;
    /// The smallest axis-aligned box around this one after the transform.
    Box transformed(const Matrix4& transform) const;

    void add(const Vector3& point);
    void add(const Box& other);

    bool operator==(const Box&) const = default;
};

} // namespace lm::engine
