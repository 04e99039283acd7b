#pragma once

#include "animator/recorder/recorder_bar.h"

namespace lm::animator {

/// Lets modules record their scenes: fills the shell's recorder slot with recorders whose bars `makeBar` makes. The
/// library of the bar calls it; without a bar there is no recorder.
void connectRecorder(RecorderBarFactory makeBar);

} // namespace lm::animator
