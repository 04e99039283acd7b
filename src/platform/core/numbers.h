#pragma once

#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace lm {

/// 0xRRGGBB.
using Rgb = std::uint32_t;

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double Infinity = std::numeric_limits<double>::infinity();

/// A size or position that was not given.
inline constexpr double Unset = NaN;
inline bool isSet(double value) {
    return !std::isnan(value);
}
inline double valueOr(double value, double fallback) {
    return isSet(value) ? value : fallback;
}
/// Equality under which two unset values are the same.
inline bool isSame(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

constexpr double toRadians(double degrees) {
    return degrees * std::numbers::pi / 180;
}
constexpr double toDegrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

/// Halves go upward: −10.5 gives −10.
double roundHalfUp(double value);

/// The only ways from a real number to an integer: they cut toward zero and saturate, and NaN gives 0.
int toInt(double value);
std::int64_t toInt64(double value);
inline int roundToInt(double value) {
    return toInt(roundHalfUp(value));
}
/// The low 32 bits of the whole part, for bit patterns such as colours; NaN and infinities give 0.
std::uint32_t toUint32(double value);

/// The shortest text that reads back as the same number, whatever the locale: "0.1", "100", "1e+21", "1.5e-7", "NaN",
/// "-Infinity".
QString numberText(double value);
/// Exactly `decimals` digits after the point; an exact half goes away from zero.
QString fixedText(double value, int decimals);

/// The whole text as a decimal or "0x" number, blanks around it aside. Blank text is 0, anything else NaN.
double parseNumber(QStringView text);
/// The decimal number with which the text begins ("12.5 pm"), or NaN.
double parseLeadingNumber(QStringView text);

} // namespace lm
