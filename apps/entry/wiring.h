#pragma once

namespace lm {

/// Fills every slot through which a library reaches those above it. The architecture page lists them.
void wireLibraries();

} // namespace lm
