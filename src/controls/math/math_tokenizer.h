#pragma once

#include "controls/math/math_tokens.h"

namespace lm {

/// Turns cleaned text with balanced brackets into tokens. Known names must come longest first.
struct MathTokenizer {
    struct BracketContent {
        QString string;
        qsizetype index; ///< Of the closing bracket.
    };

    /// The terms between "+" and "-" outside brackets, with those operators; empty when there is only one term.
    /// Making each term one operand is what lets "*" and "/" bind tighter.
    static MathTokens parseSubExpressionsByBasicOperators(const QString& text, int level,
                                                          const QStringList& knownVariables = {});
    /// The numbers, names, calls, brackets, signs and operators of one term.
    static MathTokens tokenize(const QString& text, int level, const QStringList& knownVariables = {});
    /// One token of that level for the whole text; a nested expression when nothing simpler fits.
    static Ref<MathToken> getTypedToken(const QString& text, int level, const QStringList& knownVariables = {});

    /// `index` is that of an opening bracket.
    static BracketContent getContentBetweenParentheses(const QString& text, qsizetype index);
    static bool isKnownVariable(const QString& text, const QStringList& knownVariables);
};

} // namespace lm
