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

    /// Makes them anew only if their size differs.
    void fit(QSize size) {
        if (frame && frame->size() == size)
            return;
        kept = {};
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(MultisampleCount);
        frame = std::make_unique<QOpenGLFramebufferObject>(size, format);
        resolved = std::make_unique<QOpenGLFramebufferObject>(size);
    }
};

/// An OpenGL context that needs no window. Captures are the only frames of a window that has no other, so it keeps
/// their buffers from one to the next.
class OffscreenContext {
public:
    OffscreenContext() {
        _context.setFormat(contextFormat());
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
    bool makeCurrent() {
        return _surface.isValid() && _context.makeCurrent(&_surface) && !_context.isOpenGLES() &&
               _context.format().version() >= contextFormat().version();
    }

    CaptureBuffers& captureBuffers() { return _captureBuffers; }

private:
    QOffscreenSurface _surface;
    QOpenGLContext _context;
    CaptureBuffers _captureBuffers;
};

} // namespace lm::runtime
