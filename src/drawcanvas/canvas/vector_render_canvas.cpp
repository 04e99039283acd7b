/*
 * Turns pointer input into triangle meshes and paints them into an offscreen canvas texture. While
 * a stroke runs, drawVectorTo grows the mesh and raises a flag, and the ENTER_FRAME listener
 * onPainting brings the texture up to date. stopVectorDrawing composites the result and passes the
 * mesh to mergeVerticesAndIndices, which extends the state list. Undo, restore and context
 * recovery clear the canvas texture and replay that list through drawFromRenderState. Live strokes
 * and replay share one shape, one stroke texture and one stroke image, so a replay overwrites a
 * stroke in progress and each path must leave these objects reset for the next.
 */
#include "drawcanvas/canvas/vector_render_canvas.h"

#include "drawcanvas/mementos/mementos.h"
#include "platform/core/frames.h"
#include "platform/display/image.h"
#include "platform/display/native_stage.h"
#include "platform/display/stage.h"
#include "platform/display/texture/render_texture.h"
#include "platform/runtime/window/window.h"

namespace lm::drawcanvas {
namespace {

constexpr int TextureAntialiasing = 0;
// Used for the stamps of drawFromTo; every direct drawObject call here passes TextureAntialiasing
// instead.
constexpr int StampAntialiasing = 8;

display::BlendMode blendModeOf(const QString& name) {
    // Any name other than "erase", an empty one included, gives normal blending.
    return name == "erase" ? display::BlendMode::Erase : display::BlendMode::Normal;
}

} // namespace

void VectorRenderCanvas::construct() {
    BaseRenderCanvas::construct();
    _renderTexture = make<display::RenderTexture>(_canvasSize, _canvasSize, true, 1);
    _canvasImage = addChild(make<display::Image>(_renderTexture));
    _tmpRenderTexture = make<display::RenderTexture>(_canvasSize, _canvasSize, true, 1);
    _tmpImage = addChild(make<display::Image>(_tmpRenderTexture));
    _tmpImage->setVisible(false);
    _drawingShape = make<PathShape>();
    _drawFromToStrategy = make<DrawFromToStrategy>();
    _drawToBitmapDataStrategy = make<DrawToBMDStrategy>();
    runtime::mainWindow().on(runtime::Window::CONTEXT_CREATED, this, &VectorRenderCanvas::onContextCreated);
}

void VectorRenderCanvas::onContextCreated() {
    // A new context leaves the textures without their pixels, so they are rebuilt from the stored
    // meshes. The timer is kept in _redraw because its callback captures this and onDispose must
    // be able to cancel it.
    _redraw = after(10ms, [this] { drawFromStoredRenderStates(); });
}

void VectorRenderCanvas::prepareForDrawing() {
    const auto brush = currentBrush();
    _brush = brush;
    _isErasing = brush->blendMode() == "erase";
    _isDrawing = !_isErasing;
    _drawingShape->setColor(_isErasing ? 0xFF0000 : brush->color());
    _drawingShape->setRadius(brush->size());
    _drawingShape->setBlendMode(_isErasing ? display::BlendMode::Erase : display::BlendMode::Normal);
    // An eraser works directly on the canvas texture, so the stroke image stays hidden and its
    // alpha is neutral. For a brush the mesh is drawn opaque and this image alone carries the
    // opacity.
    _tmpImage->setAlpha(_isErasing ? 1 : brush->alpha());
    _tmpImage->setVisible(!_isErasing);
    _tmpImage->setBlendMode(display::BlendMode::Normal);
}

void VectorRenderCanvas::startVectorDrawing(QPointF start) {
    _drawingShape->clear();
    prepareForDrawing();
    _drawingShape->startDrawing(start.x(), start.y());
    _tmpRenderTexture->clear();
    // The picture remembers what the texture already shows, so the two must be emptied together;
    // otherwise the next update would skip parts that are no longer there.
    _strokePicture.reset();
    if (!_isErasing)
        _strokePicture.update(*_tmpRenderTexture, *_drawingShape, display::BlendMode::Normal);
    // The exchange registers the listener once, even if a second start arrives before a stop.
    if (!std::exchange(_isPainting, true))
        frames().on(Frames::ENTER_FRAME, this, [this] { onPainting(); });
}

void VectorRenderCanvas::drawVectorTo(QPointF to) {
    BaseRenderCanvas::drawVectorTo(to);
    _tmpImage->setVisible(!_isErasing);
    _drawingShape->moveTo(to.x(), to.y());
    // Nothing is painted here: five moves between two frames set the flag five times and cost one
    // update in onPainting.
    _hasMoved = true;
}

void VectorRenderCanvas::onPainting(bool force) {
    if (!_hasMoved && !force)
        return;
    // An eraser's every pass stays erased; the stroke's own picture shows its mesh as it is now.
    if (_isErasing)
        _strokePicture.update(*_renderTexture, *_drawingShape, display::BlendMode::Erase, true);
    else
        _strokePicture.update(*_tmpRenderTexture, *_drawingShape, display::BlendMode::Normal);
    _hasMoved = false;
}

void VectorRenderCanvas::stopVectorDrawing() {
    // Without a stroke under way there is nothing to store, so a second stop has no effect.
    if (!_isDrawing && !_isErasing)
        return;
    // Forced, to take in moves made since the last frame. It is also the first paint of an eraser
    // that never moved, because startVectorDrawing paints brushes only.
    onPainting(true);
    const auto brush = currentBrush();
    _tmpImage->setBlendMode(blendModeOf(brush->blendMode()));
    if (!_isErasing)
        _renderTexture->drawObject(*_tmpImage, {}, 1, TextureAntialiasing);
    _tmpImage->setBlendMode(display::BlendMode::Normal);
    // Must come before the shape is cleared, since the mesh is read from it, and before _isErasing
    // is reset, since the stored alpha depends on it.
    mergeVerticesAndIndices(_drawingShape->getVertices(), _drawingShape->getIndices());
    _drawingShape->setBlendMode(display::BlendMode::Normal);
    _drawingShape->clear();
    _strokePicture.reset();
    _tmpImage->setVisible(false);
    if (std::exchange(_isPainting, false))
        frames().off(Frames::ENTER_FRAME, this);
    _isDrawing = _isErasing = false;
}

void VectorRenderCanvas::mergeVerticesAndIndices(const std::vector<double>& vertices,
                                                 const std::vector<std::uint32_t>& indices) {
    const auto brush = currentBrush();
    // An eraser is stored with 1, an opaque brush with 0.999 and a brush of 0.5 with 0.5. Replay
    // uses the stored value, so an opaque stroke is composited at 0.999 then.
    const double alpha = _isErasing ? 1 : brush->alpha() == 1 ? 0.999 : brush->alpha();
    const QString mode = brush->blendMode() == "erase" ? "erase" : "normal";
    if (!_renderStates.empty() && _renderStates.back().isMergeable(mode, alpha)) {
        // The extended state is a copy that replaces the last one. Mementos share the states of
        // this list, so adding to the state in place would alter snapshots already taken.
        RenderState last = _renderStates.back();
        last.add(vertices, indices);
        _renderStates.replaceBack(std::move(last));
        return;
    }
    RenderState state;
    // The first state gets 0, the next 1 and so on. A stroke merged above takes no id of its own,
    // and clear() starts again at 0.
    state.id = _lastStateId ? *_lastStateId + 1 : 0;
    _lastStateId = state.id;
    state.alpha = alpha;
    state.blendMode = mode;
    state.add(vertices, indices);
    _renderStates.push_back(std::move(state));
}

void VectorRenderCanvas::drawFromRenderState(const RenderState& state) {
    // One piece at a time: within an opaque state that is the same as the union of its meshes.
    const bool erase = state.blendMode == "erase";
    _drawingShape->setBlendMode(erase ? display::BlendMode::Erase : display::BlendMode::Normal);
    if (erase) {
        state.forEachPiece(
            [&](const std::vector<double>& vertices, const std::vector<std::uint32_t>& indices, std::size_t) {
                _drawingShape->setVertices(vertices);
                _drawingShape->setIndices(indices);
                _drawingShape->updateGeometry();
                _renderTexture->drawObject(*_drawingShape, {}, 1, TextureAntialiasing);
            });
    } else {
        _drawingShape->setVertices(state.vertices());
        _drawingShape->setIndices(state.indices());
        _drawingShape->updateGeometry();
        // The same two steps as a live stroke: the whole mesh goes opaque into the emptied stroke
        // texture, which is then composited once with the alpha of the state.
        _tmpRenderTexture->clear();
        _tmpRenderTexture->drawObject(*_drawingShape, {}, 1, TextureAntialiasing);
        _tmpImage->setVisible(true);
        _tmpImage->setAlpha(state.alpha);
        _tmpImage->setBlendMode(blendModeOf(state.blendMode));
        _renderTexture->drawObject(*_tmpImage, {}, 1, TextureAntialiasing);
        _tmpRenderTexture->clear();
    }
    // The shape and image are shared with live strokes and with the next state, so both go back to
    // normal blending, and the image is hidden again.
    _tmpImage->setBlendMode(display::BlendMode::Normal);
    _tmpImage->setVisible(false);
    _drawingShape->setBlendMode(display::BlendMode::Normal);
    _drawingShape->clear();
}

void VectorRenderCanvas::drawStates(const RenderStateList& states) {
    _renderTexture->clear();
    // List order matters: an erase state removes what the states before it have drawn, not what
    // follows.
    states.forEach([this](const RenderState& state) { drawFromRenderState(state); });
    // The stroke texture was drawn over and cleared.
    _strokePicture.reset();
}

void VectorRenderCanvas::drawFromStoredRenderStates() {
    drawStates(_renderStates);
    if (!_renderStates.empty()) {
        _drawingShape->setBlendMode(display::BlendMode::Normal);
        _drawingShape->clear();
        // The replay left the image with the alpha of the last normal state. The settings come
        // back from the brush of the latest stroke, or from the current brush if that one is gone,
        // as _brush is a weak reference.
        const auto brush = _brush.lock() ? _brush.lock() : currentBrush();
        _brush = brush;
        _tmpImage->setBlendMode(blendModeOf(brush->blendMode()));
        _tmpImage->setAlpha(brush->alpha());
        _tmpImage->setVisible(false);
    }
}

void VectorRenderCanvas::drawFromRenderStates(const RenderStateList& states) {
    drawStates(states);
}

void VectorRenderCanvas::draw(const display::DisplayObject& object, const QTransform& transform) {
    BaseRenderCanvas::draw(object, transform);
    // Goes straight into the canvas texture and adds no render state, so a later redraw from the
    // states does not bring it back.
    _renderTexture->drawObject(object, transform, 1, TextureAntialiasing);
}

void VectorRenderCanvas::drawFromTo(QPointF from, QPointF to, const display::DisplayObject& object) {
    BaseRenderCanvas::drawFromTo(from, to, object);
    if (_drawFromToStrategy)
        _drawFromToStrategy->drawFromTo(*_renderTexture, from, to, object, StampAntialiasing);
}

void VectorRenderCanvas::drawVectorFromNumbers(const std::vector<double>& path) {
    prepareForDrawing();
    _drawingShape->setPathAndUpdate(path);
    _tmpRenderTexture->clear();
    // The path replaces the whole mesh rather than extending it, so the texture and its picture
    // start from empty again.
    _strokePicture.reset();
    if (!_isErasing)
        _strokePicture.update(*_tmpRenderTexture, *_drawingShape, display::BlendMode::Normal);
    _tmpImage->setBlendMode(blendModeOf(currentBrush()->blendMode()));
    if (!std::exchange(_isPainting, true))
        frames().on(Frames::ENTER_FRAME, this, [this] { onPainting(); });
}

void VectorRenderCanvas::clear() {
    BaseRenderCanvas::clear();
    _renderTexture->clear();
    _renderStates = {};
    _lastStateId.reset();
    _tmpImage->setVisible(false);
}

void VectorRenderCanvas::alignViewPort(double scale, double x, double y) {
    setScale(scale);
    setPosition(x, y);
}

RenderStateList VectorRenderCanvas::copyRenderStates(const RenderStateList& states) {
    RenderStateList copy;
    states.forEach([&](const RenderState& state) {
        if (!copy.empty()) {
            // Merging is tried on a copy of the last state, which is put back only on success;
            // otherwise the state is appended as a clone. If A and B merge and C does not, the
            // result is A+B, C.
            RenderState last = copy.back();
            if (last.merge(state)) {
                copy.replaceBack(std::move(last));
                return;
            }
        }
        copy.push_back(state.clone());
    });
    return copy;
}

Ref<CanvasMemento> VectorRenderCanvas::getFullMemento() const {
    auto memento = make<CanvasMemento>();
    memento->bounds = QRectF(0, 0, width(), height());
    // The canvas's own list never holds two neighbours that merge, and its states are immutable: sharing is copying.
    memento->renderStates = _renderStates;
    return memento;
}

// The region is ignored; the memento covers the whole canvas.
Ref<IMemento> VectorRenderCanvas::getMemento(std::optional<QRectF>) {
    return getFullMemento();
}

void VectorRenderCanvas::restoreFromMemento(const Ref<IMemento>& memento) {
    const auto canvasMemento = as<CanvasMemento>(memento);
    if (!canvasMemento)
        return;
    // A canvas memento without states empties the drawing, while a memento of another type has
    // already been turned away above.
    _renderStates = canvasMemento->renderStates ? copyRenderStates(*canvasMemento->renderStates) : RenderStateList();
    if (!_renderStates.empty())
        _lastStateId = _renderStates.back().id;
    drawFromStoredRenderStates();
}

QImage VectorRenderCanvas::getBitmapData(bool renderVisibleArea, std::optional<QRectF> rectangle) {
    // An explicit rectangle wins over renderVisibleArea; without either, the bounds of the canvas
    // image are taken. An area without width or height gives a null image.
    QRectF area;
    if (rectangle)
        area = *rectangle;
    else if (renderVisibleArea)
        area = QRectF(0, 0, display::nativeStage().stageWidth(), display::nativeStage().stageHeight());
    else
        area = _canvasImage->bounds();
    if (!_drawToBitmapDataStrategy || area.width() <= 0 || area.height() <= 0)
        return {};
    return _drawToBitmapDataStrategy->drawToBitmapData(area, *_canvasImage);
}

QImage VectorRenderCanvas::getSnapshot() const {
    if (const auto* root = stage())
        return root->toImage();
    return {};
}

Value VectorRenderCanvas::serialize() {
    return Value::map({{"type", "VectorRenderCanvas"}, {"id", _id}});
}

void VectorRenderCanvas::onDispose() {
    // The frame listener and the timer go first, because both callbacks use _drawingShape, which
    // is disposed below.
    if (std::exchange(_isPainting, false))
        frames().off(Frames::ENTER_FRAME, this);
    runtime::mainWindow().offAll(this);
    _redraw.cancel();
    disposeAndClear(_drawingShape);
    _renderStates = {};
    _brush = nullptr;
    BaseRenderCanvas::onDispose();
}

} // namespace lm::drawcanvas
