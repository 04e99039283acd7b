#pragma once

#include "platform/display/filters.h"

namespace lm::display {

class DisplayObject;

/// Multipliers and offsets (0 to 255) for each channel: out = in × multiplier + offset, held to 0..255.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    bool isIdentity() const { return *this == ColorTransform{}; }
    bool operator==(const ColorTransform&) const = default;
};

/// The filter that applies a colour transform; null for the identity. Give it to `DisplayObject::setFilter`.
Ref<Filter> colorTransformFilter(const ColorTransform& transform);

/// The transform that an object's filter applies; the identity for any other filter.
ColorTransform colorTransformOf(const DisplayObject& object);

} // namespace lm::display
