/*
 * Parses a text into tokens once, on construction, and can then calculate it repeatedly with
 * different variable values. The constructor checks the brackets and the depth, makes sure the
 * predefined functions exist, and lets the tokenizer build the list, in which nested expressions
 * are tokens themselves. Values are handed down that tree before `Evaluation` folds each list from
 * left to right. The other queries walk the same tree.
 */
#include "controls/math/math_exp.h"

#include "controls/math/math_function.h"
#include "controls/math/math_tokenizer.h"
#include "controls/math/math_util.h"
#include "platform/core/errors.h"
#include "platform/core/numbers.h"

namespace lm {
namespace {

/// Reads a token list as operands with operators between them.
class Evaluation {
public:
    // The span does not own the tokens, so the list must outlive the evaluation.
    explicit Evaluation(const MathTokens& tokens) : _rest(tokens) {}

    // Knows no precedence: the tokens 2 + 3 * 4 in one list would give 20, so products must arrive
    // as nested expressions. Neighbours without an operator are multiplied, so 1 / 2 PI is (1 / 2)
    // * PI.
    double run() {
        double result = takeOperand();
        while (!_rest.empty()) {
            if (const auto operation = take<MathOperator>())
                result = operation->apply(result, takeOperand());
            else if (take<MathSign>())
                fail();
            else
                result *= takeOperand();
        }
        return result;
    }

private:
    // Removes the front token only if it is of this kind, so a failed attempt leaves it for the
    // next one.
    template <class Kind>
    Ref<Kind> take() {
        const auto token = _rest.empty() ? nullptr : as<Kind>(_rest.front());
        if (token)
            _rest = _rest.subspan(1);
        return token;
    }

    // Accepts one sign at most: 2 * -3 gives -6, while in 2 * - - 3 the second sign stands where
    // the operand should and throws. A trailing operator throws as well, because the list is
    // empty.
    double takeOperand() {
        const auto sign = take<MathSign>();
        const auto operand = take<MathToken>();
        if (!operand || as<MathOperator>(operand) || as<MathSign>(operand))
            fail();
        return (sign ? sign->factor() : 1) * operand->calculate();
    }

    [[noreturn]] static void fail() { throw Error(MathError::INVALID_OPERATOR_SIGN_SEQUENCE); }

    std::span<const Ref<MathToken>> _rest;
};

} // namespace

MathExp::MathExp(const QString& text, int level, QStringList knownVariables) : MathToken(text, level) {
    if (!MathUtil::validateParentheses(token()))
        throw Error("Invalid parentheses in token!");
    // Checked before tokenizing, which builds the nested expressions and would otherwise recurse
    // without a bound. Level 200 still passes.
    if (level > MaxDepth)
        throw Error("MathExp: the expression is nested too deeply");
    // Must precede tokenizing, so that names such as `ln` are already stored.
    MathFunction::init();

    // Longer names come first, so "mm" stands before "m"; names of equal length keep the caller's
    // order.
    std::ranges::stable_sort(knownVariables, std::greater(), &QString::size);
    _tokens = MathTokenizer::parseSubExpressionsByBasicOperators(token(), level, knownVariables);
    if (_tokens.empty())
        _tokens = MathTokenizer::tokenize(token(), level, knownVariables);
    collectUsedVariables();
}

double MathExp::calculate() {
    return _tokens.empty() ? 0 : Evaluation(_tokens).run();
}

double MathExp::calculateWithVariables(const MathVariables& variables) {
    setVariablesValues(variables);
    return calculate();
}

void MathExp::setVariablesValues(const MathVariables& variables) {
    // The given list replaces the collected one as a whole, also with names the text does not use.
    _usedVariables = variables;
    for (const auto& token : _tokens)
        token->setVariablesValues(variables);
}

void MathExp::collectUsedVariables() {
    // The map sorts by name and keeps the first variable of each name. A function call adds
    // nothing, since its constructor clears its own list.
    std::map<QString, MathVariable> byName;
    for (const auto& token : _tokens) {
        if (const auto variable = as<MathVariable>(token))
            byName.emplace(variable->name(), *variable);
        else if (const auto nested = as<MathExp>(token))
            for (const auto& inner : nested->usedVariables())
                byName.emplace(inner.name(), inner);
    }
    std::ranges::copy(std::views::values(byName), std::back_inserter(_usedVariables));
}

QStringList MathExp::variableNamesOf(const MathTokens& tokens) {
    QStringList names;
    for (const auto& token : tokens) {
        if (const auto variable = as<MathVariable>(token))
            names << variable->name();
        else if (const auto nested = as<MathExp>(token))
            names << nested->variableNames();
    }
    names.removeDuplicates();
    return names;
}

// Measures the literal's value and not its spelling, without its sign. For 12.75,
// `maxFractionDigits` gives 2 and `maxMantissaLength` 4.
int MathExp::longestLiteral(qsizetype (*measure)(const QString&)) const {
    int longest = 0;
    for (const auto& token : _tokens) {
        if (const auto number = as<MathNumber>(token))
            longest = std::max(longest, static_cast<int>(measure(numberText(std::abs(number->value())))));
        else if (const auto nested = as<MathExp>(token))
            longest = std::max(longest, nested->longestLiteral(measure));
    }
    return longest;
}

int MathExp::maxFractionDigits() const {
    return longestLiteral([](const QString& digits) { return digits.section('.', 1).size(); });
}

int MathExp::maxMantissaLength() const {
    return longestLiteral([](const QString& digits) { return digits.size() - digits.count('.'); });
}

bool MathExp::isSimpleToken() const {
    return std::ranges::none_of(_tokens, [](const Ref<MathToken>& token) {
        const auto nested = as<MathExp>(token);
        // Functions need their own test: a call is a `MathExp` with no tokens of its own, and
        // would otherwise pass as simple.
        return as<MathFunction>(token) || as<MathOperator>(token) || (nested && !nested->isSimpleToken());
    });
}

QString MathExp::structureOfTokens() const {
    QString lines;
    for (const auto& token : _tokens)
        lines += token->getStructure();
    return lines;
}

void MathExp::printStructure() const {
    const QString rule(53, '*');
    qDebug("%s", qUtf8Printable(rule + '\n' + token() + ":\n" + getStructure() + rule));
}

} // namespace lm
