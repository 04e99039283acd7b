#pragma once

#include "input/speech/speaker.h"

namespace lm {

/// Says a text while the screen reader is on, in the user's language. A text with "@speak(code:text)" tags is spoken
/// as its tags alone. Answers the speaker, or null when nothing is spoken.
Ref<ISpeaker> speak(const QString& text, bool stopPreviousSpeaker = true, bool ignoreAccessibilitySettings = false);

/// Keeps the one current speaker.
struct TextToSpeech {
    TextToSpeech() = delete;

    /// See `speak`.
    static Ref<ISpeaker> say(const QString& text, bool stopPreviousSpeech = true,
                             bool ignoreAccessibilitySettings = false);
    /// Ends any speech.
    static void cancelLatestSpeech();
};

/// Chooses the speaker for the running system.
struct SpeakerFactory {
    SpeakerFactory() = delete;

    enum class SpeakerClass { None, Mac, Windows, Mobile, Linux };

    static SpeakerClass getSpeakerClass();
    /// Null on a system without a speaker.
    static Ref<ISpeaker> create();
};

} // namespace lm
