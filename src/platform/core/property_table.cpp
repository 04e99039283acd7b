/*
 * Builds the tables through which an object's members are reached by name; getProperty and
 * setProperty both look up through requireProperty, which turns an unknown name into an error.
 */
#include "platform/core/property_table.h"

#include "platform/core/errors.h"

#include <algorithm>

namespace lm {

PropertyTable::PropertyTable(const PropertyTable& base, std::initializer_list<NamedProperty> own)
    : _properties(base._properties) {
    for (const auto& property : own) {
        // The search covers entries already added, so a replacement keeps the position of what it
        // replaces: a base of x, y with own y, z gives x, y, z. Of two own entries with one name,
        // the later wins.
        const auto inherited = std::ranges::find(_properties, property.name, &NamedProperty::name);
        if (inherited == _properties.end())
            _properties.push_back(property);
        else
            *inherited = property;
    }
}

const NamedProperty* PropertyTable::find(const QString& name) const {
    const auto found = std::ranges::find(_properties, name, &NamedProperty::name);
    return found == _properties.end() ? nullptr : &*found;
}

const NamedProperty& requireProperty(const Object& object, const QString& name) {
    if (const auto* property = object.properties().find(name))
        return *property;
    throw Error(object.className() + ": there is no property \"" + name + '"');
}

Value getProperty(const Object& object, const QString& name) {
    const auto& property = requireProperty(object, name);
    return property.get ? property.get(object) : Value();
}

void setProperty(Object& object, const QString& name, const Value& value) {
    requireProperty(object, name).set(object, value);
}

} // namespace lm
