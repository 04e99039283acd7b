/*
 * Wraps a colour transform in a colour matrix filter and reads it back from an object that carries
 * one. The filter keeps the transform it was built from, so reading returns the same numbers
 * without taking the matrix apart.
 */
#include "platform/display/color_transform.h"

#include "platform/display/display_object.h"

namespace lm::display {
namespace {

class ColorTransformFilter final : public ColorMatrixFilter {
public:
    // Four rows for red, green, blue and alpha, each with four input factors and then the offset.
    // A red multiplier of 0.5 with an offset of 20 turns red 100 into 70.
    explicit ColorTransformFilter(const ColorTransform& transform)
        : ColorMatrixFilter(Matrix{transform.redMultiplier,
                                   0,
                                   0,
                                   0,
                                   transform.redOffset, //
                                   0,
                                   transform.greenMultiplier,
                                   0,
                                   0,
                                   transform.greenOffset, //
                                   0,
                                   0,
                                   transform.blueMultiplier,
                                   0,
                                   transform.blueOffset, //
                                   0,
                                   0,
                                   0,
                                   transform.alphaMultiplier,
                                   transform.alphaOffset}),
          transform(transform) {}

    const ColorTransform transform;
};

} // namespace

Ref<Filter> colorTransformFilter(const ColorTransform& transform) {
    return transform.isIdentity() ? nullptr : make<ColorTransformFilter>(transform);
}

ColorTransform colorTransformOf(const DisplayObject& object) {
    // The cast gives null both for no filter and for one of another class.
    const auto filter = std::dynamic_pointer_cast<const ColorTransformFilter>(object.filter());
    return filter ? filter->transform : ColorTransform{};
}

} // namespace lm::display
