#pragma once

namespace lm::animator {

/// Lets modules record their scenes: fills the shell's recorder slot, but only once the recorder's bar can be made,
/// so call it after whoever fills `recorderBarFactory()`.
void connectRecorder();

} // namespace lm::animator
