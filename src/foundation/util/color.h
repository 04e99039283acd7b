#pragma once

#include "platform/core/property_table.h"

namespace lm {

/// A colour with channels from 0 to 255 and an opacity from 0 to 1; opaque white unless given.
struct Color {
    Color() = default;
    explicit Color(Rgb rgb) { setRgb(rgb); }
    static Color fromArgb(std::uint32_t argb);

    Rgb rgb() const;
    /// Leaves the opacity as it is.
    void setRgb(Rgb rgb);
    std::uint32_t argb() const;
    void setArgb(std::uint32_t argb);

    /// A copy that has gone `factor` (held to 0..1) of the way to white, or to black.
    Color brighten(double factor) const;
    Color darken(double factor) const;
    /// The largest channel, from 0 to 1.
    double brightness() const;

    Color clone() const { return *this; }
    QString toString() const;
    bool operator==(const Color&) const = default;

    double alpha = 1;
    int red = 255;
    int green = 255;
    int blue = 255;
};

/// Stored under the class alias "Color".
template <>
struct ValueTraits<Color> {
    static Value toValue(const Color& color);
    static Color fromValue(const Value& value);
};

} // namespace lm
