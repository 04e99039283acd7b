#pragma once

#include "platform/engine/render/draw_list.h"

#include <qopengl.h>

namespace lm::runtime {
struct PaintTarget;
}

namespace lm::engine {

class GpuCache;

/// Draws a frame into the bound framebuffer of the current context. It copes with any GL state and leaves
/// the usual defaults behind.
void paintFrame(const Frame& frame, const runtime::PaintTarget& target, GpuCache& cache);
/// Writes every sample of a multisampled texture of the target's size into the same sample of the bound framebuffer,
/// as it is, and leaves the same defaults. `edges` are triangles, in pixels from the lower left corner, that cover
/// every pixel whose samples are not all the same, as `edgeAreas` finds them. Unlike a copy, this is drawing, which a
/// software renderer shares out among its threads. Where the target tells what of it is `stale`, only that.
void paintSamples(GLuint picture, int samples, const Floats& edges, const runtime::PaintTarget& target,
                  GpuCache& cache);
/// Triangles that cover the pixels of a multisampled texture of the target's size whose samples are not all the same,
/// and little else; the target stays bound.
Floats edgeAreas(GLuint picture, int samples, const runtime::PaintTarget& target, GpuCache& cache);

} // namespace lm::engine
