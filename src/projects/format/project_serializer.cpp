#include "projects/format/project_serializer.h"

#include "foundation/util/format_util.h"
#include "foundation/util/log.h"
#include "model/records/class_aliases.h"
#include "model/records/user.h"
#include "platform/codec/amf3.h"
#include "platform/codec/compression.h"
#include "platform/codec/stream_decompressor.h"
#include "services/lang/message.h"
#include "shell/modules/application_module.h"
#include "viewmanager/cameracontroller/lm_camera_controller.h"
#include "viewmanager/view_3d_manager.h"
#include "webapi/web_command.h"

namespace lm {
namespace {

using codec::Compression;

constexpr auto FormatVersion = "0.1.0";

/// Stands in a record for the module's state: bytes that no text holds, and that nothing else in a record holds.
const QByteArray StateMark = QByteArray::fromHex("ff4c6dfe5374ff61fe7465ff4d61fe72");

/// The head of an AMF3 byte array of that length: its marker, and the length as a variable-length integer.
QByteArray byteArrayHead(qsizetype length) {
    const auto value = static_cast<std::uint32_t>(length) << 1 | 1;
    QByteArray head(1, char(0x0C));
    if (value >= 0x200000) {
        head += char(value >> 22 | 0x80);
        head += char((value >> 15 & 0x7F) | 0x80);
        head += char((value >> 8 & 0x7F) | 0x80);
        return head += char(value & 0xFF);
    }
    if (value >= 0x4000)
        head += char(value >> 14 | 0x80);
    if (value >= 0x80)
        head += char((value >> 7 & 0x7F) | 0x80);
    return head += char(value & 0x7F);
}

/// Puts a mark in the record where its state's bytes go, and sets them aside in `state`; a record whose state is empty
/// stays as it is.
void setStateAside(ProjectFile& record, QByteArray& state) {
    const auto& serialized = record.serialized;
    if (!serialized || serialized->isEmpty())
        return;
    const auto standIn = serialized->copy();
    standIn->data = StateMark;
    state = serialized->bytes();
    record.serialized = standIn;
}

/// A clone of the project whose state is a mark, the state's bytes set aside in `state` (see `setStateAside`).
Ref<ProjectFile> cloneWithoutState(const ProjectFile& project, QByteArray& state) {
    auto record = project.clone();
    setStateAside(*record, state);
    return record;
}

/// Makes a file of the record, but for its compression. A record whose state was set aside (`cloneWithoutState`)
/// has its mark taken out, and the state goes there when it is packed.
UnpackedProjectFile writeRecord(const Ref<ProjectFile>& record, const QByteArray& state = {}) {
    codec::ByteWriter file;
    file.writeText(record->extension());
    file.writeText(FormatVersion);
    file.writeText(DateUtil::toShortDateTimeString(Clock::date()));
    codec::Amf3Writer amf3;
    auto values = ProjectSerializer::valuesBudget();
    amf3.budget = &values;
    amf3.writeValue(record);
    UnpackedProjectFile unpacked{file.bytes(), amf3.bytes()};
    qsizetype size = unpacked.record.size();
    if (!state.isEmpty()) {
        const QByteArray mark = byteArrayHead(StateMark.size()) + StateMark;
        const qsizetype at = unpacked.record.indexOf(mark);
        if (at < 0 || unpacked.record.indexOf(mark, at + 1) >= 0)
            throw Error("ProjectSerializer: the state's place in the record is not clear");
        unpacked.rest = unpacked.record.mid(at + mark.size());
        unpacked.record.truncate(at);
        unpacked.state = state;
        unpacked.splits = true;
        size = unpacked.record.size() + byteArrayHead(state.size()).size() + state.size() + unpacked.rest.size();
    }
    if (size > ProjectSerializer::MaxRecordSize || state.size() > codec::MaxAmf3Length)
        throw codec::SizeError(QString("ProjectSerializer: the file would hold %1 MiB, more than the %2 MiB that a "
                                       "file may hold")
                                   .arg(size >> 20)
                                   .arg((ProjectSerializer::MaxRecordSize + 1) >> 20));
    return unpacked;
}

/// Signs the record as the user's work, and makes a file of it, but for its compression.
UnpackedProjectFile writeFile(const Ref<ProjectFile>& record, const QByteArray& state = {}) {
    const auto modifier = make<Author>();
    modifier->parse(User::getInstance());
    record->addModifier(modifier);
    return writeRecord(record, state);
}

Ref<ProjectFile> readPayload(const QByteArray& payload) {
    registerModelClassAliases();
    // Both layers are inflated as the record is read; deflated data hardly shrinks again, so the outer layer may
    // grow little beyond the record.
    const std::vector<codec::Layer> layers{
        {Compression::Zlib, ProjectSerializer::MaxRecordSize + ProjectSerializer::MaxRecordSize / 8},
        {Compression::Deflate, ProjectSerializer::MaxRecordSize}};
    const auto expanding = codec::expandingThrough(payload, layers);
    codec::Amf3Reader reader(expanding.back()->source());
    auto values = ProjectSerializer::valuesBudget();
    reader.budget = &values;
    // The module's state, nearly all of a large record, is passed over and left in the file, to be inflated again as
    // the module reads it; only it may be larger than a thumbnail. The whole record is still inflated here, so damage
    // anywhere in it is found now.
    reader.setsAsideBytesOver = ProjectSerializer::MaxThumbnailSize;
    const Value value = reader.readValue();
    reader.skipRest(ProjectSerializer::MaxTrailingBytes);
    for (const auto& aside : reader.setAside()) {
        const auto state = aside.owner.asObject<SerializedObject>();
        if (!state || aside.member != "data")
            throw codec::FormatError("ProjectSerializer: a large byte array lies where a record holds none");
        state->leaveInFile({payload, layers, aside.at, aside.length});
    }
    return value.asObject<ProjectFile>();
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

QByteArray UnpackedProjectFile::pack(const std::function<void(double)>& progress) const {
    // The inner layer takes nearly all of the time.
    const auto inner = [&](double fraction) {
        if (progress)
            progress(fraction * 0.9);
    };
    const auto outer = [&](double fraction) {
        if (progress)
            progress(0.9 + fraction * 0.1);
    };
    // The module's state, nearly all of the record, is compressed where it lies rather than copied in.
    const QByteArray stateHead = splits ? byteArrayHead(state.size()) : QByteArray();
    const std::vector<QByteArrayView> whole =
        splits ? std::vector<QByteArrayView>{record, stateHead, state, rest} : std::vector<QByteArrayView>{record};
    return head + codec::compress(codec::compressJoined(whole, Compression::Deflate, inner), Compression::Zlib, outer);
}

QByteArray ProjectSerializer::serialize(const ProjectFile& project) {
    return serializeUnpacked(project).pack();
}

UnpackedProjectFile ProjectSerializer::serializeUnpacked(const ProjectFile& project) {
    if (!project.serialized)
        throw Error("ProjectSerializer.serialize(): SerializedObject in project file is null. Nothing to serialize.");
    QByteArray state;
    const auto record = cloneWithoutState(project, state);
    record->isEditable = project.saveAsEditableProject;
    record->setData({});
    // Files are passed around, and the service's addresses may carry the key to their owner's other files.
    record->fileURL = withoutSecrets(record->fileURL);
    record->thumbPath = withoutSecrets(record->thumbPath);
    record->cameraSettings = View3DManager::rootLayer()->controller()->serialize();
    if (const auto* module = ApplicationModule::instance(); module && record->version.isEmpty())
        record->version = module->version();
    return writeFile(record, state);
}

codec::Amf3Budget ProjectSerializer::valuesBudget() {
    codec::Amf3Budget budget(MaxRecordValuesMemory);
    budget.allowContent(MaxTextsMemory);
    budget.allowBytesIn("SerializedObject", codec::MaxAmf3Length, 1);
    for (const QString file : {"ProjectInfo", "TemplateFile", "AnimationFile"})
        budget.allowBytesIn(file, MaxThumbnailSize, 1);
    return budget;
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
    QByteArray state;
    setStateAside(*record, state);
    return writeFile(record, state).pack();
}

QByteArray AnimationSerializer::serialize(const AnimationFile& recording) {
    return serializeUnpacked(recording).pack();
}

UnpackedProjectFile AnimationSerializer::serializeUnpacked(const AnimationFile& recording) {
    QByteArray state;
    const auto record = cloneWithoutState(recording, state);
    return writeRecord(record, state);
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
