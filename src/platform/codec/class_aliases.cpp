/*
 * Finds the alias of a C++ type and creates objects by alias, from one main registry or from the
 * thread's own while that exists.
 */
#include "platform/codec/class_aliases.h"

#include "platform/core/global.h"

#include <QHash>
#include <optional>
#include <unordered_map>

namespace lm::codec {
namespace {

struct Registry {
    QHash<QString, ObjectFactory> factories;
    std::unordered_map<std::type_index, QString> aliases;
};

Global<Registry> mainRegistry;
thread_local std::optional<Registry> threadRegistry;

// The thread's registry replaces the main one and starts empty: aliases known only to the main one
// are not found meanwhile.
Registry& registry() {
    return threadRegistry ? *threadRegistry : *mainRegistry;
}

} // namespace

void registerClassAlias(const QString& alias, std::type_index type, ObjectFactory factory) {
    // A repeated alias takes the new factory, but a type registered under it earlier keeps the
    // alias.
    registry().factories[alias] = factory;
    registry().aliases[type] = alias;
}

QString classAliasOf(const Object& object) {
    return classAliasOf(typeid(object));
}

QString classAliasOf(std::type_index type) {
    const auto found = registry().aliases.find(type);
    return found == registry().aliases.end() ? QString() : found->second;
}

Ref<Object> createByClassAlias(const QString& alias) {
    const auto factory = registry().factories.value(alias);
    return factory ? factory() : nullptr;
}

ThreadClassAliases::ThreadClassAliases() {
    threadRegistry.emplace();
}

ThreadClassAliases::~ThreadClassAliases() {
    threadRegistry.reset();
}

} // namespace lm::codec
