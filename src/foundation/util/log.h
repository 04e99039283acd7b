#pragma once

#include "platform/core/global.h"

namespace lm {

/// The program's log. `source` is the calling class and method, as in "FileUtil.onExitError(event)".
///
/// While the web service is available, warnings and errors are reported to it and information lines are dropped.
/// Otherwise, or with `omitReport`, the line goes to "log/log.txt" in the storage folder, and unless it is information,
/// to the console too. Nothing here throws. Never log a password or a token.
struct Log {
    Log() = delete;

    static void info(const QString& source, const QString& message, bool omitReport = false);
    static void warning(const QString& source, const QString& message, bool omitReport = false);
    static void error(const QString& source, const QString& message, bool omitReport = false);

    /// Writes to the diagnostic console, which is standard error.
    static void print(const QString& text);

    /// Takes the source and message of a line to be reported. The configuration fills this slot with `trackError`;
    /// until then every line is written locally.
    static inline Global<Callback<QString, QString>> reporter;
};

} // namespace lm
