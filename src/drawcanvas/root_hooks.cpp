// Where the root hands the parts below it what they ask of it: each part's hooks, filled as the root makes or binds
// that part, and the few of their members that need the root as a whole type (a weak reference takes only that).
// The parts stand below the root in the canvas's order of folders and never include it; everything they reach of it
// or of the parts above them goes through here.
#include "drawcanvas/actions/canvas_actions.h"
#include "drawcanvas/actions/macro/draw_macro.h"
#include "drawcanvas/actions/macro/draw_vector_macro.h"
#include "drawcanvas/canvas/render_canvas.h"
#include "drawcanvas/canvas/vector_render_canvas.h"
#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/draw_canvas.h"
#include "drawcanvas/io/recording.h"
#include "drawcanvas/p2p/pipe.h"
#include "drawcanvas/remote/remote_manager.h"

namespace lm::drawcanvas {

// The entry point stands below the root: the root hands it, as it binds it, what it needs of the recorder, the peer
// pipe and the current history.
void CanvasCommandManager::init(DrawCanvas& canvas) {
    RootHooks hooks;
    hooks.record = [](DrawCanvas& root, const Ref<ICommand>& command) {
        if (auto* recorder = root.recorder(); recorder && recorder->isRecording())
            recorder->actualRecording()->add(command);
    };
    hooks.send = [](IRemoteCommand& command) { Pipe::sendCommand(command); };
    hooks.history = [](DrawCanvas& root) { return root.history(); };
    bind(Weak<DrawCanvas>(&canvas), hooks);
}

// The pipe stands below the root as well: it reads the root's id and brush through these hooks when it syncs.
void Pipe::init(DrawCanvas& canvas) {
    RootHooks hooks;
    hooks.remoteId = [](DrawCanvas& root) { return root.remoteId(); };
    hooks.brush = [](DrawCanvas& root) { return root.brush(); };
    bind(Weak<DrawCanvas>(&canvas), hooks);
}

// The brush stands below the recorder and the commands that it issues: the root hands it those as it makes it.
void BrushController::init(DrawCanvas&) {
    RootHooks hooks;
    hooks.isPlaying = [](DrawCanvas& root) {
        auto* recorder = root.recorder();
        return recorder && recorder->isPlaying();
    };
    hooks.isRecording = [](DrawCanvas& root) {
        auto* recorder = root.recorder();
        return recorder && recorder->isRecording();
    };
    hooks.startStroke = [](const QString& canvasId, const QString& brushId, QPointF position,
                           Ref<DrawVectorMacro>& stroke) {
        const auto command = make<CMDStartDrawVectorMacro>();
        command->canvasId = canvasId;
        command->brushControllerId = brushId;
        command->setIsSender(true);
        command->setStartPosition(position);
        command->createMacro();
        stroke = command->macro();
        CanvasCommandManager::execute(command);
    };
    hooks.drawStroke = [](const Ref<DrawVectorMacro>& stroke, QPointF from, QPointF to) {
        if (!stroke->isDisposed())
            stroke->drawFromTo(from, to);
    };
    hooks.stopStroke = [](Ref<DrawVectorMacro>& stroke) {
        const auto command = make<CMDStopDrawVectorMacro>();
        command->setIsSender(true);
        command->macroId = stroke ? stroke->id() : QString();
        stroke = nullptr;
        CanvasCommandManager::execute(command);
    };
    hooks.pointerShape = [](std::uint32_t color, double size) {
        const auto shape = make<CMDMousePointerShape>();
        shape->color = color;
        shape->size = size;
        shape->setIsSender(true);
        CanvasCommandManager::execute(shape);
    };
    hooks.pointerMove = [](QPointF position) {
        const auto move = make<CMDMousePointerMove>();
        move->x = position.x();
        move->y = position.y();
        move->setIsSender(true);
        CanvasCommandManager::execute(move);
    };
    bind(hooks);
}

void BrushController::setCanvas(DrawCanvas* canvas) {
    _canvas = canvas;
}

// The recorder and its recordings stand below the root: it hands them what they ask of it as it makes the recorder.
RecordManager::RecordManager(DrawCanvas& canvas) : _canvas(&canvas) {
    RootHooks hooks;
    hooks.dispatch = [](DrawCanvas& root, const EventType<>& type) { root.dispatch(type); };
    hooks.history = [](DrawCanvas& root) { return root.history(); };
    hooks.setHistory = [](DrawCanvas& root, CanvasHistory* history) { root.setHistory(history); };
    hooks.restoreOriginalHistory = [](DrawCanvas& root) { root.restoreOriginalHistory(); };
    hooks.setViewPortSizeReference = [](DrawCanvas& root, double width, double height) {
        root.setViewPortSizeReference(width, height);
    };
    hooks.renderCanvas = [](DrawCanvas& root) { return root.canvas(); };
    hooks.createCanvas = [](DrawCanvas& root, bool useBitmapRenderCanvas) { root.createCanvas(useBitmapRenderCanvas); };
    bind(hooks);
}

void Recording::setDrawCanvas(DrawCanvas* canvas) {
    _drawCanvas = canvas;
    _historyHolder = canvas;
}

// The actions and the shortcuts stand below the root: it hands them what they ask of it as it makes the actions.
CanvasActions::CanvasActions(DrawCanvas& canvas) : _canvas(&canvas) {
    RootHooks hooks;
    hooks.remoteId = [](DrawCanvas& root) { return root.remoteId(); };
    hooks.dispatch = [](DrawCanvas& root, const EventType<>& type) { root.dispatch(type); };
    hooks.hasRecord = [](DrawCanvas& root) {
        auto* recorder = root.recorder();
        return recorder && recorder->hasRecord();
    };
    hooks.isPlaying = [](DrawCanvas& root) { return root.isPlaying(); };
    hooks.actions = [](DrawCanvas& root) { return root.action(); };
    bind(hooks);
}

CanvasKeyHandler::CanvasKeyHandler(DrawCanvas& canvas) : _canvas(&canvas) {}

// Here, as the command types include the strokes, which stand above the commands.
void registerCommandTypes() {
    CommandRootHooks hooks;
    hooks.find = [](const QString& id) { return RemoteManager::get<DrawCanvas>(id).get(); };
    hooks.getMemento = [](DrawCanvas& root) { return root.getMemento(); };
    hooks.restoreFromMemento = [](DrawCanvas& root, const Ref<IMemento>& memento) { root.restoreFromMemento(memento); };
    hooks.setBackgroundColor = [](DrawCanvas& root, std::uint32_t color) { root.setBackgroundColor(color); };
    hooks.hideBackground = [](DrawCanvas& root) { root.hideBackground(); };
    hooks.showBackground = [](DrawCanvas& root) { root.showBackground(); };
    hooks.setIsDrawEnabled = [](DrawCanvas& root, bool enabled) { root.setIsDrawEnabled(enabled); };
    hooks.history = [](DrawCanvas& root) { return root.history(); };
    hooks.brush = [](DrawCanvas& root) { return root.brush(); };
    hooks.renderCanvas = [](DrawCanvas& root) { return root.canvas(); };
    hooks.clear = [](DrawCanvas& root, bool dispose) { root.clear(dispose); };
    hooks.startRecording = [](DrawCanvas& root) {
        if (auto* recorder = root.recorder())
            recorder->startRecording();
    };
    hooks.stopRecording = [](DrawCanvas& root) {
        if (auto* recorder = root.recorder())
            recorder->stop();
    };
    hooks.pauseRecording = [](DrawCanvas& root) {
        if (auto* recorder = root.recorder())
            recorder->pause();
    };
    hooks.isStopped = [](DrawCanvas& root) { return root.isStopped(); };
    hooks.isPlaying = [](DrawCanvas& root) { return root.isPlaying(); };
    hooks.stopActions = [](DrawCanvas& root) {
        if (auto* actions = root.action())
            actions->stop();
    };
    hooks.playRecording = [](DrawCanvas& root) { root.playRecording(); };
    hooks.isVectorStroke = [](const Ref<ICommand>& command) { return bool(as<DrawVectorMacro>(command)); };
    bindCommandRootHooks(hooks);
    using Kind = RemoteManager::Kind;
    RemoteManager::registerRemoteType<CMDBrushSettings>("CMDBrushSettings", Kind::Command);
    RemoteManager::registerRemoteType<CMDRedo>("CMDRedo", Kind::Command);
    RemoteManager::registerRemoteType<CMDUndo>("CMDUndo", Kind::Command);
    RemoteManager::registerRemoteType<CMDStartRecording>("CMDStartRecording", Kind::Command);
    RemoteManager::registerRemoteType<CMDStopRecord>("CMDStopRecord", Kind::Command);
    RemoteManager::registerRemoteType<CMDPlayRecord>("CMDPlayRecord", Kind::Command);
    RemoteManager::registerRemoteType<CMDPauseRecord>("CMDPauseRecord", Kind::Command);
    RemoteManager::registerRemoteType<CMDClearCanvas>("CMDClearCanvas", Kind::Command);
    RemoteManager::registerRemoteType<CMDDrawVector>("CMDDrawVector", Kind::Segment);
    RemoteManager::registerRemoteType<CMDStartDrawVectorMacro>("CMDStartDrawVectorMacro", Kind::Command);
    RemoteManager::registerRemoteType<CMDStopDrawVectorMacro>("CMDStopDrawVectorMacro", Kind::Command);
    RemoteManager::registerRemoteType<DrawVectorMacro>("DrawVectorMacro", Kind::StrokeMacro);
    RemoteManager::registerRemoteType<CMDDraw>("CMDDraw", Kind::Segment);
    RemoteManager::registerRemoteType<CMDStartDrawMacro>("CMDStartDrawMacro", Kind::Command);
    RemoteManager::registerRemoteType<CMDStopDrawMacro>("CMDStopDrawMacro", Kind::Command);
    RemoteManager::registerRemoteType<DrawMacro>("DrawMacro", Kind::StrokeMacro);
    RemoteManager::registerRemoteType<CMDMousePointerMove>("CMDMousePointerMove", Kind::Command);
    RemoteManager::registerRemoteType<CMDMousePointerShape>("CMDMousePointerShape", Kind::Command);
    RemoteManager::registerRemoteType<CMDMousePointerHide>("CMDMousePointerHide", Kind::Command);
    RemoteManager::registerRemoteType<CMDMousePointerShow>("CMDMousePointerShow", Kind::Command);
    RemoteManager::registerRemoteType<CMDBackgroundColor>("CMDBackgroundColor", Kind::Command);
    RemoteManager::registerRemoteType<CMDBackgroundHide>("CMDBackgroundHide", Kind::Command);
    RemoteManager::registerRemoteType<CMDBackgroundShow>("CMDBackgroundShow", Kind::Command);
    RemoteManager::registerRemoteType<CMDCanvasDisabled>("CMDCanvasDisabled", Kind::Command);
    RemoteManager::registerRemoteType<CMDCanvasEnabled>("CMDCanvasEnabled", Kind::Command);
    RemoteManager::registerRemoteType<CMDSync>("CMDSync", Kind::Command);
}

} // namespace lm::drawcanvas
