/*
 * Carries out the fakes for desktop, media and programs, which record what they are asked and
 * answer from what the test has set. Answers come through timers of 0 ms, so a caller gets control
 * back before its callback runs. Desktop and media install themselves when constructed, and the
 * process launcher is replaced at the first call of `fakeProcesses`.
 */
#include "support/fake_machine.h"

#include "platform/core/global.h"

namespace lm::test {
namespace {

template <class T>
T takeNext(std::deque<T>& script) {
    // An empty script yields the default value: an empty path, which cancels a file dialog, or
    // false, which answers a question with no.
    if (script.empty())
        return {};
    T next = script.front();
    script.pop_front();
    return next;
}

} // namespace

void FakeDesktop::construct() {
    runtime::setDesktop(ref(this));
}

bool FakeDesktop::openUrl(const QString& url, Callback<> nothingTookIt) {
    openedUrls << url;
    return handOver(nothingTookIt);
}

bool FakeDesktop::openFile(const QString& path, Callback<> nothingTookIt) {
    openedFiles << path;
    return handOver(nothingTookIt);
}

bool FakeDesktop::handOver(const Callback<>& nothingTookIt) {
    // The late refusal comes only after the call has returned true. With `opens` false the caller
    // learns it from the result alone and gets no callback.
    if (opens && !takes)
        after(0ms, [nothingTookIt] { nothingTookIt(); });
    return opens;
}

void FakeDesktop::showFileDialog(const runtime::FileDialog& dialog, Callback<QString> chosen, Callback<> cancelled) {
    dialogs.push_back(dialog);
    // The script is read when the dialog is answered, not when it is shown, so a test may still
    // add a choice while the dialog stands.
    _standing.emplace_back([=, this] {
        const QString path = takeNext(choices);
        path.isEmpty() ? cancelled() : chosen(path);
    });
    if (!holdsDialogs)
        after(0ms, [this] { answerDialog(); });
}

void FakeDesktop::showQuestion(const runtime::Question& question, Callback<bool> answered) {
    questions.push_back(question);
    _standing.emplace_back([=, this] { answered(takeNext(answers)); });
    if (!holdsDialogs)
        after(0ms, [this] { answerDialog(); });
}

void FakeDesktop::answerDialog() {
    if (_standing.empty())
        return;
    const auto answer = std::move(_standing.front());
    // Removed before it is called, as the callback may show another dialog or answer the next one.
    _standing.pop_front();
    answer();
}

void FakeMedia::construct() {
    runtime::setMedia(ref(this));
}

Ref<runtime::Camera> FakeMedia::openCamera(int index, const runtime::CameraMode&) {
    // A negative index is checked as 0, so it needs at least one camera, but `cameraIndex` keeps
    // the number as it was passed.
    if (std::max(index, 0) >= cameras.size())
        return nullptr;
    cameraIndex = index;
    return camera = make<runtime::Camera>();
}

Ref<runtime::Microphone> FakeMedia::openMicrophone() {
    return hasMicrophone ? microphone = make<FakeMicrophone>() : Media::openMicrophone();
}

Ref<runtime::Sound> FakeMedia::createSound(const QByteArray& mp3, double length) {
    return openedSounds.emplace_back(make<FakeSound>(mp3, length));
}

void FakeProcess::kill() {
    wasKilled = true;
    after(0ms, [this] { endWithExit(-1); });
}

FakeDesktop& fakeDesktop() {
    return singleton<FakeDesktop>();
}

FakeMedia& fakeMedia() {
    return singleton<FakeMedia>();
}

std::vector<Ref<FakeProcess>>& fakeProcesses() {
    static Global<std::vector<Ref<FakeProcess>>> started;
    if (!started.isCreated())
        runtime::processLauncher() = [](const runtime::Command& command) {
            return started->emplace_back(make<FakeProcess>(command));
        };
    return started;
}

QStringList hearSpeech() {
    QStringList heard;
    // Ending a process may start the one that waits for it. The list is therefore swapped out
    // before the loop walks it, and looked at again until nothing new has started.
    while (!fakeProcesses().empty())
        for (const auto& process : std::exchange(fakeProcesses(), {})) {
            // Ended by force or let go by the speaker before its end.
            if (!process->wasKilled && !process->isDisposed())
                heard << process->command.arguments.last();
            process->endWithExit(0);
        }
    return heard;
}

} // namespace lm::test
