#pragma once

#include "platform/engine/camera.h"

namespace lm {

/// Gives a lens the depths that a model of these bounds needs: the far plane well behind it wherever the camera turns
/// round it, and the near plane as far out as that lets the depth buffer tell its surfaces apart. The bounds are the
/// model's own shape: what reaches far beyond it, such as a label's text, pushes the near plane past the model and
/// leaves the view blank. Empty bounds change nothing.
void fitLensDepth(engine::Lens& lens, const engine::Box& model);

} // namespace lm
