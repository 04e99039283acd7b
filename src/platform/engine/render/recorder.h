#pragma once

#include "platform/engine/camera.h"
#include "platform/engine/render/draw_list.h"

namespace lm::engine {

/// Fills in what the camera sees of the scene, and of its own children when it is not part of that scene.
/// The pass must have its viewport already. Returns the entities in sight, in the order of the tree.
std::vector<Weak<Entity>> record(Scene& scene, Camera& camera, RenderPass& pass);

} // namespace lm::engine
