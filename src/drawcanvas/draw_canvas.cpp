#include "drawcanvas/draw_canvas.h"

#include "drawcanvas/actions/canvas_actions.h"
#include "drawcanvas/actions/macro/draw_macro.h"
#include "drawcanvas/actions/macro/draw_vector_macro.h"
#include "drawcanvas/canvas/render_canvas.h"
#include "drawcanvas/canvas/vector_render_canvas.h"
#include "drawcanvas/canvas_mouse_pointer.h"
#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/commands/canvas_history.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/io/recording.h"
#include "drawcanvas/p2p/pipe.h"
#include "drawcanvas/remote/remote_manager.h"
#include "drawcanvas/shape_container.h"
#include "platform/display/native_stage.h"
#include "platform/display/stage.h"
#include "platform/runtime/window/window.h"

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

// Beside the root, as only here is the root a whole type that a weak reference can take.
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

// Beside the root, as only here is the root a whole type that a weak reference can take.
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

// Beside the root, which registers its parts here too: the command types include the strokes, which stand above the
// commands.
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

DrawCanvas::DrawCanvas(int size, const QString& id)
    : _canvasId(id == "main" ? QStringLiteral("1") : id), _remoteId("DrawCanvas_" + _canvasId), _canvasSize(size) {}

void DrawCanvas::construct() {
    Sprite::construct();
    CanvasCommandManager::init(*this);
    _recorder = make<RecordManager>(*this);
    _ownHistory = make<CanvasHistory>();
    _ownHistory->setUndoLevels(10);
    listenToHistory(*_ownHistory);
    _history = _ownHistory;
    _actions = make<CanvasActions>(*this);
    _background = addChild(make<display::Quad>(_canvasSize, _canvasSize, _backgroundColor));
    createCanvas();
    CanvasMousePointer::init(*this);
    BrushController::init(*this);
    _brush = BrushController::getInstance();
    _brush->setId("mainBrush_" + _canvasId);
    _brush->setCanvas(this);
    _brush->setRenderCanvas(_renderCanvas.get());
    _keyHandler = make<CanvasKeyHandler>(*this);
    RemoteManager::addRemoteObject(ref(this));
    RemoteManager::registerRemoteType(
        "BrushController", [] { return Ref<Object>(BrushController::getInstance()); }, RemoteManager::Kind::Part);
    RemoteManager::registerRemoteType<VectorRenderCanvas>("VectorRenderCanvas", RemoteManager::Kind::Part);
    RemoteManager::registerRemoteType<RenderCanvas>("RenderCanvas", RemoteManager::Kind::Part);
    registerCommandTypes();
    RemoteManager::registerRemoteType<Recording>("Recording", RemoteManager::Kind::Part);
    Pipe::init(*this);
    if (stage())
        onAddedToStage();
    else
        once(ADDED_TO_STAGE, this, &DrawCanvas::onAddedToStage);
}

void DrawCanvas::onAddedToStage() {
    if (_hasViewport)
        return;
    _hasViewport = true;
    if (auto* root = stage())
        root->on(display::Stage::RESIZE, this, &DrawCanvas::onStageResize);
    // The brush takes its touches from the stage that the canvas is on.
    if (_brush && _isDrawEnabled)
        _brush->setRenderCanvas(_renderCanvas.get());
}

void DrawCanvas::listenToHistory(CanvasHistory& history) {
    for (const auto* type : {&HistoryEvent::ON_UNDO, &HistoryEvent::ON_REDO, &HistoryEvent::ADDED,
                             &HistoryEvent::ADDED_AND_EXECUTED, &HistoryEvent::CLEAR})
        history.on(*type, this, &DrawCanvas::onHistoryEvent);
}

void DrawCanvas::onHistoryEvent(Event& event) {
    // Only the own history speaks for the canvas; a recording's changes say nothing.
    if (_history.get() != _ownHistory.get())
        return;
    dispatch(DrawCanvasEvent::ON_HISTORY_EVENT, event.payload<HistoryEventData>());
}

void DrawCanvas::setHistory(CanvasHistory* history) {
    _history = history;
}

bool DrawCanvas::isKeyHandlerEnabled() const {
    return _keyHandler && _keyHandler->isEnabled();
}

void DrawCanvas::setIsKeyHandlerEnabled(bool enabled) {
    if (_keyHandler)
        _keyHandler->setIsEnabled(enabled);
}

void DrawCanvas::setUseHistory(bool use) {
    if (use == _useHistory)
        return;
    _useHistory = use;
    if (auto* history = _history.get())
        history->setIsActive(use);
}

