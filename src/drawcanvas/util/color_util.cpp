/*
 * Lightens or darkens a packed colour channel by channel.
 */
#include "drawcanvas/util/color_util.h"

#include <algorithm>
#include <cmath>

namespace lm::drawcanvas {
namespace {

// NaN is caught first, as clamping would let it through to the integer cast. 150 becomes 1.
double share(double percent) {
    return std::isnan(percent) ? 0 : std::clamp(percent, 0.0, 100.0) / 100;
}

int roundHalfUp(double value) {
    return static_cast<int>(std::floor(value + 0.5));
}

} // namespace

std::uint32_t ColorUtil::brightenColor(std::uint32_t color, double percent) {
    const double f = share(percent);
    const auto [r, g, b] = hexToRgb(color);
    // A channel of 100 at 50 percent gives 100 + 155 * 0.5 = 177.5, rounded to 178.
    const auto up = [f](int c) { return std::clamp(roundHalfUp(c + (255 - c) * f), 0, 255); };
    return rgbToHex(up(r), up(g), up(b));
}

std::uint32_t ColorUtil::darkenColor(std::uint32_t color, double percent) {
    const double f = share(percent);
    const auto [r, g, b] = hexToRgb(color);
    const auto down = [f](int c) { return std::clamp(roundHalfUp(c * (1 - f)), 0, 255); };
    return rgbToHex(down(r), down(g), down(b));
}

} // namespace lm::drawcanvas
