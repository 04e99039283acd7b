#pragma once

#include "platform/core/object.h"

#include <QString>

#include <optional>
#include <vector>

namespace lm {

/// A variable of a function, and the range over which it runs.
class VarDomain : public Object {
public:
    explicit VarDomain(QString name = "x", double min = -10, double max = 10, int subdiv = 25)
        : name(std::move(name)), min(min), max(max), subdiv(subdiv) {}

    const PropertyTable& properties() const override;

    QString name;
    double min;
    double max;
    int subdiv;
};

/// A mathematical function as modules hand it to each other; what its texts mean is their affair.
class MathFunctionVO : public Object {
public:
    /// Gives this class and `VarDomain` their class aliases. Call it before writing one.
    static void registerAliases();

    const PropertyTable& properties() const override;

    std::uint32_t id = 0;
    std::uint32_t color = 0;
    QString description;
    QString keystrokes;
    QString name;
    QString namekeystrokes;
    QString expression;
    std::optional<std::vector<Ref<VarDomain>>> variables;
    bool viewState = false;
};

} // namespace lm
