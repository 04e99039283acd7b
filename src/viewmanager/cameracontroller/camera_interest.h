#pragma once

#include "platform/engine/camera.h"
#include "viewmanager/cameracontroller/simple_bounds.h"

namespace lm {

/// The point that an orbit camera looks at and circles: fixed, or following an object. It belongs to its controller and
/// keeps neither the camera nor the object alive. A coordinate that is not finite leaves the present one.
class CameraInterest : public Object {
public:
    using Vector3 = engine::Vector3;

    explicit CameraInterest(const Ref<engine::Camera>& camera, Callback<Vector3> onChange = {})
        : _camera(camera), _onChange(std::move(onChange)) {}

    /// `position` can be reached by name, as a map of `x`, `y` and `z`.
    const PropertyTable& properties() const override;

    Ref<engine::Camera> camera() const { return _camera.lock(); }
    void setCamera(const Ref<engine::Camera>& camera);

    Vector3 position() const { return _position; }
    /// Fixes the point within the bounds and releases a followed object, without telling the controller.
    void fixPosition(const Vector3& point);
    /// Fixes the point and tells the controller.
    void setPosition(const Vector3& point);
    /// Goes to where the object is now, without following it.
    void setPositionFrom(const engine::Node& object) { setPosition(getTargetPosition(object)); }

    bool hasObject() const { return static_cast<bool>(_object); }
    Ref<engine::Node> object() const { return _object.lock(); }
    /// Follows the object, or with null stays where it is. It tells the controller in every case.
    void setObject(const Ref<engine::Node>& object);
    /// The object's position, in the space of the camera's parent when both have a parent.
    Vector3 getTargetPosition(const engine::Node& object) const;
    /// Moves to the followed object's scene position, within the bounds.
    Vector3 getObjectLimitedPosition();

    /// Shared, not copied: later changes of the box count too. A new box only limits the next point.
    const Ref<SimpleBounds>& bounds() const { return _bounds; }
    void setBounds(Ref<SimpleBounds> bounds) { _bounds = std::move(bounds); }

    void destroy() { dispose(); }

    /// Cleared whenever the point is fixed; a first-person controller sets it on arrival.
    bool positionSetByController = false;

protected:
    void onDispose() override;

private:
    Vector3 limited(const Vector3& point) const;
    void follow(const Ref<engine::Node>& object);
    void release();
    void onObjectMoved();

    Weak<engine::Camera> _camera;
    Weak<engine::Node> _object;
    Vector3 _position;
    Ref<SimpleBounds> _bounds;
    Callback<Vector3> _onChange;
    int _savedPriority = 0;
};

} // namespace lm
