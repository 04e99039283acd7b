#pragma once

#include "platform/display/input/touch_event.h"
#include "platform/display/stage.h"

namespace lm::display {

class TouchRouter;

/// The 2D interface's tree, drawn over the 3D views and beneath the native stage. It takes its input from the native
/// stage's events and turns mouse and fingers into `TouchEvent`s at once. It follows the window's size.
///
/// Its creator owns it and calls `nextFrame()` from the render loop; until then nothing in it is animated.
class GpuStage : public Stage {
public:
    explicit GpuStage(NativeStage& nativeStage);
    ~GpuStage() override;

    /// The one made last, or null.
    static GpuStage* current();

    /// Raises ENTER_FRAME on the tree, advances `animationClock()` by the time that has passed, and raises VALIDATE.
    void nextFrame();

    /// The part of the window that the stage covers, until the window's size changes.
    QRectF viewPort() const { return {position(), stageSize()}; }
    void setViewPort(const QRectF& viewPort);
    /// From the native stage's coordinates to this stage's.
    QPointF fromNative(QPointF point) const { return point - position(); }

    NativeStage& nativeStage() override { return *_nativeStage; }

protected:
    void construct() override;

private:
    void listenToPointers();
    void passKeyOn(Event& event);

    Ref<NativeStage> _nativeStage;
    std::unique_ptr<TouchRouter> _touches;
};

} // namespace lm::display
