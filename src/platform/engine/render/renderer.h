#pragma once

#include "platform/engine/render/draw_list.h"

#include <qopengl.h>

#include <QRectF>

#include <optional>
#include <vector>

namespace lm::runtime {
struct PaintTarget;
}

namespace lm::engine {

class GpuCache;

/// Draws a frame into the bound framebuffer of the current context. It copes with any GL state and leaves
/// the usual defaults behind. Where the target tells what of it is `stale`, it may draw only there, which gives those
/// pixels as drawing it whole would. Answers whether it did.
bool paintFrame(const Frame& frame, const runtime::PaintTarget& target, GpuCache& cache);
/// Whether the frame's first view draws a backdrop over the whole of a target of that size, which sets every sample's
/// colour whatever it held: the target's colour then needs no clearing beneath it.
bool coversEverySample(const Frame& frame, QSize pixelSize, double pixelRatio);
/// Where `after` draws otherwise than `before` into a target of that many pixels a stage unit: rectangles in pixels
/// from its upper left, outside which the two give the same pixels. None where a change reaches everything (the
/// camera, the lights, the views).
std::optional<std::vector<QRectF>> changedArea(const Frame& before, const Frame& after, double pixelRatio);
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
