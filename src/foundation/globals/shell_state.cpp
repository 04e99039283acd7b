/*
 * Holds the shared shell state and works out the menu bar's height.
 */
#include "foundation/globals/shell_state.h"

#include "foundation/globals/globals.h"
#include "platform/core/global.h"

namespace lm {

// Worked out at each call, so it follows the interface scale: 180 at scale 2.
double ShellState::menuBarHeight() const {
    return 90 * uiScale();
}

ShellState& shellState() {
    static Global<ShellState> state;
    return state;
}

} // namespace lm
