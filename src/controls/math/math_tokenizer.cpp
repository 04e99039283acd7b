/*
 * Cuts arithmetic text into a tree of tokens in two ways. One splits a text at the plus and minus
 * signs outside brackets, so that whole terms become operands; the other walks a single term from
 * left to right. Both hand pieces to getTypedToken, which picks the simplest token that fits and
 * otherwise makes a nested expression of the text. Calls are recognised through MathFunction.
 * Positions are indices into the full text, so a walk can jump from an opening bracket to its
 * closing one.
 */
#include "controls/math/math_tokenizer.h"

#include "controls/math/math_function.h"
#include "controls/math/math_util.h"
#include "platform/core/numbers.h"

namespace lm {
namespace {

int depthChange(QChar c) {
    return MathUtil::isOpenParentheses(c) - MathUtil::isClosedParentheses(c);
}

// Accepts "2." as well as ".5", so that a numeral stays one while it grows character by character;
// a lone "." is refused.
bool readsAsNumber(const QString& text) {
    static const QRegularExpression numeral(R"(^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)$)");
    return numeral.match(text).hasMatch();
}

// Commas inside brackets do not split: "a,(b,c)" gives "a" and "(b,c)".
QStringList splitArguments(const QString& text) {
    QStringList arguments{QString()};
    int depth = 0;
    for (const QChar c : text) {
        depth += depthChange(c);
        if (c == ',' && depth == 0)
            arguments << QString();
        else
            arguments.last() += c;
    }
    // Empty pieces are dropped, so "f()" has no arguments and "a,,b" has two.
    arguments.removeAll(QString());
    return arguments;
}

struct Call {
    QString name;
    MathTokenizer::BracketContent arguments;

