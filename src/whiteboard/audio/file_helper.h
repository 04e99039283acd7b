#pragma once

#include "platform/core/global.h"

#include <QByteArray>
#include <QString>

namespace lm::whiteboard {

/// Writes, reads and deletes files below one folder. Failures to write or delete throw.
struct FileHelper {
    FileHelper() = delete;

    /// Where relative names lead: the storage folder unless set.
    static QString defaultPath();
    static void setDefaultPath(const QString& folder);

    /// Creates or replaces the file; answers its full path.
    static QString write(const QString& name, const QByteArray& data);
    /// Empty when there is no such file.
    static QByteArray read(const QString& name);
    /// An absolute path stands for itself.
    static void remove(const QString& name);
    static QString resolve(const QString& name);
};

} // namespace lm::whiteboard
