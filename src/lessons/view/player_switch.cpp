/*
 * Replaces each host callback with an empty one, which the bars skip, so the host is no longer
 * reached; a callback added to the class needs its line here.
 */
#include "lessons/view/player_switch.h"

namespace lm::lessons {

void IPlayerRecorderController::clearCallbacks() {
    callbackPlay = {};
    callbackPause = {};
    callbackSetLoop = {};
    callbackSpeedChange = {};
    callbackCameraLock = {};
    callbackGoToFrame = {};
    callbackTweenToFrame = {};
    callbackShowLabels = {};
    callbackHideLabels = {};
    callbackStartAddLabelMode = {};
    callbackEndAddLabelMode = {};
    callbackSwitchToEditMode = {};
    callbackSwitchToPlayer = {};
    callbackSwitchToRecorder = {};
    callbackSaveFile = {};
}

} // namespace lm::lessons
