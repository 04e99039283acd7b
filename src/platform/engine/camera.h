#pragma once

#include "platform/engine/entity.h"

namespace lm::engine {

/// How a camera turns its own space into a picture. `aspect` is the picture's width over its height, and
/// picture points run from −1 to 1, rightwards and upwards.
class Lens : public Asset {
public:
    /// Only what lies between these two depths is drawn.
    double nearPlane() const { return _near; }
    void setNearPlane(double depth) { _near = depth; }
    double farPlane() const { return _far; }
    void setFarPlane(double depth) { _far = depth; }

    /// Half the height of what the picture shows at a depth.
    virtual double halfHeightAt(double depth) const = 0;
    /// From the camera's space to clip space, with the given depth in place of the near plane.
    virtual Matrix4 projection(double aspect, double nearPlane) const = 0;
    /// The least depth that a point in the picture has when it is this far from the camera.
    virtual double leastDepthAt(double distance, double aspect) const = 0;

private:
    double _near = 0.1;
    double _far = 10000;
};

class PerspectiveLens : public Lens {
public:
    explicit PerspectiveLens(double fieldOfView = 60) : _fieldOfView(fieldOfView) {}

    QString kind() const override { return "PerspectiveLens"; }

    /// Vertical, in degrees.
    double fieldOfView() const { return _fieldOfView; }

    double halfHeightAt(double depth) const override;
    Matrix4 projection(double aspect, double nearPlane) const override;
    double leastDepthAt(double distance, double aspect) const override;

private:
    double _fieldOfView;
};

class OrthographicLens : public Lens {
public:
    explicit OrthographicLens(double projectionHeight = 500) : _projectionHeight(projectionHeight) {}

    QString kind() const override { return "OrthographicLens"; }

    /// How many scene units the picture is high.
    double projectionHeight() const { return _projectionHeight; }

    double halfHeightAt(double) const override { return _projectionHeight / 2; }
    Matrix4 projection(double aspect, double nearPlane) const override;
    double leastDepthAt(double, double) const override { return 0; }

private:
    double _projectionHeight;
};

/// Looks along its own +z. It need not be part of the scene it shows, and its children move with it.
class Camera : public Entity {
public:
    /// With no lens it gets a perspective lens of 60°.
    explicit Camera(Ref<Lens> lens = {}) { setLens(std::move(lens)); }

    QString kind() const override { return "Camera"; }

    const Ref<Lens>& lens() const { return _lens; }
    void setLens(Ref<Lens> lens);

    /// A scene point as a picture point, with its depth in front of the camera as z.
    Vector3 project(const Vector3& scenePoint, double aspect) const;
    Vector3 unproject(const Vector3& picturePoint, double aspect) const;

private:
    Ref<Lens> _lens;
};

} // namespace lm::engine
