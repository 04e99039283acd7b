#pragma once

#include "platform/core/callback.h"

#include <QByteArray>

#include <functional>

namespace lm::runtime {

/// Byte work that would hold the window for seconds, such as compressing a large file, done on a worker of its own,
/// so that frames keep coming meanwhile.
///
/// The work is handed plain values only, captured by value, and keeps to what a worker may touch: no `Object` that the
/// main thread knows, no `Global`, no singleton. How far it has come and how it ended come back on the main thread,
/// to callbacks whose owner is still there.
///
/// Tests decide when a work ends (`setModeForTests`): by the clock, it is done on the main thread when a timer of 0 ms
/// would fire, so that time advanced ends it; held, it waits for `runHeld`.
class BackgroundWork {
public:
    enum class Mode { Away, ByTheClock, Held };

    /// Callable from the work's thread, with a fraction from 0 to 1.
    using Progress = std::function<void(double fraction)>;
    using Work = std::function<QByteArray(const Progress& progress)>;
    /// Gives the work's bytes, or throws what the work threw.
    using Outcome = std::function<QByteArray()>;

    static void start(Work work, Callback<double> onProgress, Callback<Outcome> onDone);

    /// Until the program's globals are reset, which brings back `Away`.
    static void setModeForTests(Mode mode);
    /// How many works wait for `runHeld`.
    static int heldCount();
    /// Does the works that wait, on this thread and in order, and reports each as it ends.
    static void runHeld();
};

} // namespace lm::runtime
