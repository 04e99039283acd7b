#pragma once

#include "platform/display/container.h"
#include "platform/runtime/paint_layer.h"

namespace lm::runtime {
class Window;
}

namespace lm::display {

class NativeStage;

/// The root of a tree that a window shows: the `NativeStage` or the `GpuStage`.
class Stage : public Container {
public:
    static constexpr EventType<> RESIZE{"resize"};
    /// The last chance to bring objects up to date: raised before each frame is drawn and before each capture.
    static constexpr EventType<> VALIDATE{"validate"};

    ~Stage() override;

    double stageWidth() const { return _size.width(); }
    double stageHeight() const { return _size.height(); }
    QSizeF stageSize() const { return _size; }
    /// Device pixels to the unit.
    double contentsScaleFactor() const;

    Rgb color() const { return _color; }
    virtual void setColor(Rgb color) { _color = color; }

    runtime::Window& window() const { return *_window; }
    /// The native stage of the same window; for that, itself.
    virtual NativeStage& nativeStage() = 0;

    /// Where the tree lies in a window of another size than the one it was laid out for: letters of "T", "B", "L" and
    /// "R" pin it to those edges, and it is centred along an axis that names neither of that axis's edges. Setting it
    /// keeps the present size as the laid-out one. The default, "TL", keeps the tree at the window's corner.
    /// The stage's size, its events and its children's positions stay in the tree's own units.
    const QString& align() const { return _align; }
    void setAlign(const QString& align);
    /// Where the tree's origin lies in the window.
    QPointF alignOffset() const;

    /// The topmost touchable object at a point; the stage itself where there is none, also outside its area.
    /// (`hitTest` answers null outside.)
    DisplayObject* targetAt(QPointF point);

protected:
    Stage(Ref<runtime::Window> window, runtime::PaintLayer::Depth depth);

    void construct() override;
    void onDispose() override;
    DisplayObject* hitContent(QPointF localPoint) override;

    /// Raises RESIZE.
    void resize(QSizeF size);
    /// Raises ENTER_FRAME on the tree.
    void enterFrame(double seconds);
    /// The time since the last call, a second at most.
    double takeElapsedSeconds();

private:
    class Layer;

    Ref<runtime::Window> _window;
    Ref<Layer> _layer;
    QSizeF _size;
    QString _align = "TL";
    QSizeF _alignedSize;
    Rgb _color = 0xFFFFFF;
    Millis _lastFrameTime = Clock::now();
};

} // namespace lm::display
