#pragma once

#include <QStringList>

namespace lm {

/// The outside programs that this one runs.
struct Tools {
    Tools() = delete;

    /// The path of the MP3 encoder, ready to run; empty where there is none. On Linux it is the installed `lame`. On
    /// macOS and Windows the build that ships in the installation's "tools" folder ("Mac_Lame", "Win_Lame") is put
    /// into the storage folder at first use; a failure to write it throws.
    static QString LAME();
    /// Deletes what `LAME` put into the storage folder.
    static void cleanUp();
};

struct FileUtil {
    FileUtil() = delete;

    /// Starts the system's chmod and returns at once. A failure is logged.
    static void chmod(const QString& path, const QString& mode);
    /// Full paths; none for a file or a missing path.
    static QStringList getDirContent(const QString& folder);
};

} // namespace lm
