/*
 * Ties a command's id and disposal to the live registry, and builds the stored lists of a timed
 * macro.
 */
#include "drawcanvas/remote/remote_object.h"

#include "drawcanvas/remote/remote_manager.h"

namespace lm::drawcanvas {

void ARemoteCommand::setId(const QString& id) {
    // The registry refuses an id that is taken, so the previous holder has to go first.
    RemoteManager::removeRemoteObjectById(id);
    if (!this->id().isEmpty())
        RemoteManager::removeRemoteObjectById(this->id());
    ACommand::setId(id);
    // While the constructor runs no reference to the object exists yet, so registration is left to
    // `settle`.
    if (const auto self = ref(this))
        RemoteManager::addRemoteObject(self);
    else
        RemoteManager::addPending(this);
}

StoredCommands storedCommands(const std::vector<MacroTimeStamp>& stamps) {
    auto commands = std::make_shared<ValueList>();
    auto times = std::make_shared<ValueList>();
    for (const auto& stamp : stamps) {
        const auto remote = std::dynamic_pointer_cast<IRemoteObject>(stamp.command);
        // Skipping before either list grows keeps the indices paired: three stamps with the second
        // disposed give two commands and two times.
        if (!remote || stamp.command->isDisposed())
            continue;
        commands->items.push_back(remote->serialize());
        times->items.push_back(
            Value::map({{"offset", double(stamp.offset.count())}, {"startTime", double(stamp.startTime.count())}}));
    }
    return {Value(commands), Value(times)};
}

Value ARemoteCommand::serialize() {
    return Value::map({{"type", remoteType()}, {"id", id()}});
}

void ARemoteCommand::onDispose() {
    RemoteManager::removeRemoteObject(*this);
    ACommand::onDispose();
}

} // namespace lm::drawcanvas
