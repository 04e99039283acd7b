#include "platform/engine/render/kept_picture.h"

namespace lm::engine {

void KeptPicture::make(QSize size, GLint samples) {
    if (_colour != 0 && _size == size && _samples == samples)
        return;
    release();
    _size = size;
    _samples = samples;
    _gl.glGenRenderbuffers(1, &_colour);
    _gl.glBindRenderbuffer(GL_RENDERBUFFER, _colour);
    _gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.width(), size.height());
    _gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    _gl.glGenFramebuffers(1, &_framebuffer);
}

bool KeptPicture::copy(GLuint from, GLuint to) {
    while (_gl.glGetError() != GL_NO_ERROR) {
        // What went wrong before is no concern of the copy's.
    }
    _gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    _gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    _gl.glDisable(GL_SCISSOR_TEST);
    _gl.glBlitFramebuffer(0, 0, _size.width(), _size.height(), 0, 0, _size.width(), _size.height(), GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    return _gl.glGetError() == GL_NO_ERROR;
}

bool KeptPicture::keep(QSize size) {
    _isHeld = false;
    if (!_canKeep || size.isEmpty())
        return false;
    GLint target = 0, samples = 0;
    _gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    _gl.glGetIntegerv(GL_SAMPLES, &samples);
    make(size, samples);
    _gl.glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    _gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
    _canKeep = copy(static_cast<GLuint>(target), _framebuffer);
    _gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    if (!_canKeep)
        release();
    return _isHeld = _canKeep;
}

void KeptPicture::show() {
    GLint target = 0;
    _gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    copy(_framebuffer, static_cast<GLuint>(target));
    _gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

void KeptPicture::release() {
    _isHeld = false;
    if (_framebuffer != 0)
        _gl.glDeleteFramebuffers(1, &_framebuffer);
    if (_colour != 0)
        _gl.glDeleteRenderbuffers(1, &_colour);
    _framebuffer = _colour = 0;
    _size = {};
}

} // namespace lm::engine
