#pragma once

#include "platform/core/object.h"

#include <QStringList>
#include <vector>

namespace lm {

class MathVariable;
using MathVariables = std::vector<MathVariable>;

struct MathError {
    static constexpr auto INVALID_OPERATOR_SIGN_SEQUENCE = "Invalid operator sign sequence";
};

/// A piece of an arithmetic text. This file holds the leaves of the tree; `MathExp` is the branch.
class MathToken {
public:
    explicit MathToken(const QString& text, int level = 0) : _token(cleanToken(text)), _level(level) {}
    virtual ~MathToken() = default;

    /// Without blanks and needless double brackets, and with "*" and "/" for "×" and "÷".
    static QString cleanToken(QString text);

    const QString& token() const { return _token; }
    /// How deep in the tree the token lies.
    int level() const { return _level; }
    QString tabs() const { return QString(4 * _level, ' '); }

    virtual double calculate() { return 0; }
    virtual void setVariablesValues(const MathVariables&) {}
    /// A branch copies as a plain token with the same text.
    virtual Ref<MathToken> clone() const { return make<MathToken>(_token, _level); }
    /// One indented line per token.
    virtual QString getStructure() const { return line(_token, "MathToken"); }

    bool hasError = false;
    QString errorType;

protected:
    QString line(const QString& text, const QString& kind) const { return tabs() + text + " [" + kind + "]\n"; }

private:
    QString _token;
    int _level;
};

using MathTokens = std::vector<Ref<MathToken>>;

class MathVariable final : public MathToken {
public:
    explicit MathVariable(const QString& name, double value = 0, int level = 0)
        : MathToken(name, level), value(value) {}

    const QString& name() const { return token(); }
    double calculate() override { return value; }
    /// Takes the value of the first variable of its name, if there is one.
    void setVariablesValues(const MathVariables& variables) override;
    Ref<MathToken> clone() const override { return make<MathVariable>(*this); }
    QString getStructure() const override;

    double value;
};

class MathConstant final : public MathToken {
public:
    using MathToken::MathToken;
    static const QStringList& Names();

    const QString& name() const { return token(); }
    double calculate() override;
    Ref<MathToken> clone() const override { return make<MathConstant>(*this); }
    QString getStructure() const override { return line(name(), "MathConstant"); }
};

/// A literal. Whole ones are held as reals too, so they do not wrap.
class MathNumber : public MathToken {
public:
    explicit MathNumber(double value, int level = 0);

    double value() const { return _value; }
    double calculate() override { return _value; }

private:
    double _value;
};

class MathInteger final : public MathNumber {
public:
    using MathNumber::MathNumber;
    Ref<MathToken> clone() const override { return make<MathInteger>(*this); }
    QString getStructure() const override { return line(token(), "MathInteger"); }
};

class MathFloat final : public MathNumber {
public:
    using MathNumber::MathNumber;
    Ref<MathToken> clone() const override { return make<MathFloat>(*this); }
    QString getStructure() const override { return line(token(), "MathFloat"); }
};

class MathOperator final : public MathToken {
public:
    using MathToken::MathToken;

    double apply(double left, double right) const;
    Ref<MathToken> clone() const override { return make<MathOperator>(*this); }
    QString getStructure() const override { return line(token(), "MathOperator"); }
};

class MathSign final : public MathToken {
public:
    using MathToken::MathToken;

    const QString& name() const { return token(); }
    double factor() const { return name() == "-" ? -1 : 1; }
    Ref<MathToken> clone() const override { return make<MathSign>(*this); }
    QString getStructure() const override { return line(name(), "MathSign"); }
};

} // namespace lm
