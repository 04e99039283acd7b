/*
 * Keeps the finished drawing as a picture in memory and copies it into the texture on show. A
 * stroke gathers its points in a list while a raw path is shown live; when it stops, a spline
 * through the list replaces that path and is painted into the picture. While erasing, a second
 * texture mirrors the picture, and short timers switch between the two views. Mementos read and
 * write the picture alone, so whatever an undo should keep has to reach it and not just the
 * texture.
 */
#include "drawcanvas/canvas/render_canvas.h"

#include "drawcanvas/mementos/mementos.h"
#include "platform/display/image.h"
#include "platform/display/native_stage.h"
#include "platform/display/pixels.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "platform/display/texture/render_texture.h"

#include <QPainter>

namespace lm::drawcanvas {
namespace {

constexpr int StampAntialiasing = 8;
constexpr int LargestMemento = 2048;

/// Copies a whole picture into a texture of its size, replacing what the texture held.
void copyInto(display::RenderTexture& texture, const QImage& image) {
    texture.drawWith(
        [&](QPainter& painter) {
            // Source mode writes transparent pixels too; blending over the old content would leave
            // erased parts visible in the texture.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPointF(), image);
        },
        0);
}

} // namespace

void RenderCanvas::construct() {
    BaseRenderCanvas::construct();
    _renderTexture = make<display::RenderTexture>(_canvasSize, _canvasSize, true, 1);
    _image = addChild(make<display::Image>(_renderTexture));
    _bitmapData = display::blankImage(QSizeF(_canvasSize, _canvasSize));
    _bitmapTexture = make<display::RenderTexture>(_canvasSize, _canvasSize, true, 1);
    _bitmap = make<display::Image>(_bitmapTexture);
    _bitmap->setVisible(false);
    _shapeContainer = make<display::Sprite>();
    _shape = _shapeContainer->addChild(make<display::Shape>());
    _shapeContainer->addChild(_bitmap);
    display::nativeStage().addChild(_shapeContainer);
    // Comes after the container is made, because it positions and clips it.
    setVisibleBounds(QRectF(0, 0, display::nativeStage().stageWidth(), display::nativeStage().stageHeight()));
    _drawFromToStrategy = make<DrawFromToStrategy>();
    _drawToBitmapDataStrategy = make<DrawToBMDStrategy>();
}

void RenderCanvas::setLineStyle(double thickness, std::uint32_t color, double alpha) {
    _pen = QPen(display::toColor(color, alpha), std::max(0.0, thickness), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void RenderCanvas::lineTo(QPointF point) {
    // Recorded even for an invisible line, since the final spline is computed from this list and
    // not from the path.
    _drawPositions.push_back(point);
    // An invisible line only moves the pen.
    if (_pen.color().alpha() == 0)
        _path.moveTo(point);
    else
        _path.lineTo(point);
}

void RenderCanvas::redrawShape() {
    _shape->clear();
    if (!_path.isEmpty())
        _shape->stroke(_path, _pen);
}

void RenderCanvas::paintShapeIntoBitmap() {
    if (_path.isEmpty())
        return;
    QPainter painter(&_bitmapData);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // DestinationOut lowers the picture's alpha by the alpha of the stroke. The stroke's colour
    // has no effect, so an opaque pen of any colour erases.
    if (_blendMode == "erase")
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.strokePath(_path, _pen);
}

void RenderCanvas::startVectorDrawing(QPointF start) {
    _drawPositions.clear();
    const auto brush = currentBrush();
    _blendMode = brush->blendMode();
    _isErasing = _blendMode == "erase";
    _isDrawing = !_isErasing;
    if (_isErasing) {
        // The mirror is shown at once and the canvas image goes 10 ms later, so the two overlap.
        showBitmapFor(true);
        _hideCanvasImage = after(10ms, [this] {
            _shape->setVisible(false);
            _image->setVisible(false);
        });
    }
    const std::uint32_t color = _isErasing ? 0xFFFFFF : brush->color();
    const double alpha = _isErasing ? 1 : brush->alpha();
    const double size = brush->size();
    _path = QPainterPath();
    setLineStyle(size * 2 - 2, color, 0);
    _path.moveTo(start);
    // The pen is transparent here, so this only moves the path one pixel to the right; the visible
    // line back to the start then makes a short segment. For a start of (10, 10) the list holds
    // (11, 10) and (10, 10), so a tap without movement already has the two points the spline
    // needs.
    lineTo(start + QPointF(1, 0));
    setLineStyle(size * 2, color, alpha);
    lineTo(start);
    if (_isErasing)
        lineTo(start);
    redrawShape();
}

void RenderCanvas::drawVectorTo(QPointF to) {
    BaseRenderCanvas::drawVectorTo(to);
    lineTo(to);
    redrawShape();
    if (_isErasing) {
        paintShapeIntoBitmap();
        copyInto(*_bitmapTexture, _bitmapData);
    }
}

void RenderCanvas::drawVectorThrough(const std::vector<double>& numbers) {
    if (numbers.size() < 2)
        return;
    // Start of the last complete pair; a trailing odd number is ignored. With 7 numbers this is 7
    // / 2 * 2 - 2 = 4, so the last point is made of numbers 4 and 5.
    const std::size_t last = numbers.size() / 2 * 2 - 2;
    BaseRenderCanvas::drawVectorTo({numbers[last], numbers[last + 1]});
    for (std::size_t i = 0; i <= last; i += 2)
        lineTo({numbers[i], numbers[i + 1]});
    redrawShape();
    if (_isErasing) {
        paintShapeIntoBitmap();
        copyInto(*_bitmapTexture, _bitmapData);
    }
}

void RenderCanvas::stopVectorDrawing() {
    // After clearShape both flags are off, so a stroke it ended is not painted here.
    if (!_isDrawing && !_isErasing)
        return;
    _path = QPainterPath();
    NaturalCubic spline;
    if (const auto curve = spline.compute(&_drawPositions, false)) {
        _path.moveTo((*curve)[0], (*curve)[1]);
        for (std::size_t i = 2; i + 1 < curve->size(); i += 2)
            _path.lineTo((*curve)[i], (*curve)[i + 1]);
    }
    paintShapeIntoBitmap();
    // Emptied only after the painting above, which reads it; the redraw then wipes the live line.
    _path = QPainterPath();
    redrawShape();
    // Cancelled before the views are shown again: after an erasing stroke shorter than 10 ms the
    // timer would otherwise still fire and hide them.
    _hideCanvasImage.cancel();
    _shape->setVisible(true);
    _image->setVisible(true);
    if (!_isBitmapdataLocked)
        upload();
    _isDrawing = _isErasing = false;
}

void RenderCanvas::drawVectorFromPoints(const std::vector<QPointF>& points) {
    if (points.empty())
        return;
    if (points.size() < 10) {
        startVectorDrawing(points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            drawVectorTo(points[i]);
    } else {
        startVectorDrawing(points.front());
        // Replaces the points startVectorDrawing recorded, so the spline runs through exactly the
        // given ones.
        _drawPositions = points;
    }
    stopVectorDrawing();
}

void RenderCanvas::showBitmapFor(bool erasing) {
    // A hide still pending from the last upload would take the mirror away during a new erasing
    // stroke.
    _hideBitmap.cancel();
    if (erasing)
        copyInto(*_bitmapTexture, _bitmapData);
    _bitmap->setVisible(erasing);
}

void RenderCanvas::upload() {
    copyInto(*_renderTexture, _bitmapData);
    _hideBitmap = after(100ms, [this] { _bitmap->setVisible(false); });
}

void RenderCanvas::lockBitmap() {
    _isBitmapdataLocked = true;
}

void RenderCanvas::unlockBitmap() {
    // Strokes made under the lock are already in the picture, so a single copy brings the texture
    // up to date.
    _isBitmapdataLocked = false;
    upload();
}

void RenderCanvas::draw(const display::DisplayObject& object, const QTransform& transform) {
    BaseRenderCanvas::draw(object, transform);
    _renderTexture->drawObject(object, transform, 1, StampAntialiasing);
    QPainter painter(&_bitmapData);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setTransform(transform);
    object.render(painter);
}

void RenderCanvas::drawFromTo(QPointF from, QPointF to, const display::DisplayObject& object) {
    BaseRenderCanvas::drawFromTo(from, to, object);
    if (!_drawFromToStrategy)
        return;
    _drawFromToStrategy->drawFromTo(*_renderTexture, from, to, object, StampAntialiasing);
    // The same stamps into the picture, which mementos copy: otherwise undoing one stroke would lose the others.
    QPainter painter(&_bitmapData);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const QPoint position : DrawFromToStrategy::stampPositions(from, to)) {
        // Replaces the previous stamp's transform instead of adding to it, as the positions are
        // absolute.
        painter.setWorldTransform(QTransform::fromTranslate(position.x(), position.y()));
        object.render(painter);
    }
}

void RenderCanvas::clearShape() {
    _isDrawing = _isErasing = false;
    _path = QPainterPath();
    _shape->clear();
}

void RenderCanvas::clear() {
    BaseRenderCanvas::clear();
    _bitmapData.fill(Qt::transparent);
    _renderTexture->clear();
    clearShape();
}

void RenderCanvas::setVisibleBounds(const QRectF& bounds) {
    _visibleBounds = bounds;
    _shapeContainer->setPosition(bounds.x(), bounds.y());
    // The clip starts at zero because the container itself has moved: bounds at (100, 50) of 800
    // by 600 place it at (100, 50) and clip it to (0, 0, 800, 600).
    _shapeContainer->setClipRect(QRectF(QPointF(), bounds.size()));
}

void RenderCanvas::alignViewPort(double scale, double x, double y) {
    _image->setScale(scale);
    // The shape is not a child of this canvas, so it needs the scale and position separately to
    // stay in line with the image.
    _shape->setScale(scale);
    if (_tmpFakeShapeImage)
        _tmpFakeShapeImage->setScale(scale);
    setPosition(x, y);
    _shape->setPosition(x, y);
}

bool RenderCanvas::showShape() const {
    return _shape->visible();
}

void RenderCanvas::setShowShape(bool show) {
    _shape->setVisible(show);
}

void RenderCanvas::showFakeShape() {
    if (!_tmpFakeShapeImage) {
        const QRectF area = _visibleBounds;
        _tmpFakeShapeTexture =
            make<display::RenderTexture>(std::max(1.0, area.width()), std::max(1.0, area.height()), true, 1);
        _tmpFakeShapeImage = make<display::Image>(_tmpFakeShapeTexture);
        // The frozen image is a child of the canvas, so the canvas position is taken off: an area
        // at x = 100 on a canvas at x = 30 puts it at 70. The stroke layer is drawn into it before
        // the shape is hidden, or the stroke would be lacking.
        _tmpFakeShapeImage->setPosition(area.x() - x(), area.y() - y());
        addChild(_tmpFakeShapeImage);
        _tmpFakeShapeTexture->drawObject(*_shapeContainer, QTransform::fromTranslate(-area.x(), -area.y()), 1, 0);
    }
    _shapeWasVisible = _shape->visible();
    _shape->setVisible(false);
}

void RenderCanvas::disposeFakeShape() {
    if (_tmpFakeShapeImage) {
        _tmpFakeShapeImage->removeFromParent();
        disposeAndClear(_tmpFakeShapeImage);
    }
    disposeAndClear(_tmpFakeShapeTexture);
}

void RenderCanvas::hideFakeShape() {
    disposeFakeShape();
    _shape->setVisible(_shapeWasVisible);
}

Ref<IMemento> RenderCanvas::getMemento(std::optional<QRectF> region) {
    QRectF area = region ? *region : QRectF(0, 0, width(), height());
    // The size is limited but not the corner: 3000 by 500 becomes 2048 by 500 from the same
    // corner. A negative size becomes zero, and an area less than one pixel wide or high gives a
    // memento without a picture.
    area.setWidth(std::clamp(area.width(), 0.0, double(LargestMemento)));
    area.setHeight(std::clamp(area.height(), 0.0, double(LargestMemento)));
    auto memento = make<CanvasMemento>();
    memento->bounds = area;
    if (area.width() >= 1 && area.height() >= 1) {
        // Drawn rather than copied by hand: whatever lies outside the picture stays transparent.
        memento->bitmapData = display::blankImage(area.size());
        QPainter painter(&memento->bitmapData);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(-area.x(), -area.y()), _bitmapData);
    }
    _image->setVisible(true);
    return memento;
}

void RenderCanvas::restoreFromMemento(const Ref<IMemento>& memento) {
    const auto canvasMemento = as<CanvasMemento>(memento);
    if (!canvasMemento)
        return;
    {
        // The inner block ends this painter before upload reads the picture. Clearing first means
        // that a memento without a picture leaves its area blank.
        QPainter painter(&_bitmapData);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(canvasMemento->bounds, Qt::transparent);
        if (!canvasMemento->bitmapData.isNull())
            painter.drawImage(canvasMemento->bounds.topLeft(), canvasMemento->bitmapData);
    }
    // Copies even while the bitmap is locked.
    upload();
}

QImage RenderCanvas::getSnapshot() const {
    // Renders the whole stage, not just this canvas; off the stage the result is a null image.
    if (const auto* root = stage())
        return root->toImage();
    return {};
}

Value RenderCanvas::serialize() {
    return Value::map({{"type", "RenderCanvas"}, {"id", _id}});
}

void RenderCanvas::onDispose() {
    // The timer callbacks use this object and its display objects, so they are stopped before
    // those go.
    _hideCanvasImage.cancel();
    _hideBitmap.cancel();
    disposeFakeShape();
    if (_shapeContainer) {
        _shapeContainer->removeFromParent();
        _shapeContainer->dispose();
        _shapeContainer = nullptr;
    }
    _shape = nullptr;
    _bitmap = nullptr;
    disposeAndClear(_bitmapTexture);
    _bitmapData = {};
    BaseRenderCanvas::onDispose();
}

} // namespace lm::drawcanvas
