#pragma once

#include "drawcanvas/canvas/base_render_canvas.h"
#include "drawcanvas/canvas/draw/path_shape.h"
#include "drawcanvas/canvas/draw/render_state.h"
#include "drawcanvas/canvas/draw/stroke_picture.h"

namespace lm::display {
class Image;
class RenderTexture;
} // namespace lm::display

namespace lm::drawcanvas {

class CanvasMemento;

/// The canvas in use: every stroke is a triangle mesh drawn into textures, and the geometry of every finished stroke
/// is kept as render states, from which the whole drawing is drawn again after undo, redo, a restore or a new GPU
/// context.
///
/// A stroke in progress lives in the stroke texture, which holds the whole stroke drawn opaque and is shown with the
/// brush's opacity, so that a translucent stroke that crosses itself is no darker at the crossing. It is painted at
/// most once a frame, and only when it grew, with only what its mesh changed since the last paint; at its end it is
/// composited into the canvas texture once.
class VectorRenderCanvas : public BaseRenderCanvas {
public:
    explicit VectorRenderCanvas(int size = 2048) : BaseRenderCanvas(size) {}

    void startVectorDrawing(QPointF start) override;
    void drawVectorTo(QPointF to) override;
    void stopVectorDrawing() override;
    /// Shows a stroke in progress rebuilt from x0, y0, x1, y1 …; stores nothing.
    void drawVectorFromNumbers(const std::vector<double>& path);
    /// Draws exactly these states, without taking them as its own.
    void drawFromRenderStates(const RenderStateList& states);
    void draw(const display::DisplayObject& object, const QTransform& transform = {}) override;
    void drawFromTo(QPointF from, QPointF to, const display::DisplayObject& object) override;
    void clear() override;
    void alignViewPort(double scale, double x, double y) override;

    Ref<CanvasMemento> getFullMemento() const;
    Ref<IMemento> getMemento(std::optional<QRectF> region = {}) override;
    void restoreFromMemento(const Ref<IMemento>& memento) override;
    QImage getBitmapData(bool renderVisibleArea = true, std::optional<QRectF> rectangle = {}) override;
    /// The whole stage drawn into a picture.
    QImage getSnapshot() const;

    Value serialize() override;

    bool isDrawing() const override { return _isDrawing; }
    bool isErasing() const override { return _isErasing; }
    const RenderStateList& renderStates() const { return _renderStates; }

    /// Copies the states, merging neighbours that can be merged: the copy shares nothing that can change.
    static RenderStateList copyRenderStates(const RenderStateList& states);

    // For tests and measurements.
    display::RenderTexture& canvasTexture() { return *_renderTexture; }
    display::RenderTexture& strokeTexture() { return *_tmpRenderTexture; }
    display::Image& strokeImage() { return *_tmpImage; }
    PathShape& drawingShape() { return *_drawingShape; }
    const StrokePicture& strokePicture() const { return _strokePicture; }

protected:
    void construct() override;
    void onDispose() override;

private:
    void prepareForDrawing();
    void onPainting(bool force = false);
    void mergeVerticesAndIndices(const std::vector<double>& vertices, const std::vector<std::uint32_t>& indices);
    void drawFromRenderState(const RenderState& state);
    void drawFromStoredRenderStates();
    void drawStates(const RenderStateList& states);
    void onContextCreated();

    Ref<display::RenderTexture> _renderTexture;
    Ref<display::RenderTexture> _tmpRenderTexture;
    Ref<display::Image> _canvasImage;
    Ref<display::Image> _tmpImage;
    Ref<PathShape> _drawingShape;
    /// What of the stroke in progress the stroke texture, or the canvas texture for an eraser, already shows.
    StrokePicture _strokePicture;
    RenderStateList _renderStates;
    std::optional<std::uint32_t> _lastStateId;
    bool _hasMoved = false;
    bool _isDrawing = false;
    bool _isErasing = false;
    bool _isPainting = false;
    Weak<ICanvasBrush> _brush;
    Timer _redraw;
};

} // namespace lm::drawcanvas
