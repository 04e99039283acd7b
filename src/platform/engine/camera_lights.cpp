#include "platform/engine/camera_lights.h"

#include "platform/engine/node.h"

namespace lm::engine {

Ref<LightPicker> makeCameraLights() {
    // A camera looks along its +z, with +y up.
    // Together they reach full strength on whatever faces the viewer, so that colours show as they were chosen, and
    // darken only towards the outlines. No highlights: they would read as white marks on a model's parts.
    auto key = make<DirectionalLight>(Vector3(0.3, -0.8, 1));
    key->setName("cameraKeyLight");
    key->setAmbient(0.7);
    key->setDiffuse(0.6);
    key->setSpecular(0);
    auto fill = make<DirectionalLight>(Vector3(-0.6, 0.2, 1));
    fill->setName("cameraFillLight");
    fill->setDiffuse(0.2);
    fill->setSpecular(0);
    return make<LightPicker>(std::vector<Ref<Light>>{key, fill});
}

const Ref<LightPicker>& Scene::cameraLights() {
    if (!_cameraLights)
        _cameraLights = makeCameraLights();
    return _cameraLights;
}

} // namespace lm::engine
