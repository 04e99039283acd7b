/*
 * Remembers the camera that a view shows at construction and later puts it back on the view.
 */
#include "animator/controller/basic_camera_vo.h"

#include "platform/engine/camera.h"
#include "platform/engine/view.h"

namespace lm::animator {

// Lens and transform are read through _camera, so it must stay declared first.
BasicCameraVO::BasicCameraVO(const engine::View& view)
    : _camera(view.camera()), _lens(_camera->lens()), _transform(_camera->transform()) {}

bool BasicCameraVO::isShownOn(const engine::View& view) const {
    return _camera && view.camera() == _camera;
}

void BasicCameraVO::startFrom(const engine::Camera& camera) {
    if (&camera == _camera.get())
        return;
    _lens = camera.lens();
    _transform = camera.transform();
}

bool BasicCameraVO::giveBack(engine::View& view, bool originalState) {
    if (!_camera || (view.camera() == _camera && !originalState))
        return false;
    if (originalState) {
        // Copied before setCamera below, while the view still returns the camera that it is
        // leaving.
        _camera->setTransform(view.camera()->transform());
        _camera->setLens(view.camera()->lens());
    } else {
        _camera->setTransform(_transform);
        _camera->setLens(_lens);
    }
    view.setCamera(_camera);
    return true;
}

} // namespace lm::animator
