/*
 * Speaks by running a system program, and shares the life cycle of a speech among the systems. say
 * clears the previous speech and calls the subclass's begin, which starts processes through run
 * and reports the end through complete. complete first begins the parts that were added meanwhile;
 * only when none wait does it raise COMPLETE and dispose. Failures take the same way out through
 * endSilently, so a listener hears of the end even when nothing was spoken.
 */
#include "input/speech/desktop_speakers.h"

#include "foundation/globals/globals.h"
#include "foundation/util/log.h"
#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"

namespace lm {

using display::KeyboardEvent;
using runtime::Process;

namespace {

Global<bool> hasReportedFailure;

/// Once a run: a screen reader without its program would otherwise fill the log.
void reportFailure(const QString& reason) {
    if (!std::exchange(*hasReportedFailure, true))
        Log::warning("DesktopSpeaker.say()", "Nothing can be spoken: " + reason, true);
}

} // namespace

DesktopSpeaker::~DesktopSpeaker() {
    // Virtual calls no longer reach a subclass here, so each class with more to release does it in
    // its own destructor.
    DesktopSpeaker::abandon();
}

void DesktopSpeaker::say(std::vector<Speech> parts) {
    abandon();
    _waiting.clear();
    _parts = std::move(parts);
    _isDisposed = false;
    // Lets complete notice that a listener has started another speech.
    ++_speechCount;
    if (auto* stage = display::GpuStage::current())
        stage->on(KeyboardEvent::KEY_DOWN, this, &DesktopSpeaker::onKeyDown);
    begin(_parts);
}

void DesktopSpeaker::add(std::vector<Speech> parts) {
    if (!isTalking())
        return say(std::move(parts));
    // Kept in both lists: _parts is what repeat says, _waiting is what complete still has to
    // begin.
    _parts.insert(_parts.end(), parts.begin(), parts.end());
    _waiting.insert(_waiting.end(), parts.begin(), parts.end());
}

void DesktopSpeaker::stop() {
    // Read before abandon, which ends the process and the timer that isTalking looks at.
    const bool wasTalking = isTalking();
    abandon();
    _waiting.clear();
    if (wasTalking)
        dispatch(CANCEL);
}

void DesktopSpeaker::repeat() {
    // Keeps the listeners, so they hear the repeated speech as well. say takes its parts by value,
    // so passing the member is fine.
    dispose(false);
    say(_parts);
}

void DesktopSpeaker::dispose(bool removeListeners) {
    _isDisposed = true;
    if (auto* stage = display::GpuStage::current())
        stage->offAll(this);
    // Comes before the listeners are removed, so that they still receive CANCEL.
    stop();
    if (removeListeners)
        removeAllListeners();
}

void DesktopSpeaker::abandon() {
    _silentEnd.cancel();
    disposeAndClear(_process);
}

Process& DesktopSpeaker::run(const runtime::Command& command) {
    _process = runtime::startProcess(command);
    _process->on(Process::FAILED, this, &DesktopSpeaker::fail);
    return *_process;
}

void DesktopSpeaker::complete() {
    // The list is emptied before begin runs, so parts added from now on wait for the next round.
    if (!_waiting.empty())
        return begin(std::exchange(_waiting, {}));
    const int speech = _speechCount;
    dispatch(COMPLETE);
    // A listener may have begun the next speech.
    if (speech == _speechCount)
        dispose();
}

void DesktopSpeaker::fail(const QString& reason) {
    reportFailure(reason);
    endSilently();
}

void DesktopSpeaker::endSilently() {
    // Must come before the timer is set, because abandon cancels it. The delay keeps events out of
    // say, and while the timer is pending add still queues its parts.
    abandon();
    _silentEnd = after(0ms, &DesktopSpeaker::complete);
}

void DesktopSpeaker::onKeyDown(const KeyboardEvent& event) {
    if (event.key == Key::F5)
        repeat();
}

void CommandSpeaker::begin(const std::vector<Speech>& parts) {
    // Parts in an unknown language are skipped: "en", "fr", "de" gives two processes. The queue is
    // empty on entry, since say abandons first and complete is reached only with nothing left.
    for (const auto& part : parts)
        if (const auto* voices = Voices::of(part.languageCode))
            _utterances.push_back(commandFor(*voices, part.cleanText()));
    if (_utterances.empty())
        endSilently();
    else
        speakNext();
}

void CommandSpeaker::abandon() {
    _utterances.clear();
    DesktopSpeaker::abandon();
}

void CommandSpeaker::speakNext() {
    if (_utterances.empty()) {
        complete();
        return;
    }
    // The command is removed only after run has used it, as run takes it by reference.
    run(_utterances.front()).on(Process::EXIT, this, &CommandSpeaker::speakNext);
    _utterances.pop_front();
}

runtime::Command MacSpeaker::commandFor(const Voices& voices, const QString& text) const {
    return {"/usr/bin/say", {"-v", voices.mac, "--", text}, runtime::installationPath()};
}

runtime::Command LinuxSpeaker::commandFor(const Voices& voices, const QString& text) const {
    constexpr auto Utf8 = "1";
    return {"espeak-ng", {"-b", Utf8, "-v", voices.espeak, "--", text}, {}};
}

WindowsSpeaker::~WindowsSpeaker() {
    WindowsSpeaker::abandon();
}

void WindowsSpeaker::begin(const std::vector<Speech>& parts) {
    // The tool that said the parts before these has done.
    WindowsSpeaker::abandon();
    QString script;
    for (const auto& part : parts)
        if (Voices::of(part.languageCode))
            script += '"' + part.cleanText().remove('"') + '"';
    try {
        // The path is stored before writing, so that abandon, reached through fail, also removes a
        // file that could not be written.
        _speechFile = runtime::createTemporaryFile();
        runtime::writeFile(_speechFile, script.toUtf8(), runtime::FileAccess::OwnerOnly);
    } catch (const Error& error) {
        fail(error.message());
        return;
    }

    static constexpr char EndMarker[] = ";;;;;;;;";
    auto& tool = run({runtime::installationPath("tools/voice.exe"),
                      {"-t", "-k", QDir::toNativeSeparators(_speechFile)},
                      runtime::installationPath("tools")});
    tool.on(Process::OUTPUT, this, [this, output = QByteArray()](const QByteArray& chunk) mutable {
        // Output is collected because the marker may arrive split, for example three of its
        // characters in one chunk and five in the next.
        if (output.append(chunk).contains(EndMarker))
            complete();
    });
    tool.write(QByteArray(EndMarker) + '\n');
}

void WindowsSpeaker::abandon() {
    // The tool is ended first, since Windows can refuse to delete a file that is still open.
    DesktopSpeaker::abandon();
    if (!_speechFile.isEmpty())
        runtime::tryRemovePath(std::exchange(_speechFile, {}));
}

} // namespace lm
