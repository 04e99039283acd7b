/*
 * Holds what the render canvases share: which one is current, the id it is registered under, the
 * empty flag and the drawing strategies. The drawing calls paint nothing here and at most set
 * `_isEmpty`, so a canvas that overrides them has to call these or keep the flag itself.
 */
#include "drawcanvas/canvas/base_render_canvas.h"

#include "drawcanvas/remote/remote_manager.h"
#include "foundation/designpatterns/unique_id.h"
#include "platform/core/global.h"

namespace lm::drawcanvas {
namespace {

// Weak, so being current does not keep a canvas alive.
Global<Weak<BaseRenderCanvas>> current;

} // namespace

BaseRenderCanvas* BaseRenderCanvas::instance() {
    return (*current).get();
}

BaseRenderCanvas::BaseRenderCanvas(int size) : _canvasSize(size) {}

void BaseRenderCanvas::construct() {
    Sprite::construct();
    *current = Weak<BaseRenderCanvas>(this);
    setId(UNIQUE_ID::create("render_canvas"));
}

void BaseRenderCanvas::setId(const QString& id) {
    // `remoteId()` returns `_id`, so the old entry is removed before the id changes.
    if (!_id.isEmpty())
        RemoteManager::removeRemoteObject(*this);
    _id = id;
    RemoteManager::addRemoteObject(ref(this));
}

void BaseRenderCanvas::alignViewPort(double, double, double) {}

QImage BaseRenderCanvas::getBitmapData(bool, std::optional<QRectF>) {
    return {};
}

Ref<IMemento> BaseRenderCanvas::getMemento(std::optional<QRectF>) {
    return nullptr;
}

void BaseRenderCanvas::restoreFromMemento(const Ref<IMemento>&) {}

void BaseRenderCanvas::clear() {
    _isEmpty = true;
}

void BaseRenderCanvas::startVectorDrawing(QPointF) {}

void BaseRenderCanvas::drawVectorTo(QPointF) {
    _isEmpty = false;
}

void BaseRenderCanvas::stopVectorDrawing() {}

void BaseRenderCanvas::draw(const display::DisplayObject&, const QTransform&) {
    _isEmpty = false;
}

void BaseRenderCanvas::drawFromTo(QPointF, QPointF, const display::DisplayObject&) {
    _isEmpty = false;
}

void BaseRenderCanvas::setDrawToBitmapDataStrategy(Ref<IDrawToBitmapDataStrategy> strategy) {
    // Without this check, setting the same strategy again would dispose it and then keep it.
    if (strategy == _drawToBitmapDataStrategy)
        return;
    disposeAndClear(_drawToBitmapDataStrategy);
    _drawToBitmapDataStrategy = std::move(strategy);
}

void BaseRenderCanvas::onDispose() {
    // A canvas made later may be the current one by now and must stay so.
    if ((*current).get() == this)
        *current = nullptr;
    RemoteManager::removeRemoteObject(*this);
    disposeAndClear(_drawToBitmapDataStrategy);
    disposeAndClear(_drawFromToStrategy);
    Sprite::onDispose();
}

} // namespace lm::drawcanvas
