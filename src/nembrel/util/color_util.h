#pragma once

#include "platform/core/value.h"
#include "platform/display/color_transform.h"

#include <optional>

namespace lm::display {
class DisplayObject;
}

namespace lm::nembrel {

/// Colours 0xAARRGGBB as colour transforms, channels, complements and texts. All static.
struct ColorUtil {
    ColorUtil() = delete;

    /// Mode −1 multiplies by the colour, 0 replaces it (at `alpha`), 1 does both; any other mode gives none.
    static std::optional<display::ColorTransform> getColorTransform(std::uint32_t color, double alpha = 1,
                                                                    int mode = 0);
    static void tint(display::DisplayObject& object, std::uint32_t color, double alpha = 1);
    /// "0x" and two lower-case digits per channel, alpha first when asked.
    static QString getHexString(std::uint32_t color, bool withAlpha = true);
    /// The eight fields by their names.
    static Value colorTransformToObject(const display::ColorTransform& transform);
    static display::ColorTransform cloneColorTransform(const display::ColorTransform& transform) { return transform; }
    static std::uint32_t getComplementaryColor(std::uint32_t color) { return (color & 0xFFFFFF) ^ 0xFFFFFF; }
    static int getAlphaValue(std::uint32_t color) { return int(color >> 24 & 0xFF); }
    static int getRedValue(std::uint32_t color) { return int(color >> 16 & 0xFF); }
    static int getGreenValue(std::uint32_t color) { return int(color >> 8 & 0xFF); }
    static int getBlueValue(std::uint32_t color) { return int(color & 0xFF); }
    static std::array<int, 3> getSeparatedColors(std::uint32_t color) {
        return {getRedValue(color), getGreenValue(color), getBlueValue(color)};
    }
};

} // namespace lm::nembrel
