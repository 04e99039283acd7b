#include "platform/runtime/window/application.h"

#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/core/time_sources.h"
#include "platform/runtime/window/graphics.h"

#include <QApplication>
#include <QSurfaceFormat>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace lm::runtime {
namespace {

Global<std::optional<int>> requestedExitCode;
Global<bool> isLoopRunning;

// A signal handler may touch nothing else, so the loop looks here from time to time.
volatile std::sig_atomic_t wasInterrupted = 0;

/// How long the loop has to answer an interruption before the alarm ends the process.
constexpr unsigned GraceSeconds = 3;

void noteInterruption(int signal) {
    // Only calls that are safe in a handler: a second signal of the kind ends the process at once, and so does the
    // alarm when one long call keeps the loop from ever looking.
    const int savedErrno = errno;
    wasInterrupted = 1;
    std::signal(signal, SIG_DFL);
    std::signal(SIGALRM, SIG_DFL);
    alarm(GraceSeconds);
    errno = savedErrno;
}

} // namespace

Application::Application(int& argc, char** argv) {
    prepareQt();
    _qt = std::make_unique<QApplication>(argc, argv);
    _qt->setQuitOnLastWindowClosed(false);
    _time = std::make_unique<RealTime>();
}

Application::~Application() {
    resetGlobals();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Application::returnFreedMemorySoon() {
    static bool isDue = false;
    if (isDue || !QCoreApplication::instance())
        return;
    isDue = true;
    QTimer::singleShot(1000, QCoreApplication::instance(), [] {
        isDue = false;
        returnFreedMemory();
    });
}

void Application::prepareQt() {
    // The web view composes its pages through the window's context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat::setDefaultFormat(contextFormat());
}

int Application::run(const std::function<void()>& start) {
    std::signal(SIGINT, noteInterruption);
    std::signal(SIGTERM, noteInterruption);
    QTimer watch;
    watch.callOnTimeout([] {
        // The loop answers, so the program ends its own way, however long that takes.
        if (wasInterrupted) {
            alarm(0);
            exit();
        }
    });
    watch.start(250);

    QTimer::singleShot(0, &watch, [&start] {
        isLoopRunning = true;
        try {
            start();
        } catch (...) {
            reportCurrentException();
            exit(1);
        }
    });
    const int code = exitCode() ? *exitCode() : _qt->exec();
    isLoopRunning = false;
    return code;
}

void Application::exit(int code) {
    if (!exitCode())
        requestedExitCode = code;
    if (isLoopRunning)
        QCoreApplication::exit(*exitCode());
}

std::optional<int> Application::exitCode() {
    return requestedExitCode.get();
}

} // namespace lm::runtime
