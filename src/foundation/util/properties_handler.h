#pragma once

#include "platform/core/object.h"

#include <vector>

namespace lm {

/// Copies a property of its owner into properties of other objects whenever the owner says that it changed. The names
/// are those of the property tables. Neither owner nor targets are kept alive.
class PropertiesHandler {
public:
    explicit PropertiesHandler(Weak<Object> owner) : _owner(std::move(owner)) {}

    /// Ignored when the target already listens to that property.
    void addListener(const Weak<Object>& target, const QString& property, const QString& targetVariable);
    void removeListener(const Weak<Object>& target, const QString& property);
    void informListeners(const QString& property);
    void destroy() { _registrations.clear(); }

private:
    struct Registration {
        Weak<Object> target;
        QString property;
        QString targetVariable;
    };

    Weak<Object> _owner;
    std::vector<Registration> _registrations;
};

} // namespace lm
