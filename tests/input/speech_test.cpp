/*
 * Checks how a text becomes spoken parts and how these reach the speech program of the system set
 * on the fake device. A text is split by language, cleaned, and handed over; the end of a process,
 * a marker in its output or an event of the extension then moves the speech on. Most tests act as
 * that program themselves, by ending or feeding the fake processes, and read the events noted on
 * the way. The last one runs the real program and measures its sound.
 */
#include "input/speech/desktop_speakers.h"
#include "platform/runtime/device.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/speech_extension.h"
#include "support/accessibility_harness.h"

namespace lm {
namespace {

using runtime::Process;
using test::fakeProcesses;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(SpeechParts, TagsAreSpokenInPlaceOfTheText) {
    // Once a tag is present, the words outside it are dropped and the markup inside it goes;
    // without a tag the whole text is kept raw under the default language. Only the first colon
    // divides language from text, so "at 10:30" survives.
    const std::pair<const char*, std::vector<Speech>> cases[] = {
        {"<b>Iron</b>", {{"de", "<b>Iron</b>"}}},
        {"Fe @speak(en:<i>iron</i>) and @SPEAK(pt_br:ferro)", {{"en", "iron"}, {"pt_br", "ferro"}}},
        {"@speak(en:at 10:30)", {{"en", "at 10:30"}}},
        {"@speak(EN)", {{"EN", ""}}},
    };
    for (const auto& [text, parts] : cases)
        EXPECT_EQ(Speech::split(text, "de"), parts) << text;

    // Entities are decoded after the tags are stripped, otherwise the <d> they spell would vanish
    // as a tag too.
    EXPECT_EQ((Speech{"en", "<b>a</b>&NBSP;`b`(c)&amp;&lt;d&gt;"}.cleanText()), "ab c &<d>");
}

class Speaking : public test::AccessibilityHarness {
public:
    // The listeners are added after the speech has begun, so an end raised inside speak() itself
    // would go unheard. The text must not be empty, since speak() then returns null.
    Ref<ISpeaker> say(const QString& text) {
        auto speaker = speak(text, SpeechTurn::New, true);
        speaker->on(ISpeaker::COMPLETE, Owner::none(), note("complete"));
        speaker->on(ISpeaker::CANCEL, Owner::none(), note("cancel"));
        return speaker;
    }
};

TEST_F(Speaking, NothingIsSaidWhileTheReaderIsOff) {
    EXPECT_EQ(speak("Iron"), nullptr);
    EXPECT_EQ(speak("", SpeechTurn::New, true), nullptr);
    EXPECT_THAT(takeSpoken(), IsEmpty());
}

TEST_F(Speaking, MacSpeaksEachKnownLanguageInTurnAndNeverAsAnOption) {
    runtime::device().os = "Mac OS 13.2";
    // The German text looks like an option of the program, and the "--" before it makes it plain
    // text. French has no process of its own here: the second one started is already the English
    // part.
    const auto speaker = say("@speak(de:-o /tmp/x) @speak(fr:fer) @speak(en:iron)");
    ASSERT_EQ(fakeProcesses().size(), 1u);
    EXPECT_EQ(fakeProcesses()[0]->command.program, "/usr/bin/say");
    EXPECT_THAT(fakeProcesses()[0]->command.arguments, ElementsAre("-v", "Anna", "--", "-o /tmp/x"));

    fakeProcesses()[0]->endWithExit(0);
    EXPECT_TRUE(speaker->isTalking());
    fakeProcesses().at(1)->endWithExit(0);
    EXPECT_THAT(takeHeard(), ElementsAre("complete"));
    EXPECT_TRUE(speaker->isDisposed());

    // The ended speaker is used again, without its former listeners, or "complete" would be heard
    // twice. With nothing to say it still ends, but a moment later, when the new listeners are in
    // place.
    EXPECT_EQ(say("@speak(fr:fer)"), speaker);
    advance(1ms);
    EXPECT_THAT(takeHeard(), ElementsAre("complete"));
}

TEST_F(Speaking, ANewTextCutsOffTheOldAndF5RepeatsUntilTheEnd) {
    useLanguage("pt-br");
    const auto first = say("um");
    const auto firstProcess = fakeProcesses()[0];
    EXPECT_THAT(firstProcess->command.arguments, testing::Contains("pt-br"));
    const auto second = say("dois");
    EXPECT_NE(first, second);
    EXPECT_FALSE(firstProcess->isRunning());

    // F5 during the second text cancels it and starts it anew, and stop() cancels that run. F5
    // still repeats after a stop, but not after a natural end, so "dois" starts three times and
    // the last press adds nothing.
    press(Key::F5);
    second->stop();
    press(Key::F5);
    fakeProcesses().back()->endWithExit(0);
    press(Key::F5);
    QStringList started;
    for (const auto& process : fakeProcesses())
        started << process->command.arguments.last();
    EXPECT_THAT(started, ElementsAre("um", "dois", "dois", "dois"));
    EXPECT_THAT(heard, ElementsAre("cancel", "cancel", "cancel", "complete"));
}

// The hint that a list's focus brings came a frame after the element picked, and cut its name off unheard.
TEST_F(Speaking, WhatOnePressBringsIsHeardWholeAndInOrderAndTheNextPressCutsItOff) {
    switchReaderOn();
    press(Key::Space);
    speak("Helium");
    advanceFrames(1);
    speak("Use the arrow keys");
    advance(500ms);
    speak("Properties, list");
    EXPECT_THAT(takeSpoken(), ElementsAre("Helium", "Use the arrow keys", "Properties, list"));

    press(Key::Space);
    speak("Lithium");
    speak("Properties, list");
    // This is still the process of "Lithium", as the text queued behind it has none yet.
    const auto lithium = fakeProcesses().back();
    press(Key::Tab);
    speak("Close, button");
    EXPECT_FALSE(lithium->isRunning());
    // Neither what was being said nor what waited behind it.
    EXPECT_THAT(takeSpoken(), ElementsAre("Close, button"));

    // Without a press between them, what begins anew cuts off what was being said all the same.
    speak("Close, button");
    speak("Close the panel", SpeechTurn::New);
    EXPECT_THAT(takeSpoken(), ElementsAre("Close the panel"));
}

TEST_F(Speaking, ASpeechBegunAtTheEndOfAnotherGoesOn) {
    const auto speaker = say("one");
    // The new speech starts while the old one is still ending, and that ending must not stop it.
    speaker->once(ISpeaker::COMPLETE, Owner::none(), [] { speak("two", SpeechTurn::New, true); });
    fakeProcesses()[0]->endWithExit(0);
    EXPECT_TRUE(fakeProcesses().at(1)->isRunning());
}

TEST_F(Speaking, AMissingProgramEndsTheSpeechAndIsLoggedOnce) {
    for (int i = 0; i < 2; ++i) {
        say("@speak(en:one) @speak(en:two)");
        // The failure ends the whole speech: a try at "two" would start another process and leave
        // "complete" unheard.
        fakeProcesses().back()->endWithFailure("no such program");
        advance(1ms);
    }
    EXPECT_THAT(heard, ElementsAre("complete", "complete"));
    EXPECT_EQ(runtime::tryReadText(storagePath("log/log.txt"))->count("no such program"), 1);
}

TEST_F(Speaking, WindowsHandsAFileToTheVoiceToolAndWaitsForItsMarker) {
    runtime::device().os = "Windows 10";
    say("@speak(en:say \"iron\") @speak(fr:fer) @speak(pt_br:aço)");
    const auto tool = fakeProcesses().at(0);
    const QString file = tool->command.arguments.last();
    EXPECT_EQ(tool->command.program, runtime::installationPath("tools/voice.exe"));
    EXPECT_THAT(tool->command.arguments, ElementsAre("-t", "-k", file));
    EXPECT_EQ(runtime::tryReadText(file), "\"say iron\"\"aço\"");
    EXPECT_EQ(tool->input, ";;;;;;;;\n");

    // The marker is the eight semicolons sent as input. It may arrive in pieces: 3 here and 5
    // below, so the output has to be gathered across events. Only then is the speech complete and
    // its file removed.
    tool->dispatch(Process::OUTPUT, "ready;;;");
    EXPECT_THAT(heard, IsEmpty());
    tool->dispatch(Process::OUTPUT, ";;;;;\n");
    EXPECT_THAT(heard, ElementsAre("complete", "cancel"));
    EXPECT_FALSE(runtime::exists(file));
}

TEST_F(Speaking, MobileSpeaksThroughTheExtension) {
    struct Extension : runtime::SpeechExtension {
        void setDebugOutput(bool) override {}
        void setLanguage(const QString& locale) override { calls << locale; }
        void say(const QString& text) override { calls << text; }
        void stop() override { calls << "stop"; }
        bool isSpeaking() const override { return false; }
        QStringList calls;
    };
    const auto extension = make<Extension>();
    Extension::instance = extension;
    runtime::device().os = "iPhone OS 16";

    const auto speaker = say("@speak(es:<b>hierro</b>) @speak(de:Eisen)");
    extension->dispatch(Extension::DONE);
    EXPECT_THAT(heard, IsEmpty());
    extension->dispatch(Extension::DONE);
    speaker->repeat();
    EXPECT_THAT(extension->calls, ElementsAre("es_ES", "hierro", "de_DE", "Eisen", "stop", "es_ES", "hierro"));
    EXPECT_THAT(heard, ElementsAre("complete", "cancel"));
}

using RealSpeech = test::Harness;

TEST_F(RealSpeech, EspeakSoundsInEveryLanguageEvenWhenTheTextLooksLikeAnOption) {
    const QString sound = storagePath("speech.wav");
    runtime::makeDirectory(storagePath());
    // The capture copies the launcher in use before the new one replaces it, so the call below
    // reaches the real one and not itself. The added arguments make the program write a sound
    // file.
    runtime::processLauncher() = [sound, launch = runtime::processLauncher()](runtime::Command command) {
        command.arguments = QStringList{"-w", sound} + command.arguments;
        return launch(command);
    };

    for (const char* language : {"en", "pt_br", "de", "es"}) {
        const auto speaker = speak(QString("@speak(%1:--version)").arg(language), SpeechTurn::New, true);
        ASSERT_TRUE(as<LinuxSpeaker>(speaker));
        ASSERT_TRUE(waitUntil([&] { return speaker->isDisposed(); }));

        QFile file(sound);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << language;
        // The first 44 bytes are the usual WAV header, and 16-bit samples follow. Reading
        // "--version" as an option would leave no such sound.
        const QByteArray bytes = file.readAll().mid(44);
        const std::span samples(reinterpret_cast<const qint16*>(bytes.constData()), bytes.size() / 2);
        EXPECT_GT(std::ranges::count_if(samples, [](int sample) { return std::abs(sample) > 2000; }), 1000) << language;
        // Without this, the next language could pass on the sound of the one before.
        file.remove();
    }
}

} // namespace
} // namespace lm
