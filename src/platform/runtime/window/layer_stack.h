#pragma once

#include "platform/runtime/painted_area.h"
#include "platform/runtime/window/window.h"

#include "platform/core/clock.h"

#include <QColor>
#include <QImage>

class QOpenGLFramebufferObject;
class QSurface;

namespace lm::runtime {

class OffscreenContext;
struct CaptureBuffers;

/// A window's layers and the one GL context in which their resources live, from the first capture or frame to the
/// window's end: it paints the window's own frames while the window shows, and its captures.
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
    /// holds of the last: a bottom layer that puts back the same picture, or draws only what changed in it, then paints
    /// only there and where the others had painted over it. Answers the part of the target that may differ from the
    /// last frame, or none where all of it may.
    std::optional<PaintedArea> paintWithGl(QSize pixelSize, double pixelRatio, QColor background,
                                           Window::Content content, KeptFrame* kept = nullptr);
    /// Leaves out the 3D layers.
    void paintWithoutGl(QPaintDevice& device, QSize pixelSize, double pixelRatio, QColor background,
                        Window::Content content);
    QImage capture(QSize pixelSize, double pixelRatio, QColor background, Window::Content content, bool useGl);

    /// A window's frame is painted into a multisampled frame of this context, which keeps its pixels from one frame
    /// to the next, and resolved into where the window shows it. This one resolves it straight into the window's own
    /// surface and shows it. False while the surface cannot be painted.
    bool paintOnto(QSurface& surface, QSize pixelSize, double pixelRatio, QColor background);
    /// This one resolves it into a texture of the pixel size that another context of the same share group composes
    /// with what stands over the canvas, finished before this returns. The context current before is current no more.
    void paintIntoTexture(unsigned texture, QSize pixelSize, double pixelRatio, QColor background);
    /// Whether the window shows its frames on the screen, so that it is captured only now and then.
    void setIsOnScreen(bool isOnScreen) { _isOnScreen = isOnScreen; }
    /// Has the layers free what they keep in the context, which goes; the next frame or capture makes a new one.
    void releaseContext();
    /// Answers, once, whether the context was lost and made anew since the last call.
    bool takeRenewal();
    /// The layers' context on a surface of its own; false while there is none.
    bool makeCurrent();

private:
    /// How long the window's capture buffers wait for the next capture.
    static constexpr std::chrono::milliseconds WindowCaptureKept{2000};

    std::vector<Ref<PaintLayer>> layers(Window::Content content) const;
    /// The pixels that the next capture fills.
    QImage pictureFor(QSize pixelSize);
    /// Into `picture`, of the buffer's size, the right way up.
    static QImage readPixels(QOpenGLFramebufferObject& buffer, QImage picture);
    void releaseWindowCaptureSoon();

    bool ensureContext();

    std::vector<Weak<PaintLayer>> _layers;
    bool _isOnScreen = false;
    bool _wasRenewed = false;
    std::unique_ptr<OffscreenContext> _offscreen;
    std::unique_ptr<CaptureBuffers> _windowCapture;
    /// Paints the window's frame into `_frame`, and leaves it bound for reading. Answers what may differ from the last.
    std::optional<PaintedArea> paintFrame(QSize pixelSize, double pixelRatio, QColor background);

    /// Beyond that share of the window, or in more parts than these, a frame's change is resolved whole.
    static constexpr double MostResolvedInPart = 0.6;
    static constexpr std::size_t ResolvedParts = 6;

    /// The window's multisampled frame, and its resolved copy.
    std::unique_ptr<CaptureBuffers> _frame;
    /// Whether the copy holds the last frame.
    bool _isResolvedCurrent = false;
    /// This context's framebuffer over another context's texture.
    unsigned _textureTarget = 0;
    Owner _owner;
    Timer _release;
    /// The last capture of a window without a screen, whose pixels the next one reuses when nobody holds them any more.
    QImage _picture;
};

} // namespace lm::runtime
