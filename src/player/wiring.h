#pragma once

namespace lm::player {

/// Fills the slots through which the libraries below reach the player: the shell's scene recorder, with the player's
/// record bar, and the lessons' bottom bar.
void connectPlayer();

} // namespace lm::player
