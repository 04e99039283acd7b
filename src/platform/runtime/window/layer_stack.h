#pragma once

#include "platform/runtime/painted_area.h"
#include "platform/runtime/window/window.h"

#include "platform/core/clock.h"

#include <QColor>
#include <QImage>

class QOpenGLFramebufferObject;
class QOpenGLWidget;

namespace lm::runtime {

class OffscreenContext;
struct CaptureBuffers;

/// A window's layers and the one GL context in which their resources live: the window's own once it shows, and until
/// then one without a window, made for the first capture.
class LayerStack {
public:
    /// The window: the buffers of its captures are let go on its clock, and go with it.
    explicit LayerStack(Owner owner);
    ~LayerStack();

    void add(const Ref<PaintLayer>& layer);
    void remove(PaintLayer& layer);

    /// Answers whether any of those layers changed.
    bool record(Window::Content content);
    /// Into the framebuffer that is bound. Where that keeps its pixels from one frame to the next, `kept` tells what it
    /// holds of the last: a bottom layer that puts back the same picture then paints only where the others had painted
    /// over it.
    void paintWithGl(QSize pixelSize, double pixelRatio, QColor background, Window::Content content,
                     KeptFrame* kept = nullptr);
    /// Leaves out the 3D layers.
    void paintWithoutGl(QPaintDevice& device, QSize pixelSize, double pixelRatio, QColor background,
                        Window::Content content);
    QImage capture(QSize pixelSize, double pixelRatio, QColor background, Window::Content content, bool useGl);

    /// Has the layers free what they keep in the present context, and goes over to the widget's (or to none).
    void switchContext(QOpenGLWidget* widget);

private:
    /// How long the window's capture buffers wait for the next capture.
    static constexpr std::chrono::milliseconds WindowCaptureKept{2000};

    std::vector<Ref<PaintLayer>> layers(Window::Content content) const;
    bool makeCurrent();
    /// The pixels that the next capture fills.
    QImage pictureFor(QSize pixelSize);
    /// Into `picture`, of the buffer's size, the right way up.
    static QImage readPixels(QOpenGLFramebufferObject& buffer, QImage picture);
    void releaseWindowCaptureSoon();

    std::vector<Weak<PaintLayer>> _layers;
    QOpenGLWidget* _widget = nullptr;
    std::unique_ptr<OffscreenContext> _offscreen;
    std::unique_ptr<CaptureBuffers> _windowCapture;
    Owner _owner;
    Timer _release;
    /// The last capture of a window without a screen, whose pixels the next one reuses when nobody holds them any more.
    QImage _picture;
};

} // namespace lm::runtime
