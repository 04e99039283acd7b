/*
 * Runs an external program through QProcess and turns its signals into the events of Process.
 * startProcess calls the replaceable launcher, which by default makes a SystemProcess, and that
 * starts the program in its constructor. Each reported ending goes through endWithExit or
 * endWithFailure, which give up the hold on itself and let only the first ending be dispatched.
 */
#include "platform/runtime/process.h"

#include "platform/core/global.h"
#include "platform/runtime/qt_relay.h"

#include <QProcess>
#include <QStandardPaths>

namespace lm::runtime {
namespace {

class SystemProcess final : public Process {
public:
    explicit SystemProcess(const Command& command) {
        _process.setProgram(command.program);
        _process.setArguments(command.arguments);
        _process.setWorkingDirectory(command.workingDirectory);
        if (command.isDetached)
            startDetached();
        else
            start(command.isQuiet);
    }

    void write(const QByteArray& bytes) override {
        if (_process.state() != QProcess::NotRunning)
            _process.write(bytes);
    }
    void closeInput() override { _process.closeWriteChannel(); }
    void kill() override { _process.kill(); }

private:
    void start(bool isQuiet) {
        _relay.connect(&_process, &QProcess::readyReadStandardOutput,
                       [this] { forward(OUTPUT, _process.readAllStandardOutput()); });
        _relay.connect(&_process, &QProcess::readyReadStandardError,
                       [this] { forward(ERROR_OUTPUT, _process.readAllStandardError()); });
        // A program that returns 3 gives 3; one that was killed or crashed has no exit code of its
        // own and gives -1.
        _relay.connect(&_process, &QProcess::finished, [this] {
            endWithExit(_process.exitStatus() == QProcess::NormalExit ? _process.exitCode() : -1);
        });
        // Other errors are passed over: after a crash, for one, finished arrives as well and
        // reports the end.
        _relay.connect(&_process, &QProcess::errorOccurred, [this] {
            if (_process.error() == QProcess::FailedToStart)
                fail();
        });
        if (isQuiet) {
            _process.setStandardInputFile(QProcess::nullDevice());
            _process.setStandardOutputFile(QProcess::nullDevice());
            _process.setStandardErrorFile(QProcess::nullDevice());
        }
        _process.start();
    }

    void startDetached() {
        // The program starts at once, in the capture; only the outcome waits for a later turn,
        // when the caller has had the chance to add listeners.
        after(0ms, [this, hasStarted = _process.startDetached()] { hasStarted ? endWithExit(0) : fail(); });
    }

    void forward(const EventType<QByteArray>& type, const QByteArray& bytes) {
        if (!bytes.isEmpty())
            dispatch(type, bytes);
    }

    void fail() {
        endWithFailure(QStringLiteral("Cannot start %1: %2").arg(_process.program(), _process.errorString()));
    }

    void onDispose() override {
        // The relay passes nothing on for a disposed owner, so this kill brings no EXIT. The wait
        // blocks for a second at most.
        _process.kill();
        _process.waitForFinished(1000);
        Process::onDispose();
    }

    QProcess _process;
    // Declared after _process and so destroyed before it, which drops the signals still queued.
    QtRelay _relay{this};
};

using Launcher = std::function<Ref<Process>(const Command&)>;
Global<Launcher> launcher{[] { return Launcher([](const Command& command) { return make<SystemProcess>(command); }); }};

} // namespace

void Process::endWithExit(int code) {
    // letGo may drop the last other reference, and the members are still needed after it.
    const auto self = ref(this);
    letGo();
    if (!std::exchange(_hasEnded, true))
        dispatch(EXIT, code);
}

void Process::endWithFailure(const QString& reason) {
    const auto self = ref(this);
    letGo();
    if (!std::exchange(_hasEnded, true))
        dispatch(FAILED, reason);
}

Ref<Process> startProcess(const Command& command) {
    return processLauncher()(command);
}

Launcher& processLauncher() {
    return launcher;
}

QString findProgram(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

} // namespace lm::runtime
