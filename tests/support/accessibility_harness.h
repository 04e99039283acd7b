#pragma once

#include "input/accessibility/accessibility.h"
#include "input/speech/text_to_speech.h"
#include "model/records/user.h"
#include "services/lang/language.h"
#include "support/fake_machine.h"
#include "support/themed_harness.h"

namespace lm::test {

/// The themed harness with real texts, the screen reader installed but off, and a speech program that only records.
class AccessibilityHarness : public ThemedHarness {
public:
    AccessibilityHarness() { start(); }

    static void useLanguage(const QString& abbreviation) {
        User::getInstance().setLanguageByAbbreviation(abbreviation);
    }

    /// The texts that the speech program said to their end since the last call.
    static QStringList takeSpoken() { return hearSpeech(); }

    /// Leaves the banner and its speech behind.
    void switchReaderOn() {
        Accessibility::setSpeechEnabled(true);
        advance(3s);
        takeSpoken();
    }

    void restartProgram() {
        restart();
        make<LumetraTheme>(stage(), false);
        start();
    }

    /// A callback that adds a line to `heard`.
    Callback<> note(const QString& line) {
        return {Owner::none(), [this, line] { heard << line; }};
    }
    QStringList takeHeard() { return std::exchange(heard, {}); }

    QStringList heard;

private:
    void start() {
        fakeProcesses();
        Language::load();
        useLanguage("en");
        Accessibility::init();
    }
};

} // namespace lm::test
