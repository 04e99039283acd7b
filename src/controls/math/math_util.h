#pragma once

#include <QString>

namespace lm {

/// The character classes of arithmetic texts.
struct MathUtil {
    static bool isBasicOperator(QChar c) { return c == '+' || c == '-'; }
    static bool isOperator(QChar c) { return QStringView(u"+-*/:").contains(c); }
    static bool isOpenParentheses(QChar c) { return Opening.contains(c); }
    static bool isClosedParentheses(QChar c) { return Closing.contains(c); }
    static bool isDecimalPoint(QChar c) { return c == '.' || c == ','; }
    static bool parenthesesMatch(QChar open, QChar close);
    /// Whether every bracket is closed by one of its own kind.
    static bool validateParentheses(const QString& text);
    static bool isConstant(const QString& name);

private:
    static constexpr QStringView Opening = u"([{";
    static constexpr QStringView Closing = u")]}";
};

} // namespace lm
