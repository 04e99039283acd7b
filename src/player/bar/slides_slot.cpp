/*
 * Gives callers one shared set of slots.
 */
#include "player/bar/slides_slot.h"

#include "platform/core/global.h"

namespace lm::player {

PlayerSlots& playerSlots() {
    // Static, so filled slots outlast the call.
    static Global<PlayerSlots> slots;
    return slots;
}

} // namespace lm::player
