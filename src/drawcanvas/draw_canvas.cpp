/*
 * Builds the drawing canvas's parts in `construct` and then mostly passes calls on: to the brush,
 * the render canvas, the current history or the recorder, with a check for a part that is absent.
 * `_history` is a weak pointer to either `_ownHistory` or a recording's history, so code that
 * reports or restores history compares the two. `_viewport` is the shared placement:
 * `updateViewport` works it out from the reference and the stage size, and the render canvas and
 * the shape containers are aligned from it, including those made or added later. `onDispose` takes
 * the parts down and ends with the base class.
 */
#include "drawcanvas/draw_canvas.h"

#include "drawcanvas/actions/canvas_actions.h"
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

// The id "main" becomes "1", so the default canvas has the remote id "DrawCanvas_1". `_remoteId`
// is built from `_canvasId`, which works only while `_canvasId` is declared first in the class.
DrawCanvas::DrawCanvas(int size, const QString& id)
    : _canvasId(id == "main" ? QStringLiteral("1") : id), _remoteId("DrawCanvas_" + _canvasId), _canvasSize(size) {}

// The order carries meaning: the background is added before the render canvas so that it lies
// beneath it, and `BrushController::init` supplies the hooks before the brush is made.
// `createCanvas` runs while `_brush` is still null and skips it, so the render canvas is handed to
// the brush explicitly further down.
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
    // Registered with a factory because the brush is shared: a request for this type gets the
    // brush from `getInstance()`. The kind `Part` also keeps it out of stored recordings, whose
    // reader accepts just `Command` and `StrokeMacro`.
    RemoteManager::registerRemoteType(
        "BrushController", [] { return Ref<Object>(BrushController::getInstance()); }, RemoteManager::Kind::Part);
    RemoteManager::registerRemoteType<VectorRenderCanvas>("VectorRenderCanvas", RemoteManager::Kind::Part);
    RemoteManager::registerRemoteType<RenderCanvas>("RenderCanvas", RemoteManager::Kind::Part);
    registerCommandTypes();
    RemoteManager::registerRemoteType<Recording>("Recording", RemoteManager::Kind::Part);
    Pipe::init(*this);
    // On a stage already, the canvas is set up at once; otherwise the first ADDED_TO_STAGE event
    // does it.
    if (stage())
        onAddedToStage();
    else
        once(ADDED_TO_STAGE, this, &DrawCanvas::onAddedToStage);
}

// `_hasViewport` lets the body run a single time, so being added again does not attach a second
// resize listener.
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

// The history is held weakly: its owner, such as a recording, must keep it alive, and users of
// `_history` here check for null.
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

// Switches the history that is current at the time of the call, which during playback is the
// recording's.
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

// The flag is kept here as well as in the brush, because `onAddedToStage` reads it before it hands
// over the render canvas.
void DrawCanvas::setIsDrawEnabled(bool enabled) {
    if (enabled == _isDrawEnabled)
        return;
    _isDrawEnabled = enabled;
    if (_brush)
        _brush->setIsDrawEnabled(enabled);
}

// Without a brush, as after disposal, the getters fall back to fixed values: colour 0, alpha 1,
// size 0 and size factor 0.
std::uint32_t DrawCanvas::brushColor() const {
    return _brush ? _brush->color() : 0;
}

// Setting the value and calling `update()` belong together in these brush setters: the first only
// changes the brush's field, the second publishes the new look. The brush keeps the low 24 bits,
// so 0xFF112233 becomes 0x112233.
void DrawCanvas::setBrushColor(std::uint32_t color) {
    if (!_brush)
        return;
    _brush->setColor(color);
    _brush->update();
}

double DrawCanvas::brushAlpha() const {
    return _brush ? _brush->alpha() : 1;
}

// The brush clamps to 0..1 and takes a non-finite value as 1: 1.5 and NaN both give 1.
void DrawCanvas::setBrushAlpha(double alpha) {
    if (!_brush)
        return;
    _brush->setAlpha(alpha);
    _brush->update();
}

double DrawCanvas::brushSize() const {
    return _brush ? _brush->size() : 0;
}

// The brush clamps the size to limits that follow the UI scale. At the initial scale of 0.5 they
// are 2 * 0.5 = 1 and 70 * 0.5 = 35, so a request for 100 gives 35.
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

