#pragma once

#include "viewmanager/cameracontroller/interest_camera_controller.h"

namespace lm::engine {
class View;
}

namespace lm {

/// The orbit controller of a 3D view, with gestures, fitting, fixed moves and the copying of another controller's
/// camera. The user's moves, and the angles given to `lookTo` and its kin, pass through the `CameraHooks`.
/// An angle or distance that is `Unset` stays as it is.
class LMCameraController : public InterestCameraController {
public:
    /// The share of the view that a fitted object's bounds fill.
    static constexpr double DEFAULT_FIT_FACTOR = 0.75;

    /// Drives the view's camera. The view is not kept alive, and should already have its context.
    explicit LMCameraController(const Ref<engine::View>& view);

    /// What `reset()` restores; change the object to change that.
    const Ref<ControllerSettings>& defaultSettings() const { return _defaultSettings; }
    /// Returns to the default settings, which `factorySetting` first refills. The move mode stays.
    void reset(bool factorySetting = false);
    /// Call after a change of the lens; changes of size are noticed.
    void refreshFOVFactor();

    /// One of `ControllerMode`; any other text acts like "ROTATE".
    const QString& moveMode() const { return _moveMode; }
    void setMoveMode(const QString& mode) { _moveMode = mode; }

    /// `scale` multiplies the distance. At the least distance, and outside "ORBIT", it carries the interest forward.
    void gestureZoom(double scale);
    /// A drag, in stage pixels, acting by the move mode. An orbit turns a degree for each pixel.
    void gesturePan(double offsetX, double offsetY);
    /// Moves the interest so that the scene at its depth follows the pointer.
    void gestureTranslate(double offsetX, double offsetY);
    void gestureRotate(double offsetX, double offsetY);

    bool hasObjectInterest() const { return interest()->hasObject(); }
    /// Sets the move mode to "ORBIT".
    void follow(const Ref<engine::Node>& object, bool lockTilt = false, bool lockPan = false, bool lockDistance = true,
                bool dramaticMove = false);
    /// Sets the move mode to "ROTATE".
    void unfollow();

    void lookTo(const Vector3& point, double panAngle = Unset, double tiltAngle = Unset, double distance = Unset);
    /// Looks to where the object is now, without following it.
    void lookAt(const Ref<engine::Node>& object, double panAngle = Unset, double tiltAngle = Unset,
                double distance = Unset);
    void translateAndLookTo(const Vector3& position, const Vector3& lookPoint);
    /// Both do nothing when there is nothing to see. A smaller factor places the camera farther away.
    void fitToObject(const Ref<engine::Node>& object, double factor = DEFAULT_FIT_FACTOR, double panAngle = Unset,
                     double tiltAngle = Unset);
    void fitToEntities(const std::vector<Ref<engine::Node>>& entities, double factor = DEFAULT_FIT_FACTOR,
                       double panAngle = Unset, double tiltAngle = Unset);
    void setCameraTransform(const Matrix4& transform, double interestDistance = Unset);

    /// Moves interest and camera along the camera's own axes, unless an object is followed. The flag has no effect.
    void translateBy(const Vector3& offset, bool keepInterest = true);
    /// Moves the camera. It goes on looking at its interest, or else takes that along.
    void translateTo(const Vector3& position, bool keepInterest = true);
    /// Turns the camera in place: `offset.x` degrees about its vertical, then `offset.y` about its horizontal axis.
    void rotateBy(const Vector3& offset, double factor = 1);

    /// Orbits to the next multiple of the snap angle in a `Direction`.
    void rotateToDirection(const QString& direction);
    void setSnapAngle(double degrees) { _snapAngle = degrees; }
    /// Translates in a `Direction`, by 100 unless told otherwise. "forward" is along the camera's −z.
    void moveToDirection(const QString& direction, double amount = Unset);
    /// Looks from the side of a `Face`; from above and below, at the nearest quarter turn.
    void orientToFace(const QString& face);
    /// Always throws.
    void turnCamera(const QString& direction, double amount = Unset);

    /// While there is a pivot, a drag swings the level camera around it.
    const std::optional<Vector3>& rotationPivot() const { return _rotationPivot; }
    void setRotationPivot(const std::optional<Vector3>& pivot) { _rotationPivot = pivot; }

    /// Confines the interest to the box, which is shared, and the distance to 0.05 to 3 times its diagonal.
    void setInterestBounds(const Ref<SimpleBounds>& bounds);
    /// The same with the container's extent; nothing happens when it is null or empty.
    void setInterestContainerBounds(const Ref<engine::Node>& container, bool cubic = false, double marginFactor = 1);
    /// Has no effect: only boxes confine an interest.
    void setInterestSphericBounds(const Vector3& /*center*/, double /*radius*/) {}

    Ref<LMCameraController> syncMaster() const { return _syncMaster.lock(); }
    /// Throws for the controller itself.
    void setSyncMaster(const Ref<LMCameraController>& master);
    /// From now on this camera copies the master's after each of its updates. With null it carries on from where it is.
    void syncWith(const Ref<LMCameraController>& master, bool rotationOnly = false);
    void update(bool interpolate = true) override;

    /// Both are only kept for callers.
    double sceneScale() const { return _sceneScale; }
    void setSceneScale(double scale) { _sceneScale = scale; }
    const Value& extraData() const { return _extraData; }
    void setExtraData(Value data) { _extraData = std::move(data); }

protected:
    void onDispose() override;

private:
    bool isOrbiting() const { return _moveMode == ControllerMode::ORBIT || hasObjectInterest(); }
    /// Makes the move, and answers whether it shifted the interest.
    template <class Move>
    bool movesInterest(Move move);
    void panStep(double degrees);
    void tiltStep(double degrees);
    void zoomStep(double factor);
    void orbitBy(double offsetX, double offsetY);
    void swingAroundPivot(double degrees);
    void headFor(double panAngle, double tiltAngle, double distance);
    void fitTo(const SimpleBounds& box, double factor, double panAngle, double tiltAngle);
    void synchronize();

    Weak<engine::View> _view;
    Ref<ControllerSettings> _defaultSettings = ControllerSettings::fromDefaults();
    QString _moveMode = ControllerMode::ORBIT;
    double _snapAngle = 45;
    /// Half the height of the picture, and the height of one of its pixels, at a depth of 1.
    double _lensFactor = 1;
    double _pixelFactor = 0;
    std::optional<Vector3> _rotationPivot;
    double _sceneScale = 1000;
    Value _extraData;

    Weak<LMCameraController> _syncMaster;
    bool _syncsRotationOnly = false;
    std::vector<Weak<LMCameraController>> _syncFollowers;
};

/// The type by which the shell and the modules reach a layer's controller.
using IExtendedCameraController = LMCameraController;

} // namespace lm
