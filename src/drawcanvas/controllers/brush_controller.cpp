/*
 * Turns touches on a render canvas into brush strokes and holds the brush's colour, size, alpha
 * and blend mode. BrushController listens on the stage while drawing is enabled and a canvas is
 * set; onTouch() passes positions to a DrawController, which opens, extends and closes one stroke
 * at a time through the shared brushHooks. Those hooks are bound from outside, and each is tested
 * before it is called, so an unbound one simply leaves its step out. A single shared brush is made
 * on demand and replaced once disposed.
 */
#include "drawcanvas/controllers/brush_controller.h"

#include "drawcanvas/canvas/base_render_canvas.h"
#include "drawcanvas/controllers/canvas_pointer.h"
#include "drawcanvas/mementos/events.h"
#include "drawcanvas/remote/remote_manager.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/designpatterns/unique_id.h"
#include "platform/core/global.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/input/touch_event.h"
#include "platform/runtime/window/window.h"

namespace lm::drawcanvas {
namespace {

Global<Ref<BrushController>> brushInstance;
Global<BrushController::RootHooks> brushHooks;

} // namespace

// The settings are read off a brush here, beside the brush, so that the saved states need not know it.
Ref<BrushSettings> BrushSettings::from(const BrushController* brush) {
    // A null brush gives settings with their default values, not a null reference.
    auto settings = make<BrushSettings>();
    if (brush) {
        settings->color = brush->color();
        settings->size = brush->size();
        settings->blendMode = brush->blendMode();
        settings->alpha = brush->alpha();
        // The size as a share of the largest one, independent of the UI scale: at scale 1, size 35
        // gives 35 / 70 = 0.5. restoreFromMemento() reads `size`, not this share.
        settings->sizeFactor = brush->size() / BrushController::MAX_SIZE();
    }
    return settings;
}

void DrawController::setRenderCanvas(BaseRenderCanvas* canvas) {
    _renderCanvas = canvas;
}

// The hook receives _macro along with the stroke's data. Until _macro is set, drawFromTo() draws
// nothing, even though the drawing flag is on. Without a render canvas the hook gets an empty
// canvas id.
void DrawController::startDrawing(QPointF position) {
    _isDrawing = true;
    if (brushHooks->startStroke)
        brushHooks->startStroke(_renderCanvas ? _renderCanvas->remoteId() : QString(), _brushControllerId, position,
                                _macro);
}

void DrawController::drawFromTo(QPointF from, QPointF to) {
    if (_isDrawing && _macro && brushHooks->drawStroke)
        brushHooks->drawStroke(_macro, from, to);
}

void DrawController::endDrawing() {
    // The flag is cleared before the hook runs, so a second call, even one made from inside the
    // hook, returns here and the stroke is stopped once.
    if (!std::exchange(_isDrawing, false))
        return;
    // With a hook bound, what becomes of _macro is left to the hook; otherwise the reference is
    // dropped here, so that the next stroke does not extend the old one.
    if (brushHooks->stopStroke)
        brushHooks->stopStroke(_macro);
    else
        _macro = nullptr;
}

void DrawController::onDispose() {
    _renderCanvas = nullptr;
    _macro = nullptr;
    Object::onDispose();
}

void BrushController::bind(RootHooks hooks) {
    *brushHooks = hooks;
}

Ref<BrushController> BrushController::getInstance() {
    // A disposed brush counts as none, so a caller that keeps an old reference may hold a
    // different brush from the one returned here. The source given to the render canvases calls
    // getInstance() anew each time and so follows the replacement.
    if (!*brushInstance || (*brushInstance)->isDisposed()) {
        *brushInstance = make<BrushController>();
        *BaseRenderCanvas::brushSource = [] { return Ref<ICanvasBrush>(getInstance()); };
    }
    return *brushInstance;
}

// Looks without creating, for callers that must not bring a brush into being. The raw pointer does
// not keep the brush alive.
BrushController* BrushController::existing() {
    return *brushInstance && !(*brushInstance)->isDisposed() ? (*brushInstance).get() : nullptr;
}

// Both limits follow the UI scale: at scale 2 the size runs from 4 to 140.
double BrushController::MAX_SIZE() {
    return 70 * *canvasUiScale;
}

double BrushController::MIN_SIZE() {
    return 2 * *canvasUiScale;
}

BrushController::BrushController() : _brushShape(make<display::Shape>()) {
    _brushShape->setTouchable(false);
}

// Registration needs the id, so the id is made first. update() then gives the shape and the
// pointer their first look.
void BrushController::construct() {
    Object::construct();
    _id = UNIQUE_ID::create("brush_controller");
    RemoteManager::addRemoteObject(ref(this));
    update();
}

void BrushController::setSize(double size) {
    // NaN and infinity are refused and leave the size unchanged; finite values outside the range
    // are clamped, so at scale 1 a size of 100 becomes 70. Nothing is redrawn here: update() has
    // to follow.
    if (!std::isfinite(size) || size == _size)
        return;
    _size = std::clamp(size, MIN_SIZE(), MAX_SIZE());
}

void BrushController::update() {
    if (brushHooks->pointerShape)
        brushHooks->pointerShape(_color, _size);
    // The old circle is cleared first, or each update would add another on top of it.
    _brushShape->clear();
    _brushShape->fillCircle({0, 0}, _size, _color, _alpha);
    _brushShape->setBlendMode(_blendMode == "erase" ? display::BlendMode::Erase : display::BlendMode::Normal);
    if (auto* pointer = ICanvasPointer::instance())
        pointer->setIsRemotePointer(false);
}

void BrushController::setId(const QString& id) {
    // The old entry has to be removed while _id still holds the old id; the brush is then
    // registered again under the new one.
    if (!_id.isEmpty())
        RemoteManager::removeRemoteObject(*this);
    _id = id;
    RemoteManager::addRemoteObject(ref(this));
}

Value BrushController::serialize() {
    return Value::map({{"type", "BrushController"}, {"id", _id}});
}

void BrushController::setRenderCanvas(BaseRenderCanvas* canvas) {
    _renderCanvas = canvas;
    if (_drawController)
        _drawController->setRenderCanvas(canvas);
    // Moving to another canvas on the same stage keeps the existing listener, as onTouch() reads
    // _renderCanvas at each event.
    if (canvas && _isDrawEnabled)
        listen();
    else
        stopListening();
}

void BrushController::setIsDrawEnabled(bool enabled) {
    if (enabled == _isDrawEnabled)
        return;
    _isDrawEnabled = enabled;
    if (enabled) {
        listen();
        return;
    }
    // Switched off mid-stroke (a time limit, a remote start): the stroke ends as a released touch would end it.
    endOpenStroke();
    runtime::mainWindow().setCursorVisible(true);
    if (auto* pointer = ICanvasPointer::instance())
        pointer->hide();
    stopListening();
}

// Ends the stroke in the same two steps as a released touch in onTouch(), so listeners hear of the
// stop either way. Undo and redo call this before they touch the history.
void BrushController::endOpenStroke() {
    if (!hasOpenStroke())
        return;
    _drawController->endDrawing();
    NotificationCenter::dispatchEvent(this, DrawCanvasNotificationType::ON_BRUSH_PAINT_STOP);
}

void BrushController::listen() {
    display::Stage* stage = _renderCanvas ? _renderCanvas->stage() : nullptr;
    // A canvas not yet on a stage falls back to the current one. If there is none either, nothing
    // is attached, and a later setRenderCanvas() tries again.
    if (!stage)
        stage = display::GpuStage::current();
    if (!stage || !_renderCanvas)
        return;
    // Prevents the handler from being attached twice to one stage, which would handle each touch
    // twice.
    if (_listenedStage.get() == stage)
        return;
    stopListening();
    _listenedStage = stage;
    stage->on(display::TouchEvent::TOUCH, this, &BrushController::onTouch);
}

void BrushController::stopListening() {
    if (auto* stage = _listenedStage.get())
        stage->off(display::TouchEvent::TOUCH, this);
    _listenedStage = nullptr;
}

void BrushController::onTouch(display::TouchEvent& event) {
    auto* root = _canvas.get();
    const auto& hooks = *brushHooks;
    // During playback the user's touches are ignored, so they do not mix with the replayed
    // strokes.
    if (root && hooks.isPlaying && hooks.isPlaying(*root))
        return;
    const bool isRecording = root && hooks.isRecording && hooks.isRecording(*root);
    auto* target = _renderCanvas.get();
    if (!target)
        return;
    using Phase = display::TouchPhase;
    const auto* hover = event.touchOn(target, Phase::Hover);
    const auto* moved = event.touchOn(target, Phase::Moved);
    const auto* began = event.touchOn(target, Phase::Began);
    const auto* ended = event.touchOn(target, Phase::Ended);
    // One touch supplies the position, with hover before moved before began. An ended touch is
    // left out because it is dealt with separately below.
    const auto* active = hover ? hover : moved ? moved : began;

    auto* pointer = ICanvasPointer::instance();
    if (pointer)
        pointer->setIsRemotePointer(false);
    if (!_drawController) {
        _drawController = make<DrawController>();
        _drawController->setRenderCanvas(target);
        _drawController->setBrushControllerId(_id);
    }
    // Checked before the active touch: an event that ends one touch on the canvas does not draw
    // with another.
    if (ended) {
        if (_drawController->isDrawing()) {
            _drawController->endDrawing();
            NotificationCenter::dispatchEvent(this, DrawCanvasNotificationType::ON_BRUSH_PAINT_STOP);
        }
        return;
    }
    if (active) {
        runtime::mainWindow().setCursorVisible(false);
        if (pointer)
            pointer->show();
        _position = active->locationIn(target);
        _previousPosition = active->previousLocationIn(target);
        // Pointer moves are reported only outside a recording and only when the position has
        // changed.
        if (!isRecording && _position != _previousPosition) {
            if (hooks.pointerMove)
                hooks.pointerMove(_position);
        }
        // Starting falls through to the drawing step below, so a tap that does not move still asks
        // for one segment.
        if (began) {
            _drawController->startDrawing(_position);
            NotificationCenter::dispatchEvent(this, DrawCanvasNotificationType::ON_BRUSH_PAINT_START, _position);
        }
        if (_drawController->isDrawing()) {
            _drawController->drawFromTo(_previousPosition, _position);
            NotificationCenter::dispatchEvent(this, DrawCanvasNotificationType::ON_BRUSH_PAINT_MOVE, _position);
        }
        return;
    }
    // No touch is on the canvas any more, so the system cursor returns in place of the drawn
    // pointer.
    runtime::mainWindow().setCursorVisible(true);
    if (pointer)
        pointer->hide();
}

Ref<IMemento> BrushController::getMemento(std::optional<QRectF>) {
    return settings();
}

void BrushController::restoreFromMemento(const Ref<IMemento>& memento) {
    // A memento of another kind, or null, leaves the brush untouched.
    const auto given = as<BrushSettings>(memento);
    if (!given)
        return;
    setColor(given->color);
    if (std::isfinite(given->alpha))
        setAlpha(given->alpha);
    if (!given->blendMode.isEmpty())
        setBlendMode(given->blendMode);
    // setSize() does its own check for finite values. update() comes last, so the shape is redrawn
    // once with all the new values.
    setSize(given->size);
    update();
}

void BrushController::onDispose() {
    disposeAndClear(_drawController);
    _brushShape->removeFromParent();
    _brushShape->dispose();
    // The shared slot is emptied only if it still holds this brush, so disposing an old one does
    // not remove its replacement.
    if (brushInstance.isCreated() && (*brushInstance).get() == this)
        *brushInstance = nullptr;
    _canvas = nullptr;
    stopListening();
    _renderCanvas = nullptr;
    RemoteManager::removeRemoteObject(*this);
    Object::onDispose();
}

} // namespace lm::drawcanvas
