/*
 * Keeps two hash tables behind one global: makers with their kind by type name, and live objects
 * by id. Names have to be registered before a form can be turned into an object. Making an object
 * does not file it here by itself; it enters the live table through `addRemoteObject`, either
 * directly or through `settle`.
 */
#include "drawcanvas/remote/remote_manager.h"

#include "platform/core/global.h"

namespace lm::drawcanvas {
namespace {

struct Registries {
    struct Type {
        RemoteManager::Maker maker;
        RemoteManager::Kind kind;
    };
    QHash<QString, Type> types;
    QHash<QString, Ref<Object>> live;
};

Global<Registries> registries;

// Gives an empty id for an object that is not remote, which `addRemoteObject` then ignores.
QString idOf(const Object& object) {
    if (const auto* remote = dynamic_cast<const IRemoteObject*>(&object))
        return remote->remoteId();
    return {};
}

} // namespace

void RemoteManager::registerRemoteType(const QString& name, Maker maker, Kind kind) {
    if (!registries->types.contains(name))
        registries->types.insert(name, {std::move(maker), kind});
}

bool RemoteManager::isRegistered(const QString& name) {
    return registries->types.contains(name);
}

std::optional<RemoteManager::Kind> RemoteManager::kindOf(const QString& name) {
    const auto found = registries->types.constFind(name);
    if (found == registries->types.constEnd())
        return {};
    return found->kind;
}

Ref<Object> RemoteManager::createRemoteInstance(const QString& name) {
    const auto found = registries->types.constFind(name);
    return found == registries->types.constEnd() ? nullptr : found->maker();
}

Ref<Object> RemoteManager::createRemoteInstance(const QString& name, std::initializer_list<Kind> kinds) {
    const auto kind = kindOf(name);
    if (!kind || std::ranges::find(kinds, *kind) == kinds.end())
        return nullptr;
    return createRemoteInstance(name);
}

Ref<Object> RemoteManager::getRemoteObjectById(const QString& id) {
    return registries->live.value(id);
}

void RemoteManager::addRemoteObject(const Ref<Object>& object) {
    // A disposed object is refused because its own disposal, which would take the entry out again,
    // has already happened.
    if (!object || object->isDisposed())
        return;
    const QString id = idOf(*object);
    // The present holder of an id keeps it. `ARemoteCommand::setId` therefore removes that holder
    // before it adds itself.
    if (id.isEmpty() || registries->live.contains(id))
        return;
    registries->live.insert(id, object);
}

void RemoteManager::removeRemoteObjectById(const QString& id) {
    if (!registries.isCreated())
        return;
    registries->live.remove(id);
}

void RemoteManager::removeRemoteObject(const Object& object) {
    if (!registries.isCreated())
        return;
    const QString id = idOf(object);
    const auto found = registries->live.constFind(id);
    // Compares the object as well as the id. If B has taken the id "x" over from A, disposing A
    // later finds B under "x" and leaves it there.
    if (found != registries->live.constEnd() && found->get() == &object)
        registries->live.erase(found);
}

std::size_t RemoteManager::liveCount() {
    return registries.isCreated() ? std::size_t(registries->live.size()) : 0;
}

void RemoteManager::removeAll() {
    // After this `kindOf` knows no name, so types must be registered again before forms can be
    // read.
    registries->live.clear();
    registries->types.clear();
}

void RemoteManager::addPending(Object*) {
    // Registered once `make` has finished: see `settle`.
}

void RemoteManager::settle(const Ref<Object>& object) {
    addRemoteObject(object);
}

} // namespace lm::drawcanvas
