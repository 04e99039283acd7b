/*
 * Turns packed colours into colour transforms, tint filters, texts and named values, with the
 * channel getters doing the unpacking.
 */
#include "nembrel/util/color_util.h"

#include "foundation/util/util.h"
#include "platform/display/display_object.h"

namespace lm::nembrel {

std::optional<display::ColorTransform> ColorUtil::getColorTransform(std::uint32_t color, double alpha, int mode) {
    // The top byte of `color` plays no part; opacity comes from `alpha` alone. For 0xFF8000 the
    // channels are 255, 128 and 0.
    const double r = getRedValue(color), g = getGreenValue(color), b = getBlueValue(color);
    display::ColorTransform transform;
    switch (mode) {
    case -1: transform = {r / 255, g / 255, b / 255, alpha, 0, 0, 0, 0}; break;
    // With all multipliers 0 the result no longer depends on the source pixel, its alpha included.
    // An `alpha` of 0.5 gives the offset 128, from 127.5.
    case 0: transform = {0, 0, 0, 0, r, g, b, roundHalfUp(255 * alpha)}; break;
    case 1: transform = {r / 255, g / 255, b / 255, alpha, r, g, b, roundHalfUp(255 * alpha)}; break;
    default: return std::nullopt;
    }
    return transform;
}

void ColorUtil::tint(display::DisplayObject& object, std::uint32_t color, double alpha) {
    // The default mode 0 always yields a transform, so the dereference needs no check.
    object.setFilter(display::colorTransformFilter(*getColorTransform(color, alpha)));
}

QString ColorUtil::getHexString(std::uint32_t color, bool withAlpha) {
    return withAlpha ? Util::getHexString(color, 8) : Util::getHexString(color & 0xFFFFFF, 6);
}

Value ColorUtil::colorTransformToObject(const display::ColorTransform& t) {
    return Value::map({{"redMultiplier", t.redMultiplier},
                       {"greenMultiplier", t.greenMultiplier},
                       {"blueMultiplier", t.blueMultiplier},
                       {"alphaMultiplier", t.alphaMultiplier},
                       {"redOffset", t.redOffset},
                       {"greenOffset", t.greenOffset},
                       {"blueOffset", t.blueOffset},
                       {"alphaOffset", t.alphaOffset}});
}

} // namespace lm::nembrel
