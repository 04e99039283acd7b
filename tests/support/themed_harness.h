#pragma once

#include "foundation/globals/globals.h"
#include "support/harness.h"
#include "theme/lumetra_theme.h"

namespace lm::test {

/// The harness with the theme in place at a UI scale of 1, for views that are tested without the shell.
class ThemedHarness : public Harness {
public:
    ThemedHarness() { make<LumetraTheme>(stage(), false); }
};

} // namespace lm::test
