#pragma once

#include <QString>

#include <optional>

namespace lm {

/// A number as a mantissa times a power of ten.
struct ExponentForm {
    /// From a shortest number text, plain or with an exponent. Every digit is kept: "12300" gives 1.2300 and 4.
    /// Nothing for zero.
    static std::optional<ExponentForm> of(const QString& numberText);

    /// With a point in every language, and the exponent raised.
    QString toHtml(int fractionDigits) const;

    QString mantissa;
    int exponent = 0;
};

/// How many characters follow the text's first point.
int fractionLength(const QString& numberText);

/// Rounds to 12 significant digits, which removes what binary arithmetic adds to a decimal number.
double withoutNoise(double value);

} // namespace lm