    Ref<MathToken> token(int level) const {
        return make<MathFunction>(name, splitArguments(arguments.string), QString(), level);
    }
};

// Offers all the text up to the next "(" as the name. At index 0 of "2*sinh(x)" that is "2*sinh";
// the call is found when the walk reaches the "s".
std::optional<Call> callAt(const QString& text, qsizetype index) {
    const qsizetype bracket = text.indexOf('(', index);
    const QString name = bracket < 0 ? QString() : MathFunction::resolveName(text.mid(index, bracket - index));
    if (name.isEmpty())
        return std::nullopt;
    return Call{name, MathTokenizer::getContentBetweenParentheses(text, bracket)};
}

// The first match in list order wins, hence the longest first: with "a" before "ab", the text "ab"
// would be read as "a" and a stray "b".
QString nameAt(const QString& text, qsizetype index, const QStringList& names) {
    for (const auto& name : names)
        if (!name.isEmpty() && QStringView(text).mid(index).startsWith(name))
            return name;
    return {};
}

/// The token that is recognised from its first character, and the index of its last; null for digits and other letters.
std::pair<Ref<MathToken>, qsizetype> tokenAt(const QString& text, qsizetype index, int level,
                                             const QStringList& known) {
    const QChar c = text[index];
    // In a single term a minus is a sign, as in "2*-3"; the one between two terms is split off by
    // parseSubExpressionsByBasicOperators.
    if (c == '-')
        return {make<MathSign>(c, level), index};
    // Calls are tried before names, or a known variable "s" would take the first letter off
    // "sinh(x)".
    if (const auto call = callAt(text, index))
        return {call->token(level), call->arguments.index};
    if (const QString name = nameAt(text, index, known); !name.isEmpty())
        return {make<MathVariable>(name, 0, level), index + name.size() - 1};
    if (const QString name = nameAt(text, index, MathConstant::Names()); !name.isEmpty())
        return {make<MathConstant>(name, level), index + name.size() - 1};
    if (MathUtil::isOpenParentheses(c)) {
        const auto content = MathTokenizer::getContentBetweenParentheses(text, index);
        return {make<MathExp>(content.string, level, known), content.index};
    }
    return {MathUtil::isOperator(c) ? make<MathOperator>(c, level) : nullptr, index};
}

} // namespace

MathTokens MathTokenizer::parseSubExpressionsByBasicOperators(const QString& text, int level,
                                                              const QStringList& knownVariables) {
    MathTokens tokens;
    qsizetype termStart = 0;
    for (qsizetype i = 0, depth = 0; i < text.size(); ++i) {
        depth += depthChange(text[i]);
        // Splits where a term stands before the sign. In "2*-3" the "*" prevents it, and in "-3+2"
        // the minus begins the term. "2--3" gives "2", "-" and "-3".
        if (depth == 0 && i > termStart && MathUtil::isBasicOperator(text[i]) && !MathUtil::isOperator(text[i - 1])) {
            tokens.push_back(getTypedToken(text.mid(termStart, i - termStart), level + 1, knownVariables));
            tokens.push_back(make<MathOperator>(text[i], level + 1));
            termStart = i + 1;
        }
    }
    // In "2+" nothing follows the operator, so no empty operand is added.
    if (!tokens.empty() && termStart < text.size())
        tokens.push_back(getTypedToken(text.mid(termStart), level + 1, knownVariables));
    return tokens;
}

MathTokens MathTokenizer::tokenize(const QString& text, int level, const QStringList& knownVariables) {
    MathTokens tokens;
    QString pending;
    const auto flush = [&] {
        if (!pending.isEmpty())
            tokens.push_back(getTypedToken(std::exchange(pending, {}), level + 1, knownVariables));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto [token, last] = tokenAt(text, i, level + 1, knownVariables);
        // With "12x", pending grows to "12"; as "12x" is no number, "12" is flushed and "x" starts
        // anew. Unknown letters are parted the same way, so "xy" becomes two variables.
        if (token || !readsAsNumber(pending + text[i]))
            flush();
        if (token)
            tokens.push_back(token);
        else
            pending += text[i];
        // Jumps to the end of a name, call or bracket; the loop then moves on to the character
        // after it.
        i = last;
    }
    flush();
    return tokens;
}

Ref<MathToken> MathTokenizer::getTypedToken(const QString& text, int level, const QStringList& knownVariables) {
    // The call must fill the text: in "sinh(x)*2" it ends at index 6, not 8, so the choices below
    // are tried.
    if (const auto call = callAt(text, 0); call && call->arguments.index == text.size() - 1)
        return call->token(level);
    if (MathUtil::isConstant(text))
        return make<MathConstant>(text, level);
    if (readsAsNumber(text) && text.contains('.'))
        return make<MathFloat>(parseNumber(text), level);
    if (readsAsNumber(text))
        return make<MathInteger>(parseNumber(text), level);
    const bool isLetter = text.size() == 1 && !MathUtil::isOperator(text.front());
    if (isLetter || isKnownVariable(text, knownVariables) || MathFunction::isParameter(text))
        return make<MathVariable>(text, 0, level);
    return make<MathExp>(text, level, knownVariables);
}

MathTokenizer::BracketContent MathTokenizer::getContentBetweenParentheses(const QString& text, qsizetype index) {
    // Brackets of all kinds count alike. For "f(a(b))" and index 1 the depth is back at 0 at index
    // 6, which gives "a(b)".
    for (qsizetype i = index, depth = 0; i < text.size(); ++i)
        if ((depth += depthChange(text[i])) == 0)
            return {text.mid(index + 1, i - index - 1), i};
    // Without a closing bracket the whole text comes back with its last index, which ends the walk
    // of a caller.
    return {text, text.size() - 1};
}

bool MathTokenizer::isKnownVariable(const QString& text, const QStringList& knownVariables) {
    // A listed name that starts with a digit or holds one of these signs is still refused, such as
    // "2x" or "a-b".
    static const QRegularExpression notAName(R"(^[0-9]|[-+=*/])");
    return knownVariables.contains(text) && !text.contains(notAName);
}

} // namespace lm
