#pragma once

#include "platform/engine/render/draw_list.h"

namespace lm::runtime {
struct PaintTarget;
}

namespace lm::engine {

class GpuCache;

/// Draws a frame into the bound framebuffer of the current context. It copes with any GL state and leaves
/// the usual defaults behind.
void paintFrame(const Frame& frame, const runtime::PaintTarget& target, GpuCache& cache);

} // namespace lm::engine
