/*
 * Finds classes by name and reads or sets object properties by name. define fills two maps, one
 * from name to class and one from C++ type to name, and lookups in either climb from a domain to
 * its parents, so the nearest definition wins. create and constant both go through find and follow
 * the same shadowing.
 */
#include "platform/core/class_registry.h"

#include "platform/core/property_table.h"

namespace lm {

const Ref<ClassDomain>& ClassDomain::program() {
    // Classes register themselves before main, so this cannot be a Global of the run.
    static const Ref<ClassDomain> domain = std::make_shared<ClassDomain>();
    return domain;
}

void ClassDomain::define(ClassInfo info, const std::type_info* type) {
    // Copied because info is moved into the map below while its name is still needed as the key.
    QString name = info.name;
    if (type)
        _names.insert_or_assign(std::type_index(*type), name);
    _classes.insert_or_assign(std::move(name), std::move(info));
}

const ClassInfo* ClassDomain::find(const QString& name) const {
    for (const ClassDomain* domain = this; domain; domain = domain->_parent.get())
        if (const auto found = domain->_classes.find(name); found != domain->_classes.end())
            return &found->second;
    return nullptr;
}

QString ClassDomain::nameOf(const Object& object) const {
    // typeid gives the dynamic type and only an exact match counts, so an object of an undefined
    // subclass gets no name from its defined base.
    for (const ClassDomain* domain = this; domain; domain = domain->_parent.get())
        if (const auto found = domain->_names.find(std::type_index(typeid(object))); found != domain->_names.end())
            return found->second;
    return {};
}

Ref<Object> ClassDomain::create(const QString& name) const {
    const ClassInfo* info = find(name);
    return info && info->create ? info->create() : nullptr;
}

Value ClassDomain::constant(const QString& className, const QString& constantName) const {
    const ClassInfo* info = find(className);
    if (!info)
        return {};
    const auto found = info->constants.find(constantName);
    return found == info->constants.end() ? Value() : found->second;
}

Value Reflection::get(const Object& object, const QString& name) {
    const NamedProperty* property = object.properties().find(name);
    return property ? property->get(object) : Value();
}

bool Reflection::setFromText(Object& object, const QString& name, const QString& text) {
    const NamedProperty* property = object.properties().find(name);
    if (!property || !property->set)
        return false;
    const Value current = property->get(object);
    Value converted = text;
    if (text == "true" || text == "false") {
        converted = text == "true";
    } else if (current.isNumber() || current.isBool()) {
        bool isNumber = false;
        const QString trimmed = text.trimmed();
        // "0x1F" loses its prefix and is read in base 16 as 31, and " 12.5 " becomes 12.5. "-0x10"
        // does not start with the prefix, fails as a decimal and leaves the property unchanged.
        const double number = trimmed.startsWith("0x", Qt::CaseInsensitive)
                                  ? double(trimmed.mid(2).toLongLong(&isNumber, 16))
                                  : trimmed.toDouble(&isNumber);
        if (!isNumber)
            return false;
        converted = number;
    }
    property->set(object, converted);
    return true;
}

} // namespace lm
