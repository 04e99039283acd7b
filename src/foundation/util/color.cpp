/*
 * Packs colours into 24-bit and 32-bit numbers and back, shifts them towards white or black, and
 * turns them into stored values. The bit layout of the three channels sits in rgb() and setRgb(),
 * and the 32-bit forms add the opacity in the top byte.
 */
#include "foundation/util/color.h"

#include <algorithm>

namespace lm {
namespace {

double clampedFactor(double factor) {
    // NaN has to go before the clamp, because std::clamp hands NaN back unchanged.
    return std::clamp(valueOr(factor, 0), 0.0, 1.0);
}

} // namespace

Color Color::fromArgb(std::uint32_t argb) {
    Color color;
    color.setArgb(argb);
    return color;
}

Rgb Color::rgb() const {
    return Rgb(red) << 16 | Rgb(green) << 8 | Rgb(blue);
}

void Color::setRgb(Rgb rgb) {
    // The masks drop whatever lies above the low 24 bits, so setArgb can pass its whole number on.
    red = rgb >> 16 & 0xFF;
    green = rgb >> 8 & 0xFF;
    blue = rgb & 0xFF;
}

std::uint32_t Color::argb() const {
    return toUint32(alpha * 255) << 24 | rgb();
}

void Color::setArgb(std::uint32_t argb) {
    alpha = (argb >> 24) / 255.0;
    setRgb(argb);
}

Color Color::brighten(double factor) const {
    Color result = *this;
    // Each channel covers a share of its own distance to 255: 55 at factor 0.5 gives 55 + 200 *
    // 0.5 = 155.
    for (int* channel : {&result.red, &result.green, &result.blue})
        *channel = roundToInt(*channel + (255.0 - *channel) * clampedFactor(factor));
    return result;
}

Color Color::darken(double factor) const {
    Color result = *this;
    for (int* channel : {&result.red, &result.green, &result.blue})
        *channel = roundToInt(*channel * (1 - clampedFactor(factor)));
    return result;
}

double Color::brightness() const {
    return std::max({0, red, green, blue}) / 255.0;
}

QString Color::toString() const {
    return "Color>> rgb: 0x" + QString::number(rgb(), 16) + ", argb: 0x" + QString::number(argb(), 16);
}

Value ValueTraits<Color>::toValue(const Color& color) {
    const Value stored = Value::map({{"alpha", color.alpha},
                                     {"red", color.red},
                                     {"green", color.green},
                                     {"blue", color.blue},
                                     {"rgb", color.rgb()},
                                     {"argb", color.argb()}});
    stored.asMap()->alias = "Color";
    return stored;
}

Color ValueTraits<Color>::fromValue(const Value& value) {
    Color color;
    // Without "red" the colour stays white, even if "rgb" or "argb" is there; those two are
    // written but not read back.
    if (value.contains("red"))
        color.setRgb(Rgb(value["red"].toInt()) << 16 | Rgb(value["green"].toInt()) << 8 | Rgb(value["blue"].toInt()));
    color.alpha = value["alpha"].isNumber() ? value["alpha"].toNumber() : 1;
    return color;
}

} // namespace lm
