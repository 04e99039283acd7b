#pragma once

#include "platform/core/value.h"

#include <functional>
#include <map>
#include <typeindex>

namespace lm {

/// One class that can be found by its dotted name ("shop.scenes.Home"): made without arguments, with its static
/// constants by name. Properties are the class's own `properties()` table.
struct ClassInfo {
    QString name;
    /// Null for a class that cannot be made without arguments.
    std::function<Ref<Object>()> create;
    std::map<QString, Value> constants;
};

/// A space of classes by name. A child space sees its parent's classes, and its own hide those of the same name; the
/// program's own classes live in `ClassDomain::program()`, filled by the classes themselves (`RegisterClass`).
class ClassDomain {
public:
    explicit ClassDomain(Ref<ClassDomain> parent = nullptr) : _parent(std::move(parent)) {}

    static const Ref<ClassDomain>& program();

    void define(ClassInfo info, const std::type_info* type = nullptr);
    /// The dotted name under which the object's class was defined here or in a parent; empty when it was not.
    QString nameOf(const Object& object) const;
    /// Here or in a parent; null when there is none.
    const ClassInfo* find(const QString& name) const;
    bool has(const QString& name) const { return find(name) != nullptr; }
    /// A new object of that class; null when there is no such class or it cannot be made without arguments.
    Ref<Object> create(const QString& name) const;
    /// The constant, or undefined.
    Value constant(const QString& className, const QString& constantName) const;
    const Ref<ClassDomain>& parent() const { return _parent; }

private:
    Ref<ClassDomain> _parent;
    std::map<QString, ClassInfo> _classes;
    std::map<std::type_index, QString> _names;
};

/// Enters a class into the program's space when the program starts:
///     static const RegisterClass<HomeScene> home("shop.scenes.HomeScene");
template <class T>
struct RegisterClass {
    explicit RegisterClass(const char* name, std::map<QString, Value> constants = {}) {
        ClassInfo info{QString::fromUtf8(name), nullptr, std::move(constants)};
        if constexpr (std::is_default_constructible_v<T>)
            info.create = [] { return Ref<Object>(make<T>()); };
        ClassDomain::program()->define(std::move(info), &typeid(T));
    }
};

/// Defines a class made without arguments in a space of its own choosing, as a library of classes does.
template <class T>
void defineClass(ClassDomain& domain, const char* name, std::map<QString, Value> constants = {}) {
    domain.define({QString::fromUtf8(name), [] { return Ref<Object>(make<T>()); }, std::move(constants)}, &typeid(T));
}

/// The properties of an object by name, with text conversion, for configuration files and style sheets.
struct Reflection {
    Reflection() = delete;

    /// Undefined for a property the object lacks.
    static Value get(const Object& object, const QString& name);
    /// Converts a text to the property's current kind ("true" and "false" to flags, "0x…" and decimals to numbers).
    /// False when the object has no such property or the text does not convert.
    static bool setFromText(Object& object, const QString& name, const QString& text);
};

/// A function that takes values, for bridges that pass calls by name. Callbacks compare by identity, so one that was
/// added can be removed.
using DynamicCall = Callback<std::vector<Value>>;

} // namespace lm
