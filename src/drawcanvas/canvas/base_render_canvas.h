#pragma once

#include "drawcanvas/canvas/strategies/strategies.h"
#include "drawcanvas/remote/remote_object.h"
#include "foundation/designpatterns/memento.h"
#include "platform/core/global.h"
#include "platform/display/sprite.h"

namespace lm::drawcanvas {

/// The brush as the render canvases read it when a stroke starts or their drawing is put back: its look only.
class ICanvasBrush {
public:
    virtual ~ICanvasBrush() = default;
    virtual std::uint32_t color() const = 0;
    virtual double alpha() const = 0;
    virtual double size() const = 0;
    /// "normal" or "erase".
    virtual const QString& blendMode() const = 0;
};

/// The surface that strokes end up in, in canvas units (its own space before the viewport fit). The vector canvas is
/// the one in use; the bitmap canvas serves the oldest recordings.
///
/// The canvas made last is `instance()`, through which the stroke players reach it. A canvas enters the live-object
/// registry whenever its id is written and leaves it when disposed.
class BaseRenderCanvas : public display::Sprite, public IRemoteObject, public IOriginator {
public:
    static BaseRenderCanvas* instance();
    /// Finds the brush that the canvases paint with, making one when none exists. The brush, which stands above the
    /// canvases, fills it when it is first made, which the canvas root does as it builds itself.
    static inline Global<Ref<ICanvasBrush> (*)()> brushSource;
    static Ref<ICanvasBrush> currentBrush() { return (*brushSource)(); }

    QString remoteId() const override { return _id; }
    QString id() const override { return _id; }
    void setId(const QString& id) override;

    virtual void alignViewPort(double scale, double x, double y);
    /// The drawing as pixels: by default the area of the native stage from canvas point (0, 0).
    virtual QImage getBitmapData(bool renderVisibleArea = true, std::optional<QRectF> rectangle = {});
    Ref<IMemento> getMemento(std::optional<QRectF> region = {}) override;
    void restoreFromMemento(const Ref<IMemento>& memento) override;

    virtual void clear();
    virtual void startVectorDrawing(QPointF start);
    virtual void drawVectorTo(QPointF to);
    virtual void stopVectorDrawing();
    virtual void draw(const display::DisplayObject& object, const QTransform& transform = {});
    virtual void drawFromTo(QPointF from, QPointF to, const display::DisplayObject& object);

    /// Nothing was drawn since the canvas was made or last cleared; restoring drawings does not count.
    bool isEmpty() const { return _isEmpty; }
    virtual bool isDrawing() const { return false; }
    virtual bool isErasing() const { return false; }

    const Ref<IDrawToBitmapDataStrategy>& drawToBitmapDataStrategy() const { return _drawToBitmapDataStrategy; }
    /// Disposes the one it replaces, unless it is the same.
    void setDrawToBitmapDataStrategy(Ref<IDrawToBitmapDataStrategy> strategy);
    const Ref<IDrawFromToStrategy>& drawFromToStrategy() const { return _drawFromToStrategy; }
    void setDrawFromToStrategy(Ref<IDrawFromToStrategy> strategy) { _drawFromToStrategy = std::move(strategy); }

    int canvasSize() const { return _canvasSize; }

protected:
    explicit BaseRenderCanvas(int size);
    void construct() override;
    void onDispose() override;

    bool _isEmpty = true;
    QString _id;
    int _canvasSize;
    Ref<IDrawToBitmapDataStrategy> _drawToBitmapDataStrategy;
    Ref<IDrawFromToStrategy> _drawFromToStrategy;
};

} // namespace lm::drawcanvas
