/*
 * Matches 3D vectors by their distance from an expected point and prints their coordinates when a
 * match fails.
 */
#pragma once

#include "platform/engine/math.h"

#include <gmock/gmock.h>

namespace glm {

// Stands in the namespace of the vector type because GoogleTest finds it by argument-dependent
// lookup.
inline void PrintTo(const dvec3& vector, std::ostream* out) {
    *out << '(' << vector.x << ", " << vector.y << ", " << vector.z << ')';
}

} // namespace glm

namespace lm::test {

// The tolerance is a radius, not a limit for each axis: offsets of 3 and 4 on two axes count as 5.
MATCHER_P2(IsWithin, tolerance, expected, "") {
    return glm::distance(engine::Vector3(arg), expected) <= tolerance;
}

/// Matches a 3D point or direction.
inline testing::Matcher<engine::Vector3> IsAt(double x, double y, double z, double tolerance = 1e-5) {
    return IsWithin(tolerance, engine::Vector3(x, y, z));
}

inline testing::Matcher<engine::Vector3> IsAt(const engine::Vector3& expected, double tolerance = 1e-5) {
    return IsWithin(tolerance, expected);
}

} // namespace lm::test
