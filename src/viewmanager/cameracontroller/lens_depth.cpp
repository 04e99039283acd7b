/*
 * Scales both clip planes with the model, far 2000 times near: a 10-unit cube gives 0.06 and 120.
 */
#include "viewmanager/cameracontroller/lens_depth.h"

namespace lm {

void fitLensDepth(engine::Lens& lens, const engine::Box& model) {
    if (model.isEmpty())
        return;
    const double diagonal = glm::length(model.size()) * std::sqrt(3.0);
    lens.setNearPlane(diagonal * 0.002);
    lens.setFarPlane(diagonal * 4);
}

} // namespace lm
