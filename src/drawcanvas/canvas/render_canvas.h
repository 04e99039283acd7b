#pragma once

#include "drawcanvas/canvas/base_render_canvas.h"
#include "platform/core/clock.h"

#include <QImage>
#include <QPainterPath>
#include <QPen>

namespace lm::display {
class Image;
class RenderTexture;
class Shape;
} // namespace lm::display

namespace lm::drawcanvas {

/// The older canvas, for recordings of the first stroke form: the finished drawing is a picture in memory, shown
/// through the canvas texture into which it is copied whenever it changes.
///
/// A stroke in progress is a line on a shape that the native stage shows above the canvas; when it ends, its points
/// are smoothed with a natural cubic spline and the curve is painted into the picture. Erasing works on the picture
/// itself and shows it on the native stage while the stroke lasts. Stamped segments (`drawFromTo`) and drawn objects
/// (`draw`) go into the picture as well as into the texture, so that every memento, and every undo, keeps them.
class RenderCanvas : public BaseRenderCanvas {
public:
    explicit RenderCanvas(int size = 2048) : BaseRenderCanvas(size) {}

    void startVectorDrawing(QPointF start) override;
    void drawVectorTo(QPointF to) override;
    /// The stroke in progress on through all these points, x and y in turn, as `drawVectorTo` each one, shown once
    /// at the end.
    void drawVectorThrough(const std::vector<double>& numbers);
    void stopVectorDrawing() override;
    /// A whole stroke from its points: drawn point by point when it has fewer than ten, else only smoothed.
    void drawVectorFromPoints(const std::vector<QPointF>& points);
    void draw(const display::DisplayObject& object, const QTransform& transform = {}) override;
    void drawFromTo(QPointF from, QPointF to, const display::DisplayObject& object) override;
    void clear() override;
    /// Ends a stroke in progress without painting it; the points gathered stay.
    void clearShape();
    void alignViewPort(double scale, double x, double y) override;

    /// Holds back copying the picture into the texture, so that many strokes cost one copy at `unlockBitmap`.
    void lockBitmap();
    void unlockBitmap();

    /// While a dialog covers the native stage: what the stroke layer shows is frozen into the canvas.
    void showFakeShape();
    void hideFakeShape();
    bool showShape() const;
    void setShowShape(bool show);

    QRectF visibleBounds() const { return _visibleBounds; }
    void setVisibleBounds(const QRectF& bounds);

    /// A copy of the picture inside the area (the whole displayed canvas when none is given), at most 2048 square.
    Ref<IMemento> getMemento(std::optional<QRectF> region = {}) override;
    void restoreFromMemento(const Ref<IMemento>& memento) override;
    QImage getSnapshot() const;

    Value serialize() override;

    bool isDrawing() const override { return _isDrawing; }
    bool isErasing() const override { return _isErasing; }
    const std::vector<QPointF>& drawPositions() const { return _drawPositions; }

    // For tests.
    const QImage& bitmapData() const { return _bitmapData; }
    display::RenderTexture& canvasTexture() { return *_renderTexture; }
    display::Image& canvasImage() { return *_image; }
    display::Image& bitmap() { return *_bitmap; }
    display::Shape& shape() { return *_shape; }
    const QPainterPath& livePath() const { return _path; }

protected:
    void construct() override;
    void onDispose() override;

private:
    void setLineStyle(double thickness, std::uint32_t color, double alpha);
    void lineTo(QPointF point);
    void redrawShape();
    void paintShapeIntoBitmap();
    void upload();
    void showBitmapFor(bool erasing);
    void disposeFakeShape();

    Ref<display::RenderTexture> _renderTexture;
    Ref<display::Image> _image;
    QImage _bitmapData;
    /// Mirrors the picture on the native stage while erasing.
    Ref<display::RenderTexture> _bitmapTexture;
    Ref<display::Image> _bitmap;
    Ref<display::Sprite> _shapeContainer;
    Ref<display::Shape> _shape;
    QPainterPath _path;
    QPen _pen;
    std::vector<QPointF> _drawPositions;
    QString _blendMode;
    bool _isDrawing = false;
    bool _isErasing = false;
    bool _isBitmapdataLocked = false;
    bool _shapeWasVisible = true;
    QRectF _visibleBounds;
    Ref<display::RenderTexture> _tmpFakeShapeTexture;
    Ref<display::Image> _tmpFakeShapeImage;
    Timer _hideCanvasImage, _hideBitmap;
};

} // namespace lm::drawcanvas
