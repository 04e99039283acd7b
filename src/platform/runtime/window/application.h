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

    /// Gives the pages of the heap's free blocks back to the system. The C library keeps a large block that was
    /// freed in the heap once it has freed one of its size, which lets the renderer's buffers of each frame stay in
    /// place, but a closed drawing overlay's canvas of 8 MB would then stay with the process until the heap is trimmed.
    static void returnFreedMemory();
    /// The same, once, a moment later in the loop: for what lets go of large blocks as it is disposed, when the blocks
    /// themselves go only as the last holder lets go of them.
    static void returnFreedMemorySoon();

private:
    std::unique_ptr<QApplication> _qt;
    std::unique_ptr<RealTime> _time;
};

} // namespace lm::runtime
