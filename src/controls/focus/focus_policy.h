#pragma once

namespace lm {

/// Gives the kit's keyboard focus the shell's rules, its indicators and the screen reader's event. Call it once, before
/// `kit::FocusManager::enable`.
void installFocusPolicy();

} // namespace lm
