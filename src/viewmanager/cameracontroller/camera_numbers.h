#pragma once

#include "platform/engine/math.h"

namespace lm {

/// A camera that once holds a value that is not finite never eases out of it, so such a value leaves the present one.
inline double finiteOr(double value, double present) {
    return std::isfinite(value) ? value : present;
}

inline engine::Vector3 finiteOr(const engine::Vector3& value, const engine::Vector3& present) {
    return {finiteOr(value.x, present.x), finiteOr(value.y, present.y), finiteOr(value.z, present.z)};
}

/// Whether two points differ by less than the tolerance in each coordinate.
inline bool isNear(const engine::Vector3& a, const engine::Vector3& b, double tolerance) {
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance && std::abs(a.z - b.z) < tolerance;
}

} // namespace lm
