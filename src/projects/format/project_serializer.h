#pragma once

/// A project file is three texts (extension, format version, date), each behind its two-byte length, and then the AMF3
/// record, deflated and wrapped in a zlib stream. Older files are that payload alone.

#include "model/records/module_info.h"
#include "model/records/project_file.h"

namespace lm {

struct ProjectModelData {
    /// Null when no registered module has the project's file type.
    Ref<ModuleInfo> moduleInfo;
    Ref<ProjectFile> projectFile;
};

struct ProjectSerializer {
    ProjectSerializer() = delete;

    /// The largest record a file may expand to: hundreds of slides with their pictures, or a recording of a large
    /// scene, fit many times.
    static constexpr qsizetype MaxRecordSize = 64 * 1024 * 1024;
    /// What the outer stream of a file may expand to: the inner stream, which hardly shrinks in the outer one.
    static qsizetype deflatedLimit(const QByteArray& payload);
    /// What the record of a file may expand to: a small file may hold a record of some size, a large one more.
    static qsizetype recordLimit(const QByteArray& payload);

    /// The file of a project, with the user as its latest modifier and the camera as it stands now. The project must
    /// carry its module's state, and is not changed.
    static QByteArray serialize(const ProjectFile& project);
    /// Reads a file into `project`, or into a new one. Nothing for a file without a record; throws for a damaged one.
    /// Either way `project` then stays as it was.
    static std::optional<ProjectModelData> deserialize(const QByteArray& bytes, Ref<ProjectFile> project = nullptr);
    /// How a file that did not read looks from outside: it may not be a project file at all.
    enum class Look { Foreign, ThisVersion, OtherVersion };
    static Look lookOf(const QByteArray& bytes);
    /// The same file with another description, and the user as its latest modifier. Throws when it cannot be read.
    static QByteArray withDescription(const QByteArray& bytes, const QString& description);
};

struct AnimationSerializer {
    AnimationSerializer() = delete;

    /// The recording as it was stored. Throws for anything but a recording file with its header.
    static Ref<AnimationFile> deserialize(const QByteArray& bytes);
    /// The file of a recording as it stands, for content made outside a running program: no modifier and no camera
    /// are added.
    static QByteArray serialize(const AnimationFile& recording);
};

} // namespace lm
