/*
 * Looks the stage up afresh on each call, so one that `StageUtil` gets later replaces the main
 * window's.
 */
#include "nembrel/stage.h"

#include "foundation/util/stage_util.h"
#include "platform/display/native_stage.h"

namespace lm::nembrel {

display::NativeStage& frameworkStage() {
    if (display::NativeStage* stage = StageUtil::STAGE.get().get())
        return *stage;
    return display::nativeStage();
}

bool isTopAligned() {
    return frameworkStage().align() == "T";
}

} // namespace lm::nembrel
