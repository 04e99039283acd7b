/*
 * Keeps a list of which target wants which property and, when told of a change, reads the owner's
 * present value and sets it on the targets that are still alive. Registering sends nothing: a
 * target gets its first value at the next informListeners call for that property.
 */
#include "foundation/util/properties_handler.h"

#include "platform/core/property_table.h"

#include <algorithm>

namespace lm {

void PropertiesHandler::addListener(const Weak<Object>& target, const QString& property,
                                    const QString& targetVariable) {
    const auto isSame = [&](const Registration& known) { return known.target == target && known.property == property; };
    if (std::ranges::none_of(_registrations, isSame))
        _registrations.push_back({target, property, targetVariable});
}

void PropertiesHandler::removeListener(const Weak<Object>& target, const QString& property) {
    std::erase_if(_registrations,
                  [&](const Registration& known) { return known.target == target && known.property == property; });
}

void PropertiesHandler::informListeners(const QString& property) {
    const auto owner = _owner.lock();
    // Works on a copy, because a setter that adds or removes listeners would invalidate iterators
    // of the live list.
    for (const Registration& registration : std::vector(_registrations)) {
        const auto target = registration.target.lock();
        if (owner && target && !target->isDisposed() && registration.property == property)
            setProperty(*target, registration.targetVariable, getProperty(*owner, property));
    }
}

} // namespace lm
