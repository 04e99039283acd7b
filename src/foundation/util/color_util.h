#pragma once

#include "foundation/util/color.h"

namespace lm {

/// `Color`'s arithmetic for colours that are plain numbers. A percentage is held to 0..100, and NaN counts as 0.
struct ColorUtil {
    ColorUtil() = delete;

    static Rgb brightenColor(Rgb color, double percent) { return Color(color).brighten(percent / 100).rgb(); }
    static Rgb darkenColor(Rgb color, double percent) { return Color(color).darken(percent / 100).rgb(); }
    static Rgb rgbToHex(Rgb red, Rgb green, Rgb blue) { return red << 16 | green << 8 | blue; }
    static Color hexToRgb(Rgb color) { return Color(color); }
    static Color hexToARGB(std::uint32_t argb) { return Color::fromArgb(argb); }
    static double brightness(Rgb color) { return Color(color).brightness(); }
};

} // namespace lm
