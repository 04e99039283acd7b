/*
 * Converts between doubles, integers and text, independently of the locale. Conversions to
 * integers end in saturate, which keeps out-of-range values from reaching an undefined cast.
 * Output is printed by print and then laid out by numberText or fixedText. Decimal input goes
 * through readDecimal: parseNumber accepts its result only if it took the whole text,
 * parseLeadingNumber takes whatever the start yields.
 */
#include "platform/core/numbers.h"

#include <QRegularExpression>
#include <charconv>

namespace lm {
namespace {

template <class Integer>
Integer saturate(double value) {
    using Limits = std::numeric_limits<Integer>;
    if (std::isnan(value))
        return 0;
    // The largest 64-bit integer becomes 2^63 as a double, one too many for the type, so equality
    // must saturate as well.
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    return value <= static_cast<double>(Limits::min()) ? Limits::min() : static_cast<Integer>(value);
}

template <class... Format>
QString print(double value, Format... format) {
    std::array<char, 512> buffer;
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format...).ptr;
    return QString::fromLatin1(buffer.data(), end - buffer.data());
}

/// The decimal number at the start of the text, and how many characters it takes.
std::pair<double, qsizetype> readDecimal(QStringView text) {
    // "5." and ".5" match, a lone "." does not. "1e" matches only its "1", so parseNumber gives
    // NaN for it and parseLeadingNumber gives 1.
    static const QRegularExpression decimal(R"(^[+-]?(Infinity|([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?))");
    const QString digits = decimal.match(text.toString()).captured();
    if (digits.isEmpty())
        return {NaN, 0};
    if (digits.endsWith(u"Infinity"))
        return {digits.startsWith('-') ? -Infinity : Infinity, digits.size()};
    return {digits.toDouble(), digits.size()};
}

} // namespace

double roundHalfUp(double value) {
    const double below = std::floor(value);
    // Comparing the fraction avoids adding 0.5 to the value, which would lift 0.49999999999999994
    // to 1. For an infinity the difference is NaN, the test fails and the infinity is returned.
    return value - below >= 0.5 ? below + 1 : below;
}

int toInt(double value) {
    return saturate<int>(value);
}

std::int64_t toInt64(double value) {
    return saturate<std::int64_t>(value);
}

std::uint32_t toUint32(double value) {
    // The remainder keeps its sign: −1 stays −1 and wraps to 0xFFFFFFFF in the last cast. That of
    // an infinity is NaN, hence 0.
    return static_cast<std::uint32_t>(toInt64(std::fmod(value, 4294967296.0)));
}

QString numberText(double value) {
    if (std::isnan(value))
        return "NaN";
    if (value < 0)
        return '-' + numberText(-value);
    if (value == 0)
        return "0";
    if (std::isinf(value))
        return "Infinity";

    // 1234.5 prints as "1.2345e+03": the digits "12345" get their point after exponent + 1 = 4
    // places. 100 is "1e+02", padded to "100"; 0.05 is "5e-02", which takes one zero after "0.".
    const QStringList parts = print(value, std::chars_format::scientific).split('e');
    const int exponent = parts[1].toInt();
    if (exponent < -6 || exponent > 20)
        return parts[0] + (exponent < 0 ? "e" : "e+") + QString::number(exponent);
    QString digits = QString(parts[0]).remove('.');
    if (exponent < 0)
        return "0." + QString(-exponent - 1, '0') + digits;
    return digits.size() > exponent + 1 ? digits.insert(exponent + 1, '.') : digits.leftJustified(exponent + 1, '0');
}

QString fixedText(double value, int decimals) {
    // Negated so that NaN, which fails every comparison, also goes to numberText.
    if (!(std::abs(value) < 1e21))
        return numberText(value);
    if (value < 0)
        return '-' + fixedText(-value, decimals);
    decimals = std::clamp(decimals, 0, 100);
    // Printing sends an exact half to the even digit. Such a value is an odd multiple of 2^-(decimals + 1).
    const bool isExactHalf = std::fmod(std::ldexp(value, decimals + 1), 2) == 1;
    // 2.5 without decimals doubles to 5, which is odd, so the next double above it is printed and
    // gives "3" instead of "2".
    return print(isExactHalf ? std::nextafter(value, Infinity) : std::abs(value), std::chars_format::fixed, decimals);
}

double parseNumber(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty())
        return 0;
    if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        bool isValid = false;
        const auto value = text.toULongLong(&isValid, 16);
        return isValid ? static_cast<double>(value) : NaN;
    }
    const auto [value, length] = readDecimal(text);
    return length == text.size() ? value : NaN;
}

double parseLeadingNumber(QStringView text) {
    return readDecimal(text.trimmed()).first;
}

} // namespace lm
