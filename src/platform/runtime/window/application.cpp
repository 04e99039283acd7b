#include "platform/runtime/window/application.h"

#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/core/time_sources.h"
#include "platform/runtime/window/graphics.h"

#include <QApplication>
#include <QSurfaceFormat>
#include <QTimer>

#include <csignal>

namespace lm::runtime {
namespace {

Global<std::optional<int>> requestedExitCode;
Global<bool> isLoopRunning;

// A signal handler may touch nothing else, so the loop looks here from time to time.
volatile std::sig_atomic_t wasInterrupted = 0;

void noteInterruption(int signal) {
    wasInterrupted = 1;
    std::signal(signal, SIG_DFL);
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
        if (wasInterrupted)
            exit();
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
