#include "drawcanvas/commands/canvas_command_manager.h"

#include "drawcanvas/actions/macro/draw_macro.h"
#include "drawcanvas/actions/macro/draw_vector_macro.h"
#include "drawcanvas/commands/canvas_history.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/draw_canvas.h"
#include "drawcanvas/io/recording.h"
#include "drawcanvas/p2p/pipe.h"
#include "platform/core/global.h"

namespace lm::drawcanvas {
namespace {

Global<Ref<CanvasCommandManager>> managerInstance;

} // namespace

void CanvasCommandManager::init(DrawCanvas& canvas) {
    disposeAndClear(*managerInstance);
    *managerInstance = make<CanvasCommandManager>();
    (*managerInstance)->_canvas = &canvas;
}

CanvasCommandManager* CanvasCommandManager::getInstance() {
    return *managerInstance && !(*managerInstance)->isDisposed() ? (*managerInstance).get() : nullptr;
}

void CanvasCommandManager::run(const Ref<ICommand>& command, Callback<> callback) {
    const auto canvas = _canvas.lock();
    if (!canvas || !command || command->isDisposed())
        return;
    const auto self = ref(this);
    auto* remote = dynamic_cast<IRemoteCommand*>(command.get());
    const auto stroke = as<DrawVectorMacro>(command);
    const auto bitmapStroke = as<DrawMacro>(command);
    const bool isSegment = as<CMDDrawVector>(command) || as<CMDDraw>(command);
    const bool isStop = bool(as<CMDStopRecord>(command));

    if (auto* recorder = canvas->recorder(); recorder && recorder->isRecording() && !isSegment && !isStop)
        recorder->actualRecording()->add(command);
    if (remote && remote->isSender())
        Pipe::sendCommand(*remote);

    auto* history = canvas->history();
    if (stroke) {
        const auto latest = history ? history->getLatest() : nullptr;
        const auto* latestRemote = dynamic_cast<const IRemoteObject*>(latest.get());
        if (history && stroke->isUndoable() && (!latestRemote || latestRemote->remoteId() != stroke->id()))
            history->add(stroke);
        stroke->startRecording();
        return;
    }
    if (bitmapStroke) {
        const auto latest = history ? history->getLatest() : nullptr;
        const auto* latestRemote = dynamic_cast<const IRemoteObject*>(latest.get());
        if (history && (!latestRemote || latestRemote->remoteId() != bitmapStroke->id()))
            history->add(bitmapStroke);
        bitmapStroke->startRecording();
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
