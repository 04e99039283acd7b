#pragma once

#include "controls/math/math_exp.h"

namespace lm {

/// A call (no body; the parameters are its arguments) or a definition (the parameters are names that the body uses).
///
/// A call reaches a native function, or else the definition that is stored under its name when it is calculated. The
/// store starts with the predefined functions (ln, sec, sinh, …). Arguments and bodies do not see the caller's known
/// names.
class MathFunction final : public MathExp {
public:
    MathFunction(QString name, const QStringList& parameters, const QString& body, int level = 0);

    const QString& name() const { return _name; }
    double calculate() override;
    QStringList variableNames() const override { return variableNamesOf(_arguments); }
    QString getStructure() const override { return line(_name, "MathFunction") + structureOfTokens(); }

    /// The function that a text names, by its own name or an alias; empty when there is none.
    static QString resolveName(const QString& text);

    /// Reads "name(a,b)=body", in lower case. Null when the text has another form. The result is not stored.
    static Ref<MathFunction> create(QString definition);
    /// Stores the predefined functions, unless that was done since the store was last cleared.
    static void init();
    /// Replaces a stored function of the same name.
    static void storeFunction(const Ref<MathFunction>& function);
    static Ref<MathFunction> getStoredFunction(const QString& name);
    static void removeStoredFunction(const Ref<MathFunction>& function);
    static void removeStoredFunctionByName(const QString& name);
    static void clearStoredFunctions();
    /// Whether the text is a parameter's name in the function that is being parsed.
    static bool isParameter(const QString& text);

private:
    class ParameterScope;
    MathFunction(const ParameterScope&, QString name, const QStringList& parameters, const QString& body, int level);
    double callStored(const std::vector<double>& values) const;

    QString _name;
    MathTokens _arguments;
};

} // namespace lm
