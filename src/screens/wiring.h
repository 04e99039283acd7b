#pragma once

namespace lm {

/// Gives the screen descriptors their pages, and the menu bar its developer overlay.
void connectScreens();

} // namespace lm
