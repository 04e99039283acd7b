#pragma once

#include "platform/core/object.h"

#include <typeindex>

namespace lm::codec {

using ObjectFactory = Ref<Object> (*)();

void registerClassAlias(const QString& alias, std::type_index type, ObjectFactory factory);

/// Ties a class to the name under which AMF3 stores it. A class is read under every alias that it was given and written
/// under the latest. Its stored members are those of its property table, unless it is `IExternalizable`.
template <std::derived_from<Object> T>
void registerClassAlias(const QString& alias) {
    registerClassAlias(alias, typeid(T), []() -> Ref<Object> { return make<T>(); });
}

/// Empty when the object's own class has no alias.
QString classAliasOf(const Object& object);
/// The alias that a class is written under; empty when it has none.
QString classAliasOf(std::type_index type);
/// Null for an unknown alias.
Ref<Object> createByClassAlias(const QString& alias);

/// While it lives, the thread that made it has aliases of its own, none at first. Any thread but the main one needs it.
class ThreadClassAliases {
public:
    ThreadClassAliases();
    ThreadClassAliases(const ThreadClassAliases&) = delete;
    ~ThreadClassAliases();
};

} // namespace lm::codec
