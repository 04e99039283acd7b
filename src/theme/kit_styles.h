#pragma once

namespace lm {

/// Gives the kit's controls the theme's default look and its named styles. The global handles must be set.
void registerKitStyles();

} // namespace lm
