#include "drawcanvas/remote/remote_object.h"

#include "drawcanvas/remote/remote_manager.h"

namespace lm::drawcanvas {

void ARemoteCommand::setId(const QString& id) {
    RemoteManager::removeRemoteObjectById(id);
    if (!this->id().isEmpty())
        RemoteManager::removeRemoteObjectById(this->id());
    ACommand::setId(id);
    if (const auto self = ref(this))
        RemoteManager::addRemoteObject(self);
    else
        RemoteManager::addPending(this);
}

Value ARemoteCommand::serialize() {
    return Value::map({{"type", remoteType()}, {"id", id()}});
}

void ARemoteCommand::onDispose() {
    RemoteManager::removeRemoteObject(*this);
    ACommand::onDispose();
}

} // namespace lm::drawcanvas
