#pragma once

#include <functional>
#include <memory>
#include <optional>

class QApplication;

namespace lm {
class RealTime;
}

namespace lm::runtime {

/// The process: Qt, the real clock and the event loop. `main` makes one on its stack, before anything else.
///
///     return runtime::Application(argc, argv).run([] { nativeStage().addChild(make<Main>()); });
class Application {
public:
    Application(int& argc, char** argv);
    /// Resets the globals while Qt and the GL context still exist.
    ~Application();

    /// Calls `start` in the loop's first turn and runs until `exit`, which closing the main window calls too, as do
    /// SIGINT and SIGTERM. Answers the exit code: 1 when `start` throws. When one call holds the loop for a few seconds
    /// after such a signal, SIGALRM ends the process; a second signal ends it at once.
    int run(const std::function<void()>& start);

    /// Ends the loop after the current turn. The first code given counts. Without a loop it is only remembered.
    static void exit(int code = 0);
    /// What `exit` was given, if it was called.
    static std::optional<int> exitCode();

    /// The settings that must precede the `QApplication`, for programs that make their own.
    static void prepareQt();

    /// Has each block of `LargeBlock` bytes or more mapped on its own, so that it goes back to the system when it is
    /// freed. Left to itself the C library raises that bound to the largest block freed so far: after the first
    /// drawing overlay a canvas of 8 MB comes from the heap, and the process keeps the pages of every closed one.
    /// The constructor calls it; programs that make their own `QApplication` may too.
    static void returnLargeBlocks();
    static constexpr int LargeBlock = 1 << 20;

private:
    std::unique_ptr<QApplication> _qt;
    std::unique_ptr<RealTime> _time;
};

} // namespace lm::runtime
