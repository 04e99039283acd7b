#pragma once

namespace lm::player {

/// Fills the slots through which the libraries below reach the player: the scene recorder's bar and the lessons'
/// bottom bar. Call it before `animator::connectRecorder()`.
void connectPlayer();

} // namespace lm::player
