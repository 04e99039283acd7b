#pragma once

#include "platform/core/event_dispatcher.h"

#include <QStringList>

namespace lm::runtime {

/// What went wrong with the program's own files in the storage folder in this run, so that the program can tell the
/// user once instead of only the log: the writes that failed where no caller tells the user (the settings, the
/// program's key, the files of the first start), and whatever stood in the way of a file and was moved aside.
///
/// A run begins with none; the program decides when to show them.
class StorageFaults final : public EventDispatcher {
public:
    /// With the failure's message.
    static constexpr EventType<QString> WRITE_FAILED{"writeFailed"};
    /// With the place that the set-aside thing has now.
    static constexpr EventType<QString> SET_ASIDE{"setAside"};

    /// For a file that the program reads and replaces: a folder, or a file that cannot be read, is moved aside as
    /// "<name>.damaged" (replacing an older one), so that the file can be made anew. Answers whether the place is
    /// free or holds a readable file now. Paths outside the storage folder are left alone.
    bool clearTheWay(const QString& path);
    /// For a write that fails where nobody else tells the user. A path outside the storage folder is not noted.
    void noteWriteFailure(const QString& path, const QString& message);

    const QStringList& setAside() const { return _setAside; }
    const QStringList& writeFailures() const { return _writeFailures; }

private:
    QStringList _setAside;
    QStringList _writeFailures;
};

StorageFaults& storageFaults();

/// Whether a full path lies inside the storage folder.
bool isInStorage(const QString& path);

} // namespace lm::runtime
