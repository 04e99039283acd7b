#pragma once

#include "drawcanvas/canvas/base_render_canvas.h"
#include "drawcanvas/mementos/mementos.h"
#include "drawcanvas/remote/remote_object.h"
#include "platform/core/global.h"
#include "platform/display/shape.h"

namespace lm::display {
class Stage;
class TouchEvent;
} // namespace lm::display

namespace lm::drawcanvas {

class BaseRenderCanvas;
class DrawCanvas;
class DrawVectorMacro;

/// The factor of the canvas's UI-sized lengths (the brush's limits, the remote pointer), kept here beside the lowest
/// part that reads it; `DrawCanvas::UI_SCALE` names this one.
inline Global<double> canvasUiScale{[] { return 0.5; }};

/// Turns one touch sequence into the commands of one stroke: start, segments, stop.
class DrawController : public Object {
public:
    bool isDrawing() const { return _isDrawing; }
    BaseRenderCanvas* renderCanvas() const { return _renderCanvas.get(); }
    void setRenderCanvas(BaseRenderCanvas* canvas);
    const QString& brushControllerId() const { return _brushControllerId; }
    void setBrushControllerId(const QString& id) { _brushControllerId = id; }

    void startDrawing(QPointF position);
    void drawFromTo(QPointF from, QPointF to);
    /// Closes the open stroke, if any.
    void endDrawing();

protected:
    void onDispose() override;

private:
    bool _isDrawing = false;
    Weak<BaseRenderCanvas> _renderCanvas;
    QString _brushControllerId;
    Ref<DrawVectorMacro> _macro;
};

/// The one brush of the drawing canvas: its settings, the disc it stamps with, and the touches over the render canvas,
/// which it turns into pointer and stroke commands. It never draws by itself: everything goes through the entry point,
/// so strokes are recorded, sent and undone like any command.
///
/// Made by `getInstance()` and bound to the one canvas root, which disposes it.
class BrushController : public Object, public IRemoteObject, public IOriginator, public ICanvasBrush {
public:
    /// What the brush asks of the root and of the parts above it: the recorder's state, and the commands it issues,
    /// each made, marked as the local user's and run through the entry point.
    struct RootHooks {
        bool (*isPlaying)(DrawCanvas& root) = nullptr;
        bool (*isRecording)(DrawCanvas& root) = nullptr;
        /// Starts a stroke: hands the new stroke to `stroke` before the start command runs.
        void (*startStroke)(const QString& canvasId, const QString& brushId, QPointF position,
                            Ref<DrawVectorMacro>& stroke) = nullptr;
        /// Extends the stroke unless it is disposed.
        void (*drawStroke)(const Ref<DrawVectorMacro>& stroke, QPointF from, QPointF to) = nullptr;
        /// Stops the stroke, letting go of it before the stop command runs.
        void (*stopStroke)(Ref<DrawVectorMacro>& stroke) = nullptr;
        void (*pointerShape)(std::uint32_t color, double size) = nullptr;
        void (*pointerMove)(QPointF position) = nullptr;
    };

    /// Fills `RootHooks` for the brush; defined beside the root, which calls it before it makes the brush.
    static void init(DrawCanvas& canvas);
    /// What `init` does once it has the hooks.
    static void bind(RootHooks hooks);
    static Ref<BrushController> getInstance();
    /// Null when none exists.
    static BrushController* existing();
    /// 70 and 2 times the canvas's UI scale, read at each use.
    static double MAX_SIZE();
    static double MIN_SIZE();

    BrushController();

    double size() const override { return _size; }
    /// Clamped; the same size again does nothing.
    void setSize(double size);
    double sizeFactor() const { return _size / MAX_SIZE(); }
    void setSizeFactor(double factor) { setSize(MAX_SIZE() * factor); }
    std::uint32_t color() const override { return _color; }
    void setColor(std::uint32_t color) { _color = color & 0xFFFFFF; }
    double alpha() const override { return _alpha; }
    void setAlpha(double alpha) { _alpha = std::clamp(std::isfinite(alpha) ? alpha : 1, 0.0, 1.0); }
    const QString& blendMode() const override { return _blendMode; }
    void setBlendMode(const QString& mode) { _blendMode = mode == "erase" ? "erase" : "normal"; }

    /// Publishes the look: a pointer-shape command, the disc redrawn, the pointer in the own-brush look.
    void update();

    QString remoteId() const override { return _id; }
    QString id() const override { return _id; }
    void setId(const QString& id) override;
    Value serialize() override;

    DrawCanvas* canvas() const { return _canvas.get(); }
    void setCanvas(DrawCanvas* canvas);
    BaseRenderCanvas* renderCanvas() const { return _renderCanvas.get(); }
    /// A render canvas makes the brush listen to the stage's touches; none stops it.
    void setRenderCanvas(BaseRenderCanvas* canvas);
    bool isDrawEnabled() const { return _isDrawEnabled; }
    void setIsDrawEnabled(bool enabled);
    const display::Shape& brushShape() const { return *_brushShape; }
    /// Closes a stroke that is open, as its touch ending would.
    void endOpenStroke();
    bool hasOpenStroke() const { return _drawController && _drawController->isDrawing(); }

    Ref<IMemento> getMemento(std::optional<QRectF> region = {}) override;
    Ref<BrushSettings> settings() const { return BrushSettings::from(this); }
    void restoreFromMemento(const Ref<IMemento>& memento) override;

protected:
    void construct() override;
    void onDispose() override;

private:
    void listen();
    void stopListening();
    void onTouch(display::TouchEvent& event);

    QString _id;
    double _size = 10;
    std::uint32_t _color = 0xFFCC33;
    double _alpha = 1;
    QString _blendMode = "normal";
    bool _isDrawEnabled = true;
    Weak<DrawCanvas> _canvas;
    Weak<BaseRenderCanvas> _renderCanvas;
    Weak<display::Stage> _listenedStage;
    Ref<display::Shape> _brushShape;
    Ref<DrawController> _drawController;
    QPointF _position, _previousPosition;
};

} // namespace lm::drawcanvas
