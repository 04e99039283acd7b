/*
 * Builds a list entry from the index of the local project store and turns it into a `ProjectFile`
 * when needed. Only names and the time stamp are kept; full paths are derived from them at each
 * call through `pathInStore()`.
 */
#include "model/records/local_storage_file.h"

#include "platform/runtime/paths.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"

namespace lm {

LocalStorageFile::LocalStorageFile(const Value& entry)
    : _filePathName(entry["filePathName"].toString()), _thumbPathName(entry["thumbPathName"].toString()),
      _timeStamp(toInt64(entry["timeStamp"].toNumber())) {
    // Cuts the name at the time stamp: with 1700000000000, "Plan.1700000000000.x" becomes "Plan".
    // A name without the stamp stays whole.
    setName(entry["name"].toString().section('.' + QString::number(_timeStamp), 0, 0));
    setDescription(entry["description"].toString());
    setExtension(entry["extension"].toString());
    setCreationDate(make<ExtendedDate>(date()));
    thumbPath = runtime::fileUrl(thumb());
}

QString LocalStorageFile::pathInStore(const QString& fileName) {
    // A name that is not a single path segment gives an empty path.
    return runtime::pathSegment(fileName) ? FileHandler::applicationStorageDirectory("projects/" + fileName)
                                          : QString();
}

Ref<ProjectFile> LocalStorageFile::toProjectFile() const {
    auto project = make<ProjectFile>();
    // The setters replace the default name and extension that the `ProjectFile` constructor filled
    // in.
    project->setNativePath(file());
    project->setName(name());
    project->setDescription(description());
    project->setExtension(extension());
    project->isLocalFile = true;
    project->setCreationDate(make<ExtendedDate>(date()));
    project->thumbPath = runtime::fileUrl(thumb());
    return project;
}

} // namespace lm
