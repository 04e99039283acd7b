#pragma once

#include "input/speech/speaker.h"

namespace lm {

/// Where a text stands among those said before it.
enum class SpeechTurn {
    /// What is said in answer to one press (a key, a mouse button, a finger) is heard whole and in order: the first
    /// text after a press cuts off whatever is still being said, and each text after it waits for those before it.
    OfThePress,
    /// Cuts off whatever is being said, for what the user did without a press of the window's: the pointer coming to
    /// rest on a control, an answer given in a dialog of the system's.
    New,
};

/// Says a text while the screen reader is on, in the user's language. A text with "@speak(code:text)" tags is spoken
/// as its tags alone. Answers the speaker, or null when nothing is spoken.
Ref<ISpeaker> speak(const QString& text, SpeechTurn turn = SpeechTurn::OfThePress,
                    bool ignoreAccessibilitySettings = false);

/// Keeps the one current speaker.
struct TextToSpeech {
    TextToSpeech() = delete;

    /// See `speak`.
    static Ref<ISpeaker> say(const QString& text, SpeechTurn turn = SpeechTurn::OfThePress,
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
