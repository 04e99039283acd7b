#include "input/speech/text_to_speech.h"

#include "foundation/globals/session.h"
#include "foundation/util/system.h"
#include "input/accessibility/accessibility.h"
#include "input/speech/desktop_speakers.h"
#include "input/speech/mobile_speaker.h"
#include "platform/core/global.h"

namespace lm {

namespace {

Global<Ref<ISpeaker>> currentSpeaker;

QString userLanguageCode() {
    return session().languageTag.toLower().replace('-', '_');
}

} // namespace

Ref<ISpeaker> speak(const QString& text, bool stopPreviousSpeaker, bool ignoreAccessibilitySettings) {
    return TextToSpeech::say(text, stopPreviousSpeaker, ignoreAccessibilitySettings);
}

Ref<ISpeaker> TextToSpeech::say(const QString& text, bool stopPreviousSpeech, bool ignoreAccessibilitySettings) {
    if (text.isEmpty() || !(ignoreAccessibilitySettings || Accessibility::SPEECH_ENABLED()))
        return nullptr;
    if (stopPreviousSpeech && currentSpeaker && currentSpeaker->isTalking())
        cancelLatestSpeech();
    if (!currentSpeaker)
        currentSpeaker = SpeakerFactory::create();

    const Ref<ISpeaker> speaker = currentSpeaker;
    if (speaker)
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
