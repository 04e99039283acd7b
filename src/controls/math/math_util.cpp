/*
 * Checks that brackets are balanced and of matching kinds, with a string as the stack of open
 * ones, and looks up the names of constants.
 */
#include "controls/math/math_util.h"

#include "controls/math/math_tokens.h"

namespace lm {

bool MathUtil::parenthesesMatch(QChar open, QChar close) {
    // Two characters that are no brackets both have index -1, so the indices alone would call them
    // a match.
    return isOpenParentheses(open) && Opening.indexOf(open) == Closing.indexOf(close);
}

bool MathUtil::validateParentheses(const QString& text) {
    QString open;
    for (const QChar c : text) {
        if (isOpenParentheses(c)) {
            open += c;
        } else if (isClosedParentheses(c)) {
            // The last bracket opened must close first: "([)]" fails at ")", as "[" is on top.
            if (open.isEmpty() || !parenthesesMatch(open.back(), c))
                return false;
            open.chop(1);
        }
    }
    return open.isEmpty();
}

bool MathUtil::isConstant(const QString& name) {
    return MathConstant::Names().contains(name);
}

} // namespace lm
