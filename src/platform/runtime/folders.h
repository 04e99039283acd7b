#pragma once

#include <QString>

namespace lm::runtime {

/// The standard folders. None of them need exist yet.
struct Folders {
    /// Asks the system.
    Folders();

    QString storage;      ///< "$XDG_DATA_HOME/lumetras": everything that the program writes for itself
    QString installation; ///< the files shipped with the program; read only
    QString desktop;
    QString documents;
};

/// Found on first use, and again after the globals are reset. Tests may point the fields elsewhere.
Folders& folders();

/// The folder itself, or a path resolved against it (see `resolvePath`).
QString storagePath(const QString& relativePath = {});
QString installationPath(const QString& relativePath = {});
QString desktopPath(const QString& relativePath = {});
QString documentsPath(const QString& relativePath = {});

} // namespace lm::runtime
