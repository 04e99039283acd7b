#pragma once

#include "platform/runtime/window/window.h"

#include <QWidget>

class QTouchEvent;

namespace lm::runtime {

/// The top-level widget behind a `Window`. It translates Qt's events; its lowest child shows the layers. With OpenGL
/// that is a native window of its own, painted straight into, except while a child widget such as a web view stands
/// over it: then the layers are painted into a widget that Qt composes with that child.
class WindowWidget final : public QWidget {
public:
    enum class Canvas { None, Raster, OpenGL };

    WindowWidget(Window& window, Canvas canvas);

    void requestPaint();
    /// The window is going: no event reaches it from now on.
    void detach();
    /// Whether one of the widget's events is being handled, so that it must not be deleted yet.
    bool isBusy() const { return _eventDepth > 0; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    class SurfaceCanvas;
    class ComposedCanvas;
    class RasterCanvas;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool isOurs(const QObject* child) const;
    /// A widget that Qt has to compose over the canvas.
    bool isStandingOver(const QObject* child) const;
    /// Paints on the canvas that suits what stands over it.
    void chooseCanvas();
    /// After each frame that reached a canvas.
    void painted(Window& window);
    bool handleInput(Window& window, QEvent& event);
    void handleWindowChange(Window& window, QEvent& event);
    void handleKey(Window& window, const QKeyEvent& event);
    void handleMouse(Window& window, const QMouseEvent& event);
    void handleWheel(Window& window, const QWheelEvent& event);
    void handleTouch(Window& window, const QTouchEvent& event);

    Weak<Window> _window;
    /// The container of the native canvas, or the raster one.
    std::unique_ptr<QWidget> _canvas;
    /// Owned by its container.
    SurfaceCanvas* _surface = nullptr;
    std::unique_ptr<QWidget> _composed;
    bool _growsGlyphCache = true;
    /// By scan code: a key is released as what it was pressed as, whatever happened to Shift meanwhile.
    QHash<quint32, KeyInput> _pressedKeys;
    QHash<int, TouchInput> _fingers;
    int _lastFingerId = 0;
    int _wheelRemainder = 0;
    int _eventDepth = 0;
};

} // namespace lm::runtime
