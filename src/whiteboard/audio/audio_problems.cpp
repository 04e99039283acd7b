/*
 * Turns an audio problem into one translated message for the log and, once a theme exists, for a
 * notification card. The detail goes to the log alone, trimmed and in brackets.
 */
#include "whiteboard/audio/audio_problems.h"

#include "dialogs/feedback/notify.h"
#include "foundation/globals/globals.h"
#include "foundation/util/log.h"
#include "services/lang/term.h"

namespace lm::whiteboard {

void tellAudioProblem(AudioProblem problem, const QString& detail) {
    static constexpr std::pair<AudioProblem, const char*> Keys[] = {
        {AudioProblem::NoMicrophone, termKey("WHITEBOARD_NO_MICROPHONE")},
        {AudioProblem::NoEncoder, termKey("WHITEBOARD_NO_MP3_ENCODER")},
        {AudioProblem::EncoderFailed, termKey("WHITEBOARD_MP3_ENCODER_FAILED")},
        {AudioProblem::NoRoom, termKey("WHITEBOARD_NO_ROOM_FOR_SOUND")},
    };
    // The result is dereferenced without a check, so a new AudioProblem value also needs its row
    // in Keys.
    const auto* entry = std::ranges::find(Keys, problem, &std::pair<AudioProblem, const char*>::first);
    const QString message = term(entry->second);
    Log::warning("Whiteboard audio", detail.isEmpty() ? message : message + " (" + detail.trimmed() + ")");
    // Without the interface (a program with no window) the log is all there is.
    if (globals().theme)
        Notify::warning({.message = message});
}

} // namespace lm::whiteboard
