#pragma once

#include "drawcanvas/controllers/canvas_pointer.h"
#include "drawcanvas/mementos/mementos.h"
#include "platform/display/shape.h"

namespace lm::display {
class TouchEvent;
class Stage;
} // namespace lm::display

namespace lm::drawcanvas {

class DrawCanvas;

/// Marks where the drawing hand is, on the native stage above everything, in window pixels. The own brush shows as
/// two rings at its radius in shades of its colour; a peer's or a recording's input as a yellow, half-transparent
/// disc. While a recording is made it watches the moves over the canvas and issues the move commands.
class CanvasMousePointer final : public Object, public ICanvasPointer {
public:
    /// Makes the pointer unless one exists.
    static void init(DrawCanvas& canvas);
    static CanvasMousePointer* getInstance();

    explicit CanvasMousePointer(DrawCanvas& canvas);

    void startMouseTracking() override;
    void stopMouseTracking() override;
    bool isRemotePointer() const { return _isRemotePointer; }
    void setIsRemotePointer(bool remote) override;
    void hide() override;
    void show() override;
    /// Canvas coordinates; the shape goes where the viewport fit shows that point.
    void move(double x, double y) override;
    void updateShape(std::uint32_t color, double size) override;

    QString id() const override { return _id; }
    void setId(const QString& id) override { _id = id; }
    Ref<IMemento> getMemento(std::optional<QRectF> region = {}) override;
    void restoreFromMemento(const Ref<IMemento>& memento) override;

    const display::Shape& shape() const { return *_shape; }
    QPointF position() const { return _position; }

protected:
    void construct() override;
    void onDispose() override;

private:
    void place(double x, double y);
    void onTouch(display::TouchEvent& event);

    Ref<display::Shape> _shape;
    QString _id;
    std::uint32_t _color = 0;
    double _size = std::numeric_limits<double>::quiet_NaN();
    bool _isRemotePointer = true;
    QPointF _position;
    Weak<DrawCanvas> _canvas;
    Weak<display::Stage> _stage;
};

} // namespace lm::drawcanvas
