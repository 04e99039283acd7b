/*
 * Splits number texts into mantissa and exponent by moving characters, not by arithmetic, so no
 * digit is lost or rounded before display.
 */
#include "controls/units/number_notation.h"

#include "platform/core/numbers.h"

#include <QRegularExpression>

namespace lm {

std::optional<ExponentForm> ExponentForm::of(const QString& numberText) {
    if (numberText.contains(u'e'))
        return ExponentForm{numberText.section(u'e', 0, 0), numberText.section(u'e', 1).toInt()};

    static const QRegularExpression significant("[1-9]");
    const QString sign = numberText.startsWith(u'-') ? "-" : "";
    const QString whole = numberText.mid(sign.size()).section(u'.', 0, 0);
    const QString digits = whole + numberText.section(u'.', 1);
    const qsizetype first = digits.indexOf(significant);
    if (first < 0)
        return {};
    // "-0.0123" has whole "0" and digits "00123", so `first` is 2, the mantissa "-1.23" and the
    // exponent 1 - 2 - 1 = -2.
    return ExponentForm{sign + digits[first] + '.' + digits.mid(first + 1), static_cast<int>(whole.size() - first - 1)};
}

QString ExponentForm::toHtml(int fractionDigits) const {
    return fixedText(parseNumber(mantissa), fractionDigits) + R"(×10<FONT FACE="SuperScript">)" +
           QString::number(exponent) + "</FONT>";
}

int fractionLength(const QString& numberText) {
    return static_cast<int>(numberText.section(u'.', 1).size());
}

// 0.1 + 0.2 becomes "3.00000000000e-01" and so 0.3. Infinities and NaN pass through unchanged.
double withoutNoise(double value) {
    return std::isfinite(value) ? parseNumber(QString::number(value, 'e', 11)) : value;
}

} // namespace lm
