#include "input/speech/text_to_speech.h"

#include "foundation/globals/session.h"
#include "foundation/util/system.h"
#include "input/accessibility/accessibility.h"
#include "input/speech/desktop_speakers.h"
#include "input/speech/mobile_speaker.h"
#include "platform/core/global.h"
#include "platform/runtime/window/window.h"

namespace lm {

namespace {

Global<Ref<ISpeaker>> currentSpeaker;
/// The press whose answer the current speaker is saying.
Global<std::uint64_t> turnPress;

QString userLanguageCode() {
    return session().languageTag.toLower().replace('-', '_');
}

} // namespace

Ref<ISpeaker> speak(const QString& text, SpeechTurn turn, bool ignoreAccessibilitySettings) {
    return TextToSpeech::say(text, turn, ignoreAccessibilitySettings);
}

// What one press brings is said whole and in order, however its parts come: the element picked and then where the
// focus went, half a second later, or a control's name and then its hint. The user who moves on cuts all of it off
// with the next press, at its first text.
Ref<ISpeaker> TextToSpeech::say(const QString& text, SpeechTurn turn, bool ignoreAccessibilitySettings) {
    if (text.isEmpty() || !(ignoreAccessibilitySettings || Accessibility::SPEECH_ENABLED()))
        return nullptr;
    const std::uint64_t press = runtime::Window::pressCount();
    const bool isTalking = currentSpeaker && currentSpeaker->isTalking();
    const bool joins = isTalking && turn == SpeechTurn::OfThePress && *turnPress == press;
    turnPress = press;
    if (isTalking && !joins)
        cancelLatestSpeech();
    if (!currentSpeaker)
        currentSpeaker = SpeakerFactory::create();

    const Ref<ISpeaker> speaker = currentSpeaker;
    if (speaker && joins)
        speaker->add(Speech::split(text, userLanguageCode()));
    else if (speaker)
        speaker->say(Speech::split(text, userLanguageCode()));
    return speaker;
}

void TextToSpeech::cancelLatestSpeech() {
    disposeAndClear(*currentSpeaker);
}

SpeakerFactory::SpeakerClass SpeakerFactory::getSpeakerClass() {
    if (System::isMac())
        return SpeakerClass::Mac;
    if (System::isWindows())
        return SpeakerClass::Windows;
    if (MobileUtil::isTablet())
        return SpeakerClass::Mobile;
    return System::isLinux() ? SpeakerClass::Linux : SpeakerClass::None;
}

Ref<ISpeaker> SpeakerFactory::create() {
    switch (getSpeakerClass()) {
    case SpeakerClass::Mac: return make<MacSpeaker>();
    case SpeakerClass::Windows: return make<WindowsSpeaker>();
    case SpeakerClass::Mobile: return make<MobileSpeaker>();
    case SpeakerClass::Linux: return make<LinuxSpeaker>();
    case SpeakerClass::None: break;
    }
    return nullptr;
}

} // namespace lm
