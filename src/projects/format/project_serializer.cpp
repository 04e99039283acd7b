#include "projects/format/project_serializer.h"

#include "foundation/util/format_util.h"
#include "foundation/util/log.h"
#include "model/records/class_aliases.h"
#include "model/records/user.h"
#include "platform/codec/amf3.h"
#include "platform/codec/compression.h"
#include "services/lang/message.h"
#include "shell/modules/application_module.h"
#include "viewmanager/cameracontroller/lm_camera_controller.h"
#include "viewmanager/view_3d_manager.h"
#include "webapi/web_command.h"

namespace lm {
namespace {

using codec::Compression;

constexpr auto FormatVersion = "0.1.0";

/// Signs the record as the user's work, and makes a file of it.
QByteArray writeRecord(const Ref<ProjectFile>& record) {
    codec::ByteWriter file;
    file.writeText(record->extension());
    file.writeText(FormatVersion);
    file.writeText(DateUtil::toShortDateTimeString(Clock::date()));
    file.writeBytes(
        codec::compress(codec::compress(codec::encodeAmf3(record), Compression::Deflate), Compression::Zlib));
    return file.bytes();
}

QByteArray writeFile(const Ref<ProjectFile>& record) {
    const auto modifier = make<Author>();
    modifier->parse(User::getInstance());
    record->addModifier(modifier);
    return writeRecord(record);
}

Ref<ProjectFile> readPayload(const QByteArray& payload) {
    registerModelClassAliases();
    const QByteArray deflated =
        codec::decompress(payload, Compression::Zlib, ProjectSerializer::deflatedLimit(payload));
    const QByteArray record =
        codec::decompress(deflated, Compression::Deflate, ProjectSerializer::recordLimit(payload));
    codec::Amf3Reader reader(record);
    // The record is a few texts and numbers around the module's state, which is bytes.
    reader.memoryLimit = 2 * record.size() + 4 * 1024 * 1024;
    return reader.readValue().asObject<ProjectFile>();
}

/// Reads on from behind the extension. Null for another version of the format.
Ref<ProjectFile> readAfterExtension(codec::ByteReader& file) {
    const QString version = file.readText();
    file.readText();
    return version == FormatVersion ? readPayload(file.readRest()) : nullptr;
}

Ref<ProjectFile> readRecord(const QByteArray& bytes) {
    try {
        if (auto record = readPayload(bytes))
            return record;
    } catch (const codec::SizeError&) {
        // A header begins with the length of a short text; a stream that large can only have been the file itself.
        if (bytes.at(0) != 0)
            throw;
    } catch (const codec::FormatError&) {
        // The usual case: the file has a header.
    }
    codec::ByteReader file(bytes);
    file.readText();
    return readAfterExtension(file);
}

void copyContent(const ProjectFile& record, ProjectFile& target) {
    target.fileTypeId = record.fileTypeId;
    target.originId = record.originId;
    target.serialized = record.serialized;
    target.cameraSettings = record.cameraSettings;
    target.isEditable = record.isEditable;
    target.jpgThumb = record.jpgThumb;
    target.setName(record.name());
    target.setDescription(record.description());
    if (record.author())
        target.setAuthor(record.author()->clone());
    if (record.modifiers)
        target.modifiers = record.modifiers;
}

} // namespace

qsizetype ProjectSerializer::deflatedLimit(const QByteArray& payload) {
    // Compressed data compresses little again: only a small file built to expand grows much in the first step.
    return std::min(MaxRecordSize, std::max<qsizetype>(4 * 1024 * 1024, 64 * payload.size()));
}

qsizetype ProjectSerializer::recordLimit(const QByteArray& payload) {
    // Even a file of blank slides shrinks to no less than a thousandth; one that would grow further was made to.
    return std::min(MaxRecordSize, std::max<qsizetype>(16 * 1024 * 1024, 1024 * payload.size()));
}

QByteArray ProjectSerializer::serialize(const ProjectFile& project) {
    if (!project.serialized)
        throw Error("ProjectSerializer.serialize(): SerializedObject in project file is null. Nothing to serialize.");
    const auto record = project.clone();
    record->isEditable = project.saveAsEditableProject;
    record->setData({});
    // Files are passed around, and the service's addresses may carry the key to their owner's other files.
    record->fileURL = withoutSecrets(record->fileURL);
    record->thumbPath = withoutSecrets(record->thumbPath);
    record->cameraSettings = View3DManager::rootLayer()->controller()->serialize();
    if (const auto* module = ApplicationModule::instance(); module && record->version.isEmpty())
        record->version = module->version();
    return writeFile(record);
}

std::optional<ProjectModelData> ProjectSerializer::deserialize(const QByteArray& bytes, Ref<ProjectFile> project) {
    const auto record = bytes.isEmpty() ? nullptr : readRecord(bytes);
    if (!record) {
        Log::error(QString("ProjectSerializer.deserialize($data)::") + (bytes.isEmpty() ? '1' : '3'),
                   Message::READ_FILE_ERROR());
        return std::nullopt;
    }
    if (!project)
        project = make<ProjectFile>();
    copyContent(*record, *project);
    return ProjectModelData{moduleCatalog().getModuleByFileID(record->fileTypeId), project};
}

ProjectSerializer::Look ProjectSerializer::lookOf(const QByteArray& bytes) {
    static const QRegularExpression versionText("^\\d+(\\.\\d+)+$");
    // A file without header is its zlib stream: deflated, with a window of at most 32 KiB, and a checksum of its
    // header.
    const auto byte = [&](qsizetype at) { return at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : 0u; };
    if (const unsigned first = byte(0); (first & 0x0F) == 8 && first >> 4 <= 7 && (first << 8 | byte(1)) % 31 == 0)
        return Look::ThisVersion;
    try {
        codec::ByteReader file(bytes);
        file.readText();
        const QString version = file.readText();
        file.readText();
        if (version == FormatVersion)
            return Look::ThisVersion;
        return versionText.match(version).hasMatch() ? Look::OtherVersion : Look::Foreign;
    } catch (const Error&) {
        return Look::Foreign;
    }
}

QByteArray ProjectSerializer::withDescription(const QByteArray& bytes, const QString& description) {
    const auto record = readRecord(bytes);
    if (!record)
        throw Error(Message::READ_FILE_ERROR());
    record->setDescription(description);
    return writeFile(record);
}

QByteArray AnimationSerializer::serialize(const AnimationFile& recording) {
    return writeRecord(recording.clone());
}

Ref<AnimationFile> AnimationSerializer::deserialize(const QByteArray& bytes) {
    if (bytes.isEmpty())
        throw Error("AnimationSerializer.deserialize(): there is no input.");
    codec::ByteReader file(bytes);
    if (file.readText() != "lpl")
        throw Error("File is not a Lumetras Player File.");
    auto recording = as<AnimationFile>(readAfterExtension(file));
    if (!recording)
        throw Error(Message::READ_FILE_ERROR());
    return recording;
}

} // namespace lm
