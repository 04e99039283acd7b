#pragma once

#include "slides/controllers/slides_data_controller_promise.h"

namespace lm {
class CameraControllerEvent;
class NotificationEvent;
} // namespace lm

namespace lm::slides {

/// Captures and restores the camera of the root 3D layer and the 3D background, and marks the selected slide when the
/// user moves the camera or switches the background. A camera move that a restore starts carries the cause
/// "isDeserializing" and marks nothing.
class SlidesData3DSceneDirtyController final : public SlideDataControllerBase {
public:
    static constexpr std::uint32_t NoBackground = 0xFFFFFFFF;

    /// Leaves the former panel and registers with the new one.
    void setSlidesListPanel(SlidesListPanel* panel) override;
    void setEnabled(bool enabled) override;
    Ref<SlidesDataControllerPromise> store(const Ref<SlideData>& slide) override;
    void restore(const Ref<SlideData>& slide) override;

    /// Into the scene: `NoBackground` leaves the background, a text that is no camera leaves the camera.
    static void applyBackground(std::uint32_t backgroundId);
    static void applyCamera(const QString& cameraSettings);

private:
    void onDispose() override;
    void watch(bool watch);
    void onStartMoving(const CameraControllerEvent& event);
    void onBackgroundSwitch(NotificationEvent& event);

    Weak<Object> _watchedCamera;
    bool _isWatching = false;
};

} // namespace lm::slides
