/*
 * Copies the colour of the bound framebuffer into a buffer of its own and later puts it back.
 * `keep` reads what is bound, lets `make` match its size and samples, copies, and for a texture
 * also gathers the edge areas that `show` needs. `show` draws a texture through `paintSamples` and
 * copies a renderbuffer back. A copy that fails in `keep` ends all further attempts by this
 * object.
 */
#include "platform/engine/render/kept_picture.h"

#include "platform/engine/render/renderer.h"
#include "platform/runtime/paint_layer.h"

#include <QOpenGLContext>

namespace lm::engine {
namespace {

/// Desktop OpenGL's since 3.2, and not among the functions that Qt resolves for every context.
using TexImage2DMultisample = void(QOPENGLF_APIENTRYP)(GLenum target, GLsizei samples, GLenum format, GLsizei width,
                                                       GLsizei height, GLboolean fixedLocations);

} // namespace

void KeptPicture::make(QSize size, GLint samples) {
    if (_colour != 0 && _size == size && _samples == samples)
        return;
    // Must come before the fields change: `release` picks the right delete call by the old
    // `_isTexture`.
    release();
    _size = size;
    _samples = samples;
    _gl.glGenFramebuffers(1, &_framebuffer);
    _gl.glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    const auto texImage = reinterpret_cast<TexImage2DMultisample>(
        QOpenGLContext::currentContext()->getProcAddress("glTexImage2DMultisample"));
    // Without samples, or where the function does not resolve, a renderbuffer serves, which can be
    // copied but not sampled by a shader.
    _isTexture = samples > 0 && texImage;
    if (_isTexture) {
        _gl.glGenTextures(1, &_colour);
        _gl.glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, _colour);
        // Fixed sample locations, as a multisampled renderbuffer has them.
        texImage(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, size.width(), size.height(), GL_TRUE);
        _gl.glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        _gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, _colour, 0);
    } else {
        _gl.glGenRenderbuffers(1, &_colour);
        _gl.glBindRenderbuffer(GL_RENDERBUFFER, _colour);
        _gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.width(), size.height());
        _gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
        _gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
    }
}

bool KeptPicture::copy(GLuint from, GLuint to) {
    while (_gl.glGetError() != GL_NO_ERROR) {
        // What went wrong before is no concern of the copy's.
    }
    _gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    _gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // A scissor left on would clip the copy to its rectangle.
    _gl.glDisable(GL_SCISSOR_TEST);
    // OpenGL copies between multisampled buffers only with equal sample counts and equal
    // rectangles, hence the exact match that `make` sets up.
    _gl.glBlitFramebuffer(0, 0, _size.width(), _size.height(), 0, 0, _size.width(), _size.height(), GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    return _gl.glGetError() == GL_NO_ERROR;
}

bool KeptPicture::keep(const runtime::PaintTarget& target, GpuCache& cache) {
    _isHeld = false;
    const QSize size = target.pixelSize;
    if (!_canKeep || size.isEmpty())
        return false;
    GLint bound = 0, samples = 0;
    // Both are asked before `make`, which binds its own framebuffer and would change the answers.
    _gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    _gl.glGetIntegerv(GL_SAMPLES, &samples);
    make(size, samples);
    _canKeep = copy(static_cast<GLuint>(bound), _framebuffer);
    _gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    if (!_canKeep) {
        release();
        return false;
    }
    if (_isTexture)
        _edges = edgeAreas(_colour, _samples, target, cache);
    return _isHeld = true;
}

void KeptPicture::show(const runtime::PaintTarget& target, GpuCache& cache) {
    if (_isTexture) {
        paintSamples(_colour, _samples, _edges, target, cache);
        return;
    }
    GLint bound = 0;
    _gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    copy(_framebuffer, static_cast<GLuint>(bound));
    _gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

// May be called repeatedly, as the names are zeroed. `_canKeep` stays as it is, so a context that
// failed is not tried again.
void KeptPicture::release() {
    _isHeld = false;
    _edges.reset();
    if (_framebuffer != 0)
        _gl.glDeleteFramebuffers(1, &_framebuffer);
    if (_colour != 0 && _isTexture)
        _gl.glDeleteTextures(1, &_colour);
    else if (_colour != 0)
        _gl.glDeleteRenderbuffers(1, &_colour);
    _framebuffer = _colour = 0;
    _size = {};
}

} // namespace lm::engine