void DrawCanvas::setBackgroundColor(std::uint32_t color) {
    if (color == _backgroundColor)
        return;
    _backgroundColor = color;
    if (_background)
        _background->setColor(color);
}

void DrawCanvas::showBackground() {
    if (_background)
        _background->setAlpha(1);
}

void DrawCanvas::hideBackground() {
    if (_background)
        _background->setAlpha(0);
}

void DrawCanvas::setIsDrawEnabled(bool enabled) {
    if (enabled == _isDrawEnabled)
        return;
    _isDrawEnabled = enabled;
    if (_brush)
        _brush->setIsDrawEnabled(enabled);
}

std::uint32_t DrawCanvas::brushColor() const {
    return _brush ? _brush->color() : 0;
}

void DrawCanvas::setBrushColor(std::uint32_t color) {
    if (!_brush)
        return;
    _brush->setColor(color);
    _brush->update();
}

double DrawCanvas::brushAlpha() const {
    return _brush ? _brush->alpha() : 1;
}

void DrawCanvas::setBrushAlpha(double alpha) {
    if (!_brush)
        return;
    _brush->setAlpha(alpha);
    _brush->update();
}

double DrawCanvas::brushSize() const {
    return _brush ? _brush->size() : 0;
}

void DrawCanvas::setBrushSize(double size) {
    if (!_brush)
        return;
    _brush->setSize(size);
    _brush->update();
}

double DrawCanvas::brushSizeFactor() const {
    return _brush ? _brush->sizeFactor() : 0;
}

void DrawCanvas::setBrushSizeFactor(double factor) {
    if (!_brush)
        return;
    _brush->setSizeFactor(factor);
    _brush->update();
}

void DrawCanvas::setBrushMode() {
    if (!_brush)
        return;
    _brush->setBlendMode("normal");
    _brush->update();
}

void DrawCanvas::setEraseMode() {
    if (!_brush)
        return;
    _brush->setBlendMode("erase");
    _brush->update();
}

void DrawCanvas::createCanvas(bool useBitmapRenderCanvas) {
    if (const auto old = std::exchange(_renderCanvas, nullptr)) {
        old->clear();
        old->removeFromParent();
        old->dispose();
    }
    if (useBitmapRenderCanvas)
        _renderCanvas = make<RenderCanvas>(_canvasSize);
    else
        _renderCanvas = make<VectorRenderCanvas>(_canvasSize);
    _renderCanvas->setId("mainCanvas_" + _canvasId);
    _renderCanvas->setName("canvas_" + _canvasId);
    addChild(_renderCanvas);
    if (_brush)
        _brush->setRenderCanvas(_renderCanvas.get());
    if (_viewport.isValid())
        _renderCanvas->alignViewPort(_viewport.scale, _viewport.xOffset, _viewport.yOffset);
}

QImage DrawCanvas::getBitmapData(bool renderVisibleArea, std::optional<QRectF> rectangle) {
    return _renderCanvas ? _renderCanvas->getBitmapData(renderVisibleArea, rectangle) : QImage();
}

void DrawCanvas::setViewPortSizeReference(double width, double height) {
    _viewport.referenceWidth = width;
    _viewport.referenceHeight = height;
    updateViewport();
}

void DrawCanvas::resetViewportReference() {
    _viewport = {};
    // Realigned at once, so that strokes and the pointer meet where the user draws.
    if (_renderCanvas)
        _renderCanvas->alignViewPort(1, 0, 0);
    alignShapeContainers();
}

void DrawCanvas::updateViewport() {
    if (!_viewport.isValid() || !(_viewport.referenceWidth > 0) || !(_viewport.referenceHeight > 0))
        return;
    const auto* root = stage();
    const double stageWidth = root ? root->stageWidth() : display::nativeStage().stageWidth();
    const double stageHeight = root ? root->stageHeight() : display::nativeStage().stageHeight();
    const double w = _viewport.referenceWidth, h = _viewport.referenceHeight;
    double scale = stageWidth / w;
    if (scale * h > stageHeight)
        scale = stageHeight / h;
    _viewport.scale = scale;
    _viewport.xOffset = double(toInt(stageWidth - w * scale) >> 1);
    _viewport.yOffset = double(toInt(stageHeight - h * scale) >> 1);
    if (_renderCanvas)
        _renderCanvas->alignViewPort(scale, _viewport.xOffset, _viewport.yOffset);
    alignShapeContainers();
}

