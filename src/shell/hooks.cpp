/*
 * Makes the single set of hooks that the program shares.
 */
#include "shell/hooks.h"

#include "platform/core/global.h"

namespace lm {

ShellHooks& shellHooks() {
    static Global<ShellHooks> hooks;
    return hooks;
}

} // namespace lm
