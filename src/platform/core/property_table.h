#pragma once

#include "platform/core/value.h"

#include <functional>
#include <optional>

namespace lm {

/// How a member's type turns into a `Value` and back. Specialise it for a plain record that is stored inside an object.
template <class T>
struct ValueTraits {
    static Value toValue(const T& value) {
        if constexpr (std::is_enum_v<T>)
            return static_cast<int>(value);
        else if constexpr (std::same_as<T, QString> || std::same_as<T, QByteArray> || std::same_as<T, QDateTime>)
            return value.isNull() ? Value(nullptr) : Value(value); // "Never set" is stored as null, apart from empty.
        else
            return value;
    }

    static T fromValue(const Value& value) {
        if constexpr (std::same_as<T, bool>)
            return value.toBool();
        else if constexpr (std::floating_point<T>)
            return static_cast<T>(value.toNumber());
        else if constexpr (std::same_as<T, std::uint32_t>)
            return toUint32(value.toNumber());
        else if constexpr (std::same_as<T, int> || std::is_enum_v<T>)
            return static_cast<T>(value.toInt());
        else if constexpr (std::integral<T>)
            return static_cast<T>(toInt64(value.toNumber()));
        else if constexpr (std::same_as<T, QString>)
            return value.toString();
        else if constexpr (std::same_as<T, QByteArray>)
            return value.toBytes();
        else if constexpr (std::same_as<T, QDateTime>)
            return value.toDate();
        else
            return value;
    }
};

template <class T>
Value toValue(const T& value) {
    return ValueTraits<T>::toValue(value);
}
template <class T>
T fromValue(const Value& value) {
    return ValueTraits<T>::fromValue(value);
}

template <class T>
struct ValueTraits<Ref<T>> {
    static Value toValue(const Ref<T>& object) { return object; }
    static Ref<T> fromValue(const Value& value) { return value.asObject<T>(); }
};

template <class T>
struct ValueTraits<std::optional<T>> {
    static Value toValue(const std::optional<T>& value) { return value ? lm::toValue(*value) : Value(nullptr); }
    static std::optional<T> fromValue(const Value& value) {
        return value.isNull() ? std::nullopt : std::optional(lm::fromValue<T>(value));
    }
};

template <class List>
requires std::same_as<List, std::vector<typename List::value_type>> || std::same_as<List, QStringList>
struct ValueTraits<List> {
    static Value toValue(const List& list) {
        std::vector<Value> items;
        for (const auto& item : list)
            items.push_back(lm::toValue(item));
        return Value::list(std::move(items));
    }
    static List fromValue(const Value& value) {
        List list;
        for (const auto& item : value.items())
            list.push_back(lm::fromValue<typename List::value_type>(item));
        return list;
    }
};

/// One member of a class, reachable by name. One without `get` is accepted when read and never written.
struct NamedProperty {
    QString name;
    std::function<Value(const Object&)> get;
    std::function<void(Object&, const Value&)> set;
};

/// A public field.
template <class C, class T>
NamedProperty property(const char* name, T C::*field) {
    return {name, [field](const Object& object) { return toValue(static_cast<const C&>(object).*field); },
            [field](Object& object, const Value& value) { static_cast<C&>(object).*field = fromValue<T>(value); }};
}

/// A getter with its setter.
template <class G, class R, class S, class Ignored, class A>
NamedProperty property(const char* name, R (G::*getter)() const, Ignored (S::*setter)(A)) {
    return {name, [getter](const Object& object) { return toValue((static_cast<const G&>(object).*getter)()); },
            [setter](Object& object, const Value& value) {
                (static_cast<S&>(object).*setter)(fromValue<std::remove_cvref_t<A>>(value));
            }};
}

/// The members of a class that serialisation stores and tweens animate, in order, the base's first.
///
///     const PropertyTable& Author::properties() const {
///         static const PropertyTable table{Object::properties(),
///                                          {property("id", &Author::id), property("x", &Author::x, &Author::setX)}};
///         return table;
///     }
class PropertyTable {
public:
    PropertyTable() = default;
    /// A property with the name of one of the base's takes its place.
    PropertyTable(const PropertyTable& base, std::initializer_list<NamedProperty> own);

    const NamedProperty* find(const QString& name) const;
    std::size_t size() const { return _properties.size(); }
    auto begin() const { return _properties.begin(); }
    auto end() const { return _properties.end(); }

private:
    std::vector<NamedProperty> _properties;
};

/// Each throws when the object's class has no such property.
const NamedProperty& requireProperty(const Object& object, const QString& name);
/// Undefined for a member that is only ever written.
Value getProperty(const Object& object, const QString& name);
void setProperty(Object& object, const QString& name, const Value& value);

} // namespace lm
