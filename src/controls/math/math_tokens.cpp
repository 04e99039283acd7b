/*
 * Evaluates the leaves of the expression tree and tidies the text that tokens are made from. The
 * base constructor runs cleanToken, so names and operators are compared in their cleaned form. The
 * constants and their values sit in one table, which Names and calculate share by index.
 */
#include "controls/math/math_tokens.h"

#include "platform/core/numbers.h"

namespace lm {
namespace {

// No name here begins another, so the tokenizer's search, which takes the first match, cannot cut
// one short. A new entry should keep to that.
constexpr std::pair<const char*, double> Constants[] = {{"E", std::numbers::e},
                                                        {"LN10", std::numbers::ln10},
                                                        {"LN2", std::numbers::ln2},
                                                        {"LOG10E", std::numbers::log10e},
                                                        {"LOG2E", std::numbers::log2e},
                                                        {"PI", std::numbers::pi},
                                                        {"SQRT1_2", std::numbers::sqrt2 / 2},
                                                        {"SQRT2", std::numbers::sqrt2}};

} // namespace

QString MathToken::cleanToken(QString text) {
    static const QRegularExpression doubled(R"(\(\(([^(),]*)\)\))");
    static const QRegularExpression firstArgument(R"(\(\(([^()]*)\),)");
    static const QRegularExpression lastArgument(R"(,\(([^()]*)\)\))");

    text.removeIf([](QChar c) { return c.isSpace(); }).replace(u'×', '*').replace(u'÷', '/');
    // A pass takes one surplus pair off, so three passes bring "((((x))))" down to "(x)".
    for (int pass = 0; pass < 3; ++pass)
        text.replace(doubled, R"((\1))");
    // Needs the doubled brackets gone: "f(((a)),b)" is "f((a),b)" by now and becomes "f(a,b)".
    return text.replace(firstArgument, R"((\1,)").replace(lastArgument, R"(,\1))");
}

void MathVariable::setVariablesValues(const MathVariables& variables) {
    // Without a match the former value stays.
    if (const auto found = std::ranges::find(variables, name(), &MathVariable::name); found != variables.end())
        value = found->value;
}

QString MathVariable::getStructure() const {
    return line(name(), "MathVariable name:" + name() + " value:" + numberText(value));
}

const QStringList& MathConstant::Names() {
    static const QStringList names = [] {
        QStringList list;
        for (const auto& constant : Constants)
            list << constant.first;
        return list;
    }();
    return names;
}

double MathConstant::calculate() {
    const auto index = Names().indexOf(name());
    // Names keeps the order of the table, so its index is valid there too.
    return index < 0 ? NaN : Constants[index].second;
}

MathNumber::MathNumber(double value, int level) : MathToken(numberText(value), level), _value(value) {}

double MathOperator::apply(double left, double right) const {
    if (token() == "+")
        return left + right;
    if (token() == "-")
        return left - right;
    // The remaining operators divide, so ":" works like "/": 6:3 gives 2. Division by zero gives
    // an infinity or NaN and sets no error.
    return token() == "*" ? left * right : left / right;
}

} // namespace lm
