#pragma once

#include "platform/runtime/window/graphics.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace lm::runtime {

/// An OpenGL context that needs no window.
class OffscreenContext {
public:
    OffscreenContext() {
        _context.setFormat(contextFormat());
        if (!_context.create())
            return;
        _surface.setFormat(_context.format());
        _surface.create();
    }

    /// False when the machine has no OpenGL 3.3.
    bool makeCurrent() {
        return _surface.isValid() && _context.makeCurrent(&_surface) && !_context.isOpenGLES() &&
               _context.format().version() >= contextFormat().version();
    }

private:
    QOffscreenSurface _surface;
    QOpenGLContext _context;
};

} // namespace lm::runtime
