#pragma once

namespace lm {

/// Gives the shell its file menu, its settings menu and its side bar.
void connectMenus();

} // namespace lm
