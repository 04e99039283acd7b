#pragma once

#include "platform/core/property_table.h"
#include "platform/engine/math.h"

namespace lm {

/// NaN for a member that is missing or null, which is how JSON writes a number that is not finite.
inline double numberIn(const Value& member) {
    return member.isNull() ? NaN : member.toNumber();
}

/// A point is stored as a map of `x`, `y` and `z`.
template <>
struct ValueTraits<engine::Vector3> {
    static Value toValue(const engine::Vector3& point) {
        return Value::map({{"x", point.x}, {"y", point.y}, {"z", point.z}});
    }
    static engine::Vector3 fromValue(const Value& value) {
        return {numberIn(value["x"]), numberIn(value["y"]), numberIn(value["z"])};
    }
};

} // namespace lm
