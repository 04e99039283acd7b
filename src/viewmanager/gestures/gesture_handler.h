#pragma once

#include "platform/gestures/adapters.h"

namespace lm::display {
class GpuStage;
class NativeStage;
} // namespace lm::display

namespace lm {

/// Connects gesture recognition to the program's input and to its 2D and 3D layers. No gesture works before `init`.
class GestureHandler {
public:
    /// `stage2D` may be null. The input adapter and hit tester of an earlier call stay, switches and all.
    static void init(display::NativeStage& stage, display::GpuStage* stage2D, bool handleTouchEvents = true,
                     bool handleMouseEvents = true);
    /// Null before `init`.
    static const Ref<gestures::HitTester>& hitTester();
};

} // namespace lm