// The old canvas is taken out of the member first and torn down before its successor is made, so
// `canvas()` does not return one that is being disposed.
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
    // Both kinds of render canvas get the same id, so a replacement answers to the id of the one
    // before it.
    _renderCanvas->setId("mainCanvas_" + _canvasId);
    _renderCanvas->setName("canvas_" + _canvasId);
    addChild(_renderCanvas);
    // The brush holds its render canvas weakly and must be given the new one, or it would have
    // none to draw on.
    if (_brush)
        _brush->setRenderCanvas(_renderCanvas.get());
    // A new canvas knows nothing of an earlier alignment; with a reference set, the stored
    // placement is applied again.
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
    // Back to scale 1, offsets 0 and NaN reference sides, which makes `updateViewport` do nothing
    // until a new reference is set.
    _viewport = {};
    // Realigned at once, so that strokes and the pointer meet where the user draws.
    if (_renderCanvas)
        _renderCanvas->alignViewPort(1, 0, 0);
    alignShapeContainers();
}

// Fits by width first and falls back to height when that is too tall. A 1000 x 500 reference on an
// 800 x 600 stage gives scale 0.8, since 400 fits into 600, with offsets 0 and 100. A 1000 x 1000
// reference would be 800 tall, so the scale becomes 0.6 and the offsets 100 and 0.
void DrawCanvas::updateViewport() {
    // A reference side of zero or less is left alone, as the scale divides by it; the placement
    // from before then stays.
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
    // The shift halves in whole numbers, so the offsets stay integral: 101 spare pixels give an
    // offset of 50.
    _viewport.xOffset = double(toInt(stageWidth - w * scale) >> 1);
    _viewport.yOffset = double(toInt(stageHeight - h * scale) >> 1);
    if (_renderCanvas)
        _renderCanvas->alignViewPort(scale, _viewport.xOffset, _viewport.yOffset);
    alignShapeContainers();
}

// Looks at direct children only, and leaves those that are not shape containers as they are.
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

// The cast comes before the move, after which `child` is empty. A container added late takes the
// current placement here, since `alignShapeContainers` runs only when the viewport changes.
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
    // Comes before the unload below, which gives the root its own history back; in the other order
    // this would clear that one instead of the recording's.
    if (auto* history = _history.get())
        history->clear(disposeStoredCommandsAndRecords);
    // A recording still being made is kept, even when disposal is asked for.
    if (disposeStoredCommandsAndRecords && _recorder && _recorder->hasRecord() && !_recorder->isRecording())
        _recorder->unload();
    dispatch(DrawCanvasEvent::CLEAR);
    if (auto* pointer = CanvasMousePointer::getInstance())
        pointer->hide();
}

void DrawCanvas::playRecording() {
    if (_recorder)
        _recorder->play({this, [this] {
                             // Reached through `RecordManager::onPlayEnd` when the timeline ends.
                             // The stop is announced first, and the own history comes back after
                             // it.
                             dispatch(DrawCanvasEvent::ON_PLAYBACK_STOP);
                             restoreOriginalHistory();
                         }});
}

// Does nothing when the own history is current already. Otherwise the shared `CanvasHistory`
// instance is switched along with `_history`, so that both name the same one.
void DrawCanvas::restoreOriginalHistory() {
    if (_ownHistory && _history.get() != _ownHistory.get()) {
        _history = _ownHistory;
        CanvasHistory::setInstance(_ownHistory.get());
    }
}

// Without a recording, stopped, paused and playing are false alike, so a false `isPlaying()` does
// not mean that there is something to play.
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

// Takes the settings of the surface alone; the region is ignored, and neither the drawing nor the
// brush's look is included.
Ref<IMemento> DrawCanvas::getMemento(std::optional<QRectF>) {
    auto memento = make<DrawCanvasMemento>();
    memento->backgroundColor = _backgroundColor;
    memento->backgroundVisible = _background ? _background->visible() : true;
    memento->isDrawEnabled = _isDrawEnabled;
    return memento;
}

// A memento of another type is ignored. Colour and drawing state go through the setters, so that
// the background quad and the brush follow.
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
    // `_history` may be a recording's, so the own history is detached and disposed separately
    // below.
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
    // The base class goes last, because the steps above still use the stage and the children.
    Sprite::onDispose();
}

} // namespace lm::drawcanvas
