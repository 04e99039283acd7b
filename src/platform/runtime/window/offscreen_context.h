#pragma once

#include "platform/runtime/painted_area.h"
#include "platform/runtime/window/graphics.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <memory>

namespace lm::runtime {

/// What a capture paints into: a multisampled frame with depth and stencil, and the plain one it is resolved into.
struct CaptureBuffers {
    std::unique_ptr<QOpenGLFramebufferObject> frame;
    std::unique_ptr<QOpenGLFramebufferObject> resolved;
    /// What `frame` holds of the last capture.
    KeptFrame kept;

    /// Makes them anew only if their size differs. A frame that is resolved elsewhere goes without `resolved`.
    void fit(QSize size, bool resolves = true) {
        if (frame && frame->size() == size && bool(resolved) == resolves)
            return;
        kept = {};
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(MultisampleCount);
        frame = std::make_unique<QOpenGLFramebufferObject>(size, format);
        resolved = resolves ? std::make_unique<QOpenGLFramebufferObject>(size) : nullptr;
    }
};

/// An OpenGL context that needs no window, which a window's own surface can be made current with too. It shares its
/// textures and buffers with Qt's widgets (see `Application::prepareQt`), though never its vertex arrays and
/// framebuffers. Captures are the only frames of a window that has no other, so it keeps their buffers from one to the
/// next.
class OffscreenContext {
public:
    OffscreenContext() {
        _context.setFormat(contextFormat());
        _context.setShareContext(QOpenGLContext::globalShareContext());
        if (!_context.create())
            return;
        _surface.setFormat(_context.format());
        _surface.create();
    }
    ~OffscreenContext() {
        if (makeCurrent())
            _captureBuffers = {};
    }
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// False when the machine has no OpenGL 3.3.
    bool makeCurrent() { return _surface.isValid() && makeCurrent(_surface); }
    /// With a window's surface in place of its own; false while that has none.
    bool makeCurrent(QSurface& surface) {
        return surface.surfaceHandle() && _context.makeCurrent(&surface) && !_context.isOpenGLES() &&
               _context.format().version() >= contextFormat().version();
    }
    QOpenGLContext& context() { return _context; }

    CaptureBuffers& captureBuffers() { return _captureBuffers; }

private:
    QOffscreenSurface _surface;
    QOpenGLContext _context;
    CaptureBuffers _captureBuffers;
};

} // namespace lm::runtime
