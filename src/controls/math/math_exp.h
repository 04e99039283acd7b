#pragma once

#include "controls/math/math_tokens.h"

namespace lm {

/// A parsed arithmetic text: `MathExp("2(x+1)").calculateWithVariables({MathVariable("x", 3)})`.
///
/// Operands side by side are multiplied, and products run from left to right, so 1/2PI is π/2. Letters that form no
/// known name, function or constant are one-letter variables, worth 0 until they are given a value. Parsing throws for
/// unbalanced or too deeply nested brackets, and calculating for any other malformed text.
class MathExp : public MathToken {
public:
    /// `knownVariables` are names of more than one letter, such as unit symbols.
    explicit MathExp(const QString& text, int level = 0, QStringList knownVariables = {});

    double calculate() override;
    double calculateWithVariables(const MathVariables& variables);
    void setVariablesValues(const MathVariables& variables) override;

    /// The variables outside function arguments, by name; once values are given, those.
    const MathVariables& usedVariables() const { return _usedVariables; }
    /// Every variable that the text names, also inside function arguments.
    virtual QStringList variableNames() const { return variableNamesOf(_tokens); }
    /// Faults are thrown and not collected, so this is empty.
    QStringList errors() const { return {}; }

    /// The most digits that any literal outside function arguments has, after its point and in all.
    int maxFractionDigits() const;
    int maxMantissaLength() const;
    /// Whether the text has neither operators nor functions: "-3", "5km", "2(3)".
    bool isSimpleToken() const;

    QString getStructure() const override { return line(token(), "MathExp") + structureOfTokens(); }
    void printStructure() const;
    QString toString() const { return token(); }

    /// How deep brackets and function calls may nest.
    static constexpr int MaxDepth = 200;

protected:
    static QStringList variableNamesOf(const MathTokens& tokens);
    QString structureOfTokens() const;

    MathTokens _tokens;
    MathVariables _usedVariables;

private:
    void collectUsedVariables();
    int longestLiteral(qsizetype (*measure)(const QString& digits)) const;
};

} // namespace lm
