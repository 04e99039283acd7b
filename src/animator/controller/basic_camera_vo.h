#pragma once

#include "platform/core/object.h"
#include "platform/engine/math.h"

namespace lm::engine {
class Camera;
class Lens;
class View;
} // namespace lm::engine

namespace lm::animator {

/// The user's camera of a scene animation's view, with the lens and placement that it is given back with, so that a
/// lesson can be watched through its own cameras and the user's view returned afterwards. A plain value: the scene
/// animation keeps one from its start and empties it when it is destroyed. An empty one gives nothing back, and to
/// it every view shows another camera.
class BasicCameraVO {
public:
    BasicCameraVO() = default;
    /// Keeps the camera that the view shows now, its lens and a copy of its transform.
    explicit BasicCameraVO(const engine::View& view);

    const Ref<engine::Camera>& camera() const { return _camera; }
    bool isShownOn(const engine::View& view) const;
    /// A decoded lesson's first camera: giving the view back starts from its lens and placement. The user's own
    /// camera changes nothing.
    void startFrom(const engine::Camera& camera);
    /// Makes the view look through the user's camera again, with the kept lens and placement, when it shows another.
    /// With `originalState` the user's camera takes the lens and placement of the camera shown now instead, so the
    /// picture does not jump, and this happens even while it is the one shown. True when it did either.
    bool giveBack(engine::View& view, bool originalState);

private:
    Ref<engine::Camera> _camera;
    Ref<engine::Lens> _lens;
    engine::Matrix4 _transform{1.0};
};

} // namespace lm::animator
