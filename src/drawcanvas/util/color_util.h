#pragma once

#include <cstdint>

namespace lm::drawcanvas {

/// Colour arithmetic of the canvas, on 0xRRGGBB.
struct ColorUtil {
    struct Rgb {
        int r = 0, g = 0, b = 0;
    };
    static Rgb hexToRgb(std::uint32_t color) {
        return {int((color >> 16) & 0xFF), int((color >> 8) & 0xFF), int(color & 0xFF)};
    }
    static std::uint32_t rgbToHex(int r, int g, int b) {
        return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
    }
    /// Each channel moves that share of the way to 255; a percent that is not a number counts as 0.
    static std::uint32_t brightenColor(std::uint32_t color, double percent);
    /// Each channel is scaled down by that share.
    static std::uint32_t darkenColor(std::uint32_t color, double percent);
};

} // namespace lm::drawcanvas
