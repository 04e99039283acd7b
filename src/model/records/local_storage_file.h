#pragma once

#include "model/records/project_file.h"

namespace lm {

/// One entry of the local project store's index, as the file lists show it.
class LocalStorageFile final : public LMFile {
public:
    explicit LocalStorageFile(const Value& entry);

    /// The path of a file in the store's folder; empty for a name that would lead out of it.
    static QString pathInStore(const QString& fileName);

    const QString& filePathName() const { return _filePathName; }
    /// The moment of the save, in milliseconds since 1970.
    qint64 timeStamp() const { return _timeStamp; }
    QDateTime date() const { return QDateTime::fromMSecsSinceEpoch(_timeStamp); }
    /// The paths of the project file and of its thumbnail.
    QString file() const { return pathInStore(_filePathName); }
    QString thumb() const { return pathInStore(_thumbPathName); }

    Ref<ProjectFile> toProjectFile() const;
    QString toString() const { return "LocalStorageFile: " + name(); }

private:
    QString _filePathName;
    QString _thumbPathName;
    qint64 _timeStamp;
};

} // namespace lm
