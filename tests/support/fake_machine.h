#pragma once

#include "platform/runtime/desktop.h"
#include "platform/runtime/media.h"
#include "platform/runtime/process.h"
#include "support/fake_sound.h"

#include <deque>

/// Stand-ins for what lies at the edge of the machine. Each function installs its fake at the first call; the fake
/// lasts until the globals are reset.
namespace lm::test {

/// Records what is opened, and answers dialogs from a script in the next turn of the clock.
class FakeDesktop final : public runtime::Desktop {
public:
    std::deque<QString> choices; ///< the paths that the user picks; with none left, dialogs are cancelled
    std::deque<bool> answers;    ///< with none left, the answer is no

    /// False: nothing on the system takes what is opened, though it is recorded.
    bool opens = true;
    /// False: a file or an address is handed over, and the system then says that nothing takes it.
    bool takes = true;
    QStringList openedUrls;
    QStringList openedFiles;
    QString clipboard;
    std::vector<runtime::FileDialog> dialogs;
    std::vector<runtime::Question> questions;

    bool openUrl(const QString& url, Callback<> nothingTookIt) override;
    bool openFile(const QString& path, Callback<> nothingTookIt) override;
    QString clipboardText() const override { return clipboard; }
    void setClipboardText(const QString& text) override { clipboard = text; }
    /// True: a dialog stands until `answerDialog`, as the user takes their time.
    bool holdsDialogs = false;
    /// Answers the dialog that stands longest, as if the user answered it now.
    void answerDialog();

protected:
    void showFileDialog(const runtime::FileDialog& dialog, Callback<QString> chosen, Callback<> cancelled) override;
    void showQuestion(const runtime::Question& question, Callback<bool> answered) override;

private:
    void construct() override;
    /// What the system answers when something is opened.
    bool handOver(const Callback<>& nothingTookIt);
    /// The answers of the dialogs that stand, the oldest first.
    std::deque<std::function<void()>> _standing;
};

/// Records sounds. Dispatch `Camera::FRAME` on `camera` to play a picture.
class FakeMedia final : public runtime::Media {
public:
    bool hasMicrophone = true;
    Ref<FakeMicrophone> microphone; ///< the one opened last
    std::vector<Ref<FakeSound>> openedSounds;

    Ref<runtime::Microphone> openMicrophone() override;
    std::vector<QByteArray> sounds;
    QStringList cameras;
    Ref<runtime::Camera> camera; ///< the one opened last
    int cameraIndex = -1;

    void playSound(const QByteArray& file) override { sounds.push_back(file); }
    QStringList cameraNames() const override { return cameras; }
    Ref<runtime::Camera> openCamera(int index, const runtime::CameraMode& mode) override;

protected:
    Ref<runtime::Sound> createSound(const QByteArray& mp3, double length) override;

private:
    void construct() override;
};

/// A program that does what the test says: dispatch `OUTPUT` on it, then end it.
class FakeProcess final : public runtime::Process {
public:
    explicit FakeProcess(runtime::Command command) : command(std::move(command)) {}

    const runtime::Command command;
    QByteArray input;
    bool isInputClosed = false;
    bool wasKilled = false;

    void write(const QByteArray& bytes) override { input += bytes; }
    void closeInput() override { isInputClosed = true; }
    void kill() override;
    using Process::endWithExit;
    using Process::endWithFailure;
};

FakeDesktop& fakeDesktop();
FakeMedia& fakeMedia();
/// The processes started since the first call; none of them is real.
std::vector<Ref<FakeProcess>>& fakeProcesses();
/// What the speech program was asked to say since the last look, and said to its end: each process started meanwhile
/// ends in turn as if it had run its course, so that the texts that wait for it start and are taken too. A text whose
/// process was cut off was not heard.
QStringList hearSpeech();

} // namespace lm::test
