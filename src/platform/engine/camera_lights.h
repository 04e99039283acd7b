#pragma once

#include "platform/engine/light.h"

namespace lm::engine {

/// The lights that a scene's camera carries (`Scene::cameraLights`): a key light from above and to the left of the
/// viewer, with the ambient light, and a soft fill from the right. Their transforms are in the camera's space,
/// so a model looks the same from wherever it is seen.
Ref<LightPicker> makeCameraLights();

} // namespace lm::engine