void DrawCanvas::alignShapeContainers() {
    for (int i = 0; i < numChildren(); ++i)
        if (auto* container = dynamic_cast<ShapeContainer*>(childAt(i).get())) {
            container->setScale(_viewport.scale);
            container->setPosition(_viewport.xOffset, _viewport.yOffset);
        }
}

void DrawCanvas::onStageResize() {
    if (_background)
        _background->setSize(display::nativeStage().stageWidth(), display::nativeStage().stageHeight());
    updateViewport();
}

void DrawCanvas::addChildAt(Ref<display::DisplayObject> child, int index) {
    auto* container = dynamic_cast<ShapeContainer*>(child.get());
    Sprite::addChildAt(std::move(child), index);
    if (container) {
        container->setScale(_viewport.scale);
        container->setPosition(_viewport.xOffset, _viewport.yOffset);
    }
}

void DrawCanvas::clear(bool disposeStoredCommandsAndRecords) {
    // An open stroke ends first, as its released touch would end it: otherwise it stays open with a stroke that the
    // clear disposes.
    if (_brush)
        _brush->endOpenStroke();
    if (_renderCanvas)
        _renderCanvas->clear();
    if (auto* history = _history.get())
        history->clear(disposeStoredCommandsAndRecords);
    if (disposeStoredCommandsAndRecords && _recorder && _recorder->hasRecord() && !_recorder->isRecording())
        _recorder->unload();
    dispatch(DrawCanvasEvent::CLEAR);
    if (auto* pointer = CanvasMousePointer::getInstance())
        pointer->hide();
}

void DrawCanvas::playRecording() {
    if (_recorder)
        _recorder->play({this, [this] {
                             dispatch(DrawCanvasEvent::ON_PLAYBACK_STOP);
                             restoreOriginalHistory();
                         }});
}

void DrawCanvas::restoreOriginalHistory() {
    if (_ownHistory && _history.get() != _ownHistory.get()) {
        _history = _ownHistory;
        CanvasHistory::setInstance(_ownHistory.get());
    }
}

bool DrawCanvas::isStopped() const {
    const auto* recording = _recorder ? _recorder->actualRecording() : nullptr;
    return recording && recording->isStopped();
}

bool DrawCanvas::isPaused() const {
    const auto* recording = _recorder ? _recorder->actualRecording() : nullptr;
    return recording && recording->isPaused();
}

bool DrawCanvas::isPlaying() const {
    const auto* recording = _recorder ? _recorder->actualRecording() : nullptr;
    return recording && recording->isRunning();
}

Millis DrawCanvas::position() const {
    return _recorder ? _recorder->position() : 0ms;
}

void DrawCanvas::setPosition(Millis position) {
    if (_recorder)
        _recorder->setPosition(position);
}

Ref<IMemento> DrawCanvas::getMemento(std::optional<QRectF>) {
    auto memento = make<DrawCanvasMemento>();
    memento->backgroundColor = _backgroundColor;
    memento->backgroundVisible = _background ? _background->visible() : true;
    memento->isDrawEnabled = _isDrawEnabled;
    return memento;
}

void DrawCanvas::restoreFromMemento(const Ref<IMemento>& memento) {
    const auto state = as<DrawCanvasMemento>(memento);
    if (!state)
        return;
    if (_background)
        _background->setVisible(state->backgroundVisible);
    setBackgroundColor(state->backgroundColor);
    setIsDrawEnabled(state->isDrawEnabled);
}

void DrawCanvas::onDispose() {
    RemoteManager::removeAll();
    if (auto* root = stage())
        root->off(display::Stage::RESIZE, this);
    runtime::mainWindow().setCursorVisible(true);
    if (auto* pointer = CanvasMousePointer::getInstance())
        pointer->dispose();
    if (auto* manager = CanvasCommandManager::getInstance())
        manager->dispose();
    if (auto* history = _history.get()) {
        history->offAll(this);
        history->dispose();
    }
    if (_ownHistory) {
        _ownHistory->offAll(this);
        _ownHistory->dispose();
    }
    if (_background) {
        _background->removeFromParent();
        _background->dispose();
    }
    if (const auto render = std::exchange(_renderCanvas, nullptr)) {
        render->removeFromParent();
        render->dispose();
    }
    disposeAndClear(_brush);
    disposeAndClear(_keyHandler);
    disposeAndClear(_actions);
    disposeAndClear(_recorder);
    *drawToBitmapData = nullptr;
    _ownHistory = nullptr;
    _history = nullptr;
    Sprite::onDispose();
}

} // namespace lm::drawcanvas
