#pragma once

/// A project file is three texts (extension, format version, date), each behind its two-byte length, and then the AMF3
/// record, deflated and wrapped in a zlib stream. Older files are that payload alone.

#include "model/records/module_info.h"
#include "model/records/project_file.h"
#include "platform/codec/amf3.h"

#include <functional>

namespace lm {

struct ProjectModelData {
    /// Null when no registered module has the project's file type.
    Ref<ModuleInfo> moduleInfo;
    Ref<ProjectFile> projectFile;
};

/// A project file whose record is written but not yet compressed: plain bytes, so that a worker may finish it while
/// the window goes on.
struct UnpackedProjectFile {
    /// The file's texts, before its record.
    QByteArray head;
    /// The record's AMF3. When it `splits`, the module's state, the record's one large value, goes between its two
    /// parts as a byte array: the main thread never copies it.
    QByteArray record, state, rest;
    bool splits = false;

    /// The file, as `ProjectSerializer::serialize` would have given it; `progress` hears how far it has come.
    QByteArray pack(const std::function<void(double)>& progress = {}) const;
};

struct ProjectSerializer {
    ProjectSerializer() = delete;

    /// The largest record that a file may expand to. What a file may cost to open follows what its record holds, not
    /// how well it compressed: the record is read as it is inflated, a piece at a time, so a stream that is not a
    /// record fails at its first bytes and a large file of ours costs what its values take. The record's one large
    /// value is the module's state, a byte array, which AMF3 lets hold at most 256 MiB (a lesson of some 1,620 slides,
    /// whose pictures are stored as raw pixels); beside it lie a thumbnail and a few texts.
    static constexpr qsizetype MaxRecordSize = codec::MaxAmf3Length + 16 * 1024 * 1024;
    /// What may follow the record in its stream: our writer leaves nothing there, so a stream that goes on is not a
    /// file of ours.
    static constexpr qsizetype MaxTrailingBytes = 1024 * 1024;
    /// What the record's AMF3 values may take, their texts at two bytes a character and their arrays at their length,
    /// beside the module's state and the thumbnail: a few numbers and texts, and the author and latest modifier. The
    /// state, one byte array, is bounded by what AMF3 lets it hold, and the thumbnail by `MaxThumbnailSize`; the texts
    /// may take `MaxTextsMemory` beside it. None of them costs this or buys anything for the other values. The writer
    /// refuses more.
    static constexpr qsizetype MaxRecordValuesMemory = 4 * 1024 * 1024;
    /// The thumbnail, a JPEG of the view: some hundreds of kilobytes.
    static constexpr qsizetype MaxThumbnailSize = 8 * 1024 * 1024;
    /// The texts beside the state (a description, say), at twice their bytes: the 16 MiB that `MaxRecordSize` leaves
    /// beside the state, less the thumbnail.
    static constexpr qsizetype MaxTextsMemory = 2 * (16 * 1024 * 1024 - MaxThumbnailSize);
    /// The budget of a record, which its reader and its writer each charge.
    static codec::Amf3Budget valuesBudget();

    /// The file of a project, with the user as its latest modifier and the camera as it stands now. The project must
    /// carry its module's state, and is not changed.
    ///
    /// Every file written here opens again: a record beyond `MaxRecordSize` throws `codec::SizeError` before any
    /// byte is made, so that the caller keeps the file it had and can tell the user that the work is too large.
    static QByteArray serialize(const ProjectFile& project);
    /// The same, refused in the same way, but with the compression, which takes the longest, left to `pack`.
    static UnpackedProjectFile serializeUnpacked(const ProjectFile& project);
    /// Reads a file into `project`, or into a new one. Nothing for a file without a record; throws for a damaged one.
    /// Either way `project` then stays as it was. A file that would take more than its bounds allow (a record beyond
    /// `MaxRecordSize`, a stream that goes on past its record, values beyond `MaxRecordValuesMemory`) throws
    /// `codec::SizeError`, which is how the caller tells "too large" from "damaged".
    static std::optional<ProjectModelData> deserialize(const QByteArray& bytes, Ref<ProjectFile> project = nullptr);
    /// How a file that did not read looks from outside: it may not be a project file at all.
    enum class Look { Foreign, ThisVersion, OtherVersion };
    static Look lookOf(const QByteArray& bytes);
    /// The same file with another description, and the user as its latest modifier. Throws when it cannot be read.
    static QByteArray withDescription(const QByteArray& bytes, const QString& description);
};

struct AnimationSerializer {
    AnimationSerializer() = delete;

    /// The recording as it was stored. Throws for anything but a recording file with its header; `codec::SizeError`
    /// for one too large, as `ProjectSerializer::deserialize` does.
    static Ref<AnimationFile> deserialize(const QByteArray& bytes);
    /// The file of a recording as it stands, for content made outside a running program: no modifier and no camera
    /// are added. Throws `codec::SizeError`, having written nothing, for a record beyond `MaxRecordSize`.
    static QByteArray serialize(const AnimationFile& recording);
    /// The same, but for its compression.
    static UnpackedProjectFile serializeUnpacked(const AnimationFile& recording);
};

} // namespace lm
