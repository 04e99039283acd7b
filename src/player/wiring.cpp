/*
 * Plugs factories and functions of the player into hooks of the animator and the lessons. The call
 * itself builds no bar: each lambda makes a fresh one when its hook is invoked and hands it back
 * as the interface that the caller knows.
 */
#include "player/wiring.h"

#include "animator/recorder/recorder_wiring.h"
#include "lessons/hooks.h"
#include "player/display/ui_display_tool.h"
#include "player/recorder/lpl_recorder_controller.h"
#include "player/switch/player_recorder_controller.h"

namespace lm::player {

void connectPlayer() {
    animator::connectRecorder([](display::Container& container) -> Ref<animator::IRecorderBar> {
        return make<LPLRecorderController>(true, &container, true, true);
    });
    lessons::lessonHooks().createPlayerSwitch = [](display::Container& view, bool initWithPlayer,
                                                   bool enableRecordButton) -> Ref<lessons::IPlayerRecorderController> {
        return make<PlayerRecorderController>(view, initWithPlayer, enableRecordButton);
    };
    // Set as a pair, so that one class both writes and reads the states.
    lessons::lessonHooks().serializeElementStates = &UIDisplayTool::serializeElementStates;
    lessons::lessonHooks().deserializeElementStates = &UIDisplayTool::deserializeElementStates;
}

} // namespace lm::player
