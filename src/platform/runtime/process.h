#pragma once

#include "platform/core/event_dispatcher.h"

#include <QStringList>

#include <functional>

namespace lm::runtime {

/// A program with its arguments, which reach it as they are: no shell is involved.
struct Command {
    QString program; ///< a full path, or a name to be found on the search path
    QStringList arguments;
    QString workingDirectory;
    /// The program goes its own way and outlives this one. It reports no output, and EXIT with 0 once it has started.
    bool isDetached = false;
    /// Its input is empty and its output goes nowhere, so no output is reported, and what it starts in turn can
    /// outlive it without losing its pipes.
    bool isQuiet = false;
};

/// A running program. It holds itself until it ends; disposing it, or the end of this program, kills it without any
/// further event. Events come from the loop, and the last is either EXIT or FAILED.
class Process : public EventDispatcher {
public:
    static constexpr EventType<QByteArray> OUTPUT{"standardOutputData"};
    static constexpr EventType<QByteArray> ERROR_OUTPUT{"standardErrorData"};
    /// Carries the exit code; -1 when the program was killed or crashed.
    static constexpr EventType<int> EXIT{"exit"};
    /// The program could not be started; carries the reason.
    static constexpr EventType<QString> FAILED{"failed"};

    /// To the program's standard input.
    virtual void write(const QByteArray& bytes) = 0;
    virtual void closeInput() = 0;
    /// Ends the program by force; EXIT follows.
    virtual void kill() = 0;

    /// From the start until just before the last event.
    bool isRunning() const { return !_hasEnded && !isDisposed(); }

protected:
    void construct() override { holdSelf(); }
    void endWithExit(int code);
    void endWithFailure(const QString& reason);

private:
    bool _hasEnded = false;
};

Ref<Process> startProcess(const Command& command);

/// What `startProcess` calls. Tests replace it to stand in for the tools of other systems.
std::function<Ref<Process>(const Command&)>& processLauncher();

/// The full path of a program on the search path, or the empty text.
QString findProgram(const QString& name);

} // namespace lm::runtime
