#pragma once

#include "platform/engine/vertex_data.h"

#include <QOpenGLExtraFunctions>
#include <QSize>

namespace lm::runtime {
struct PaintTarget;
}

namespace lm::engine {

class GpuCache;

/// A frame of the 3D layer as it was last drawn, to be shown again while nothing in it changes: a frame in which only
/// the 2D stages move then costs putting it back, not the scene. It keeps every sample of the target, so that what is
/// drawn over it blends as it would over the scene itself, to the bit. It takes the memory of the target's colour, and
/// only once it has kept a picture.
class KeptPicture {
public:
    explicit KeptPicture(QOpenGLExtraFunctions& gl) : _gl(gl) {}
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;

    bool holds(QSize size) const { return _isHeld && _size == size; }
    /// Copies the colour of all of the target, which stays bound. Answers false, and stops trying, where the context
    /// cannot copy it.
    bool keep(const runtime::PaintTarget& target, GpuCache& cache);
    void forget() { _isHeld = false; }
    /// Puts the picture back over the whole of the target, or only over what the target tells is `stale` of it; the
    /// target stays bound. A multisampled one is drawn back rather than copied: a software renderer copies on the one
    /// thread that also hands out the drawing, where a draw is shared among all of its threads. Most pixels hold one
    /// colour in all of their samples and are drawn once; the few areas along edges that do not, sample by sample.
    void show(const runtime::PaintTarget& target, GpuCache& cache);
    /// Frees its buffer; the context must be current.
    void release();

private:
    void make(QSize size, GLint samples);
    /// From one framebuffer to the other, all of the colour as it is; answers whether that worked.
    bool copy(GLuint from, GLuint to);

    QOpenGLExtraFunctions& _gl;
    /// A multisampled texture for a multisampled target, else a renderbuffer.
    GLuint _colour = 0;
    GLuint _framebuffer = 0;
    QSize _size;
    GLint _samples = 0;
    bool _isTexture = false;
    /// Of a multisampled picture, the triangles around the pixels whose samples differ.
    Floats _edges;
    bool _isHeld = false;
    bool _canKeep = true;
};

} // namespace lm::engine
