#pragma once

#include "platform/engine/camera.h"

namespace lm {

/// The program's camera: it also calls back when it is given a whole transform or a whole position, and when its scene
/// transform has been worked out anew. A callback that is added twice is called twice.
class LMCamera3D : public engine::Camera {
public:
    using MatrixCallback = Callback<engine::Matrix4>;
    using PositionCallback = Callback<engine::Vector3>;

    using Camera::Camera;

    void addTransformChangeCallback(MatrixCallback callback) { _onTransform.push_back(std::move(callback)); }
    void addSceneTransformChangeCallback(MatrixCallback callback) { _onSceneTransform.push_back(std::move(callback)); }
    /// Not called for single coordinates.
    void addPositionChangeCallback(PositionCallback callback) { _onPosition.push_back(std::move(callback)); }
    void removeTransformeChangeCallback(const MatrixCallback& callback);
    void removeSceneTransformeChangeCallback(const MatrixCallback& callback);
    void removePositionChangeCallback(const PositionCallback& callback);

    void setTransform(const engine::Matrix4& transform) override;
    void setPosition(const engine::Vector3& position) override;

protected:
    void onSceneTransformComputed(const engine::Matrix4& transform) const override;
    void onDispose() override;

private:
    std::vector<MatrixCallback> _onTransform;
    std::vector<MatrixCallback> _onSceneTransform;
    std::vector<PositionCallback> _onPosition;
};

} // namespace lm
