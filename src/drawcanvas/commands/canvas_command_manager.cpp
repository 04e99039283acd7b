/*
 * Routes commands through hooks supplied by the canvas root, so this code needs no knowledge of
 * how recording, sending or history lookup is done. bind installs the single manager, execute
 * forwards to it, and run does the work; each hook may be null and is then skipped.
 */
#include "drawcanvas/commands/canvas_command_manager.h"

#include "drawcanvas/commands/canvas_history.h"
#include "drawcanvas/commands/commands.h"
#include "platform/core/global.h"

namespace lm::drawcanvas {
namespace {

Global<Ref<CanvasCommandManager>> managerInstance;

} // namespace

void CanvasCommandManager::bind(Weak<DrawCanvas> canvas, RootHooks hooks) {
    // The old manager goes first: its onDispose empties the global while it still holds that
    // manager.
    disposeAndClear(*managerInstance);
    *managerInstance = make<CanvasCommandManager>();
    (*managerInstance)->_canvas = std::move(canvas);
    (*managerInstance)->_hooks = hooks;
}

CanvasCommandManager* CanvasCommandManager::getInstance() {
    return *managerInstance && !(*managerInstance)->isDisposed() ? (*managerInstance).get() : nullptr;
}

void CanvasCommandManager::run(const Ref<ICommand>& command, Callback<> callback) {
    const auto canvas = _canvas.lock();
    if (!canvas || !command || command->isDisposed())
        return;
    // Keeps the manager alive until run returns, even if the command disposes the root or binds a
    // new manager.
    const auto self = ref(this);
    auto* remote = dynamic_cast<IRemoteCommand*>(command.get());
    auto* stroke = dynamic_cast<ICanvasStroke*>(command.get());
    const bool isSegment = as<CMDDrawVector>(command) || as<CMDDraw>(command);
    const bool isStop = bool(as<CMDStopRecord>(command));

    if (!isSegment && !isStop && _hooks.record)
        _hooks.record(*canvas, command);
    if (remote && remote->isSender() && _hooks.send)
        _hooks.send(*remote);

    auto* history = _hooks.history ? _hooks.history(*canvas) : nullptr;
    if (stroke && remote) {
        // A stroke comes here at its start and again with each redo; it stands in the history once.
        const Ref<ICommand> held = command;
        const auto latest = history ? history->getLatest() : nullptr;
        const auto* latestRemote = dynamic_cast<const IRemoteObject*>(latest.get());
        // Only the latest entry is compared: if a redo brings stroke "7" while "7" is the latest,
        // it is started again but not added twice.
        if (history && held->isUndoable() && (!latestRemote || latestRemote->remoteId() != remote->remoteId()))
            history->add(held);
        stroke->startStroke();
        return;
    }
    if (command->isUndoable() && history)
        history->add(command);
    if (command->isRunnable())
        command->run(std::move(callback));
    else
        command->execute(std::move(callback));
}

void CanvasCommandManager::onDispose() {
    _canvas = nullptr;
    if (managerInstance.isCreated() && (*managerInstance).get() == this)
        *managerInstance = nullptr;
    Object::onDispose();
}

} // namespace lm::drawcanvas
