#pragma once

#include <QString>

namespace lm::whiteboard {

/// Why a whiteboard take is kept without its sound. The drawing never depends on the sound: a take with any of
/// these still ends, and its drawing is kept.
enum class AudioProblem {
    NoMicrophone,
    /// No `lame` program on this machine.
    NoEncoder,
    /// The `lame` program failed, crashed or did not start.
    EncoderFailed,
    /// The sound could not be written to the disk.
    NoRoom,
};

/// Tells the user, in a card of its own once the interface stands, and the log. The callers tell each problem once,
/// where it arises.
void tellAudioProblem(AudioProblem problem, const QString& detail = {});

} // namespace lm::whiteboard
