#pragma once

#include "platform/core/object.h"

namespace lm::player {

/// What the player bar was showing when it left for the recorder, handed to the next player bar. Never stored.
class PlayerControllerState final : public Object {
public:
    bool hasOpenSlides = false;
    /// -1 without a panel.
    int selectedIndex = -1;
    bool isPlaybackCameraLocked = false;
    /// The bar took touches.
    bool isUIEnabled = false;
};

} // namespace lm::player
