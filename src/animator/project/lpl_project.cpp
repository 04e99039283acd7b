/*
 * Turns a lesson project into bytes and back, with one serializer for each known version. Writing
 * uses the first serializer and wraps its AMF3 body as a version text followed by a byte array.
 * Reading tries the serializer named by that text, then falls back to the older ones on the whole
 * input. The versions share one reading routine and differ in which static flag of SlideData is
 * raised meanwhile, so that flag must be set before the body is read and cleared afterwards.
 */
#include "animator/project/lpl_project.h"

#include "animator/records/class_aliases.h"
#include "animator/records/object_vectors.h"
#include "platform/codec/amf3.h"
#include "platform/core/property_table.h"

#include <QScopeGuard>

namespace lm::animator {
namespace {

// Builds the accessors for a field that holds a list of objects: the getter wraps the list as a
// value, and the setter turns a value back into objects of type T. The static casts rely on the
// table being used with LPLProject objects alone.
template <class T, auto Field>
NamedProperty listProperty(const char* name) {
    return {
        name, [](const Object& object) { return objectVector(static_cast<const LPLProject&>(object).*Field); },
        [](Object& object, const Value& value) { static_cast<LPLProject&>(object).*Field = objectsFrom<T>(value); }};
}

class Serializer : public ILPLProjectSerializer {
public:
    Serializer(QString version, bool& (*flag)()) : _version(std::move(version)), _flag(flag) {}
    QString version() const override { return _version; }

protected:
    // Null for versions that need no flag. The stored function is called on each request, so the
    // constructor touches no flag itself.
    bool* legacyFlag() const override { return _flag ? &_flag() : nullptr; }

private:
    QString _version;
    bool& (*_flag)();
};

} // namespace

const PropertyTable& LPLProject::properties() const {
    // Built once, on the first call, and shared by all projects; it extends the base object's
    // table.
    static const PropertyTable table{Object::properties(),
                                     {
                                         property("currentModelId", &LPLProject::currentModelId),
                                         listProperty<Subtitle, &LPLProject::subtitles>("subtitles"),
                                         listProperty<SlideData, &LPLProject::slides>("slides"),
                                         property("cameraSettings", &LPLProject::cameraSettings),
                                         property("frame", &LPLProject::frame),
                                         property("elementStates", &LPLProject::elementStates),
                                         property("labels", &LPLProject::labels),
                                         property("backgroundId", &LPLProject::backgroundId),
                                         listProperty<VersionData, &LPLProject::versionData>("versionData"),
                                         property("currentSlide", &LPLProject::currentSlide),
                                     }};
    return table;
}

QByteArray ILPLProjectSerializer::serialize(const Ref<LPLProject>& project) const {
    return codec::encodeAmf3(project);
}

codec::SplicedBytes ILPLProjectSerializer::serializeSpliced(const Ref<LPLProject>& project) const {
    codec::Amf3Writer writer;
    writer.holdsLargeArrays = true;
    // The writer keeps only the address of this budget, so it has to live until the value is
    // written.
    auto values = LessonBounds::valuesBudget(LessonBounds::StateValuesMemory);
    writer.budget = &values;
    writer.writeValue(project);
    return writer.spliced();
}

Ref<LPLProject> ILPLProjectSerializer::deserialize(const QByteArray& bytes) const {
    return deserialize(codec::Amf3Reader(bytes));
}

Ref<LPLProject> ILPLProjectSerializer::deserialize(codec::Amf3Reader&& reader) const {
    // The flags are static and could still be up from elsewhere. Clearing them first leaves at
    // most this version's flag raised, and the guard lowers it again even when reading throws.
    SlideData::disableLegacyVersions();
    const auto clearFlags = qScopeGuard([] { SlideData::disableLegacyVersions(); });
    if (bool* flag = legacyFlag())
        *flag = true;
    reader.refusesUnknownAliases = true;
    auto values = LessonBounds::valuesBudget(LessonBounds::StateValuesMemory); // the slides' bodies' too
    reader.budget = &values;
    // Has to be a named local: it lasts until the read below has returned, whereas a temporary
    // would be gone at the end of this statement.
    const SlideData::ReadLimit slides;
    return reader.readValue().asObject<LPLProject>();
}

// The order matters. The first entry is the one used for writing and is skipped by the fallback in
// deserialize, which tries the others from top to bottom. The version texts are compared exactly
// with the one read, so they must stay as they are spelled.
LPLProjectSerializer::LPLProjectSerializer() {
    registerAnimatorClassAliases();
    codec::registerClassAlias<LPLProject>("LPLProject");
    _serializers.push_back(std::make_unique<Serializer>("2.0", nullptr));
    _serializers.push_back(std::make_unique<Serializer>("1.1", nullptr));
    _serializers.push_back(std::make_unique<Serializer>("1.0", &SlideData::LEGACY_BYTE_VERSION_3));
    _serializers.push_back(std::make_unique<Serializer>("lagacy 2", &SlideData::LEGACY_BYTE_VERSION_2));
    _serializers.push_back(std::make_unique<Serializer>("legacy 1", &SlideData::LEGACY_BYTE_VERSION_1));
}

codec::SplicedBytes LPLProjectSerializer::serializeSpliced(const Ref<LPLProject>& project) const {
    // A missing list counts as zero slides, and exactly the maximum still passes. This and the
    // check of the notes come before the costly encoding.
    if (const auto count = project->slides ? project->slides->size() : 0; count > LessonBounds::MaxSlides)
        throw codec::SizeError(
            QString("The lesson has %1 slides; a lesson may hold at most %2").arg(count).arg(LessonBounds::MaxSlides));
    if (project->slides)
        SlideData::refuseTooManyNotes(*project->slides);
    const auto& newest = *_serializers.front();
    const codec::SplicedBytes bytes = newest.serializeSpliced(project);
    // Measures the body alone, before the version and the byte array's head are added: a body 16
    // bytes under the maximum passes, one byte more throws. The shift by 20 rounds down to whole
    // MiB, so 5,767,168 bytes are reported as 5.
    if (bytes.size() > LessonBounds::MaxLessonStateSize - 16)
        throw codec::SizeError(QString("The lesson would take %1 MiB; a lesson may take at most %2 MiB, some 1,600 "
                                       "slides with their pictures")
                                   .arg(bytes.size() >> 20)
                                   .arg((LessonBounds::MaxLessonStateSize + 1) >> 20));
    codec::Amf3Writer output;
    output.holdsLargeArrays = true;
    output.writeText(newest.version());
    output.writeByteArray(bytes);
    return output.spliced();
}

Ref<SerializedObject> LPLProjectSerializer::serialize(const Ref<LPLProject>& project) const {
    auto state = make<SerializedObject>();
    state->data = serializeSpliced(project).joined();
    // Left empty because the version already travels inside the data, where deserialize looks for
    // it.
    state->version = QString();
    state->moduleName = QString();
    return state;
}

Ref<LPLProject> LPLProjectSerializer::deserialize(const SerializedObject& state) const {
    // An error and a null project both come out as null, which tells the caller to go on to the
    // next serializer. Forwarding picks the overload: a temporary reader is moved in, while the
    // byte array is passed by reference and can be used again.
    const auto attempt = [](const ILPLProjectSerializer& serializer, auto&& input) -> Ref<LPLProject> {
        try {
            return serializer.deserialize(std::forward<decltype(input)>(input));
        } catch (const codec::SizeError&) {
            throw; // no other version makes it smaller
        } catch (const Error&) {
            return nullptr;
        }
    };

    try {
        auto input = state.reader<codec::Amf3Reader>();
        const QString version = input.readText();
        const auto versioned = std::ranges::find(_serializers, version, &ILPLProjectSerializer::version);
        if (versioned != _serializers.end()) {
            SlideData::disableLegacyVersions();
            const qsizetype length = input.readByteArrayHead();
            // In memory the wrapped state is shared, not copied; a stream goes on into the state's own reader.
            if (auto project = attempt(**versioned, input.isStream() ? codec::Amf3Reader(input.portion(length))
                                                                     : codec::Amf3Reader(input.readBytes(length))))
                return project;
        }
    } catch (const codec::SizeError&) {
        throw;
    } catch (const Error&) {
        // Too short for a version, or no byte array after it: perhaps a state stored without a version.
    }
    // Reached when the version is unreadable or unknown, or when its serializer gave no project.
    // The bytes are taken from the state anew, not from where the reader above stopped.
    SlideData::disableLegacyVersions();
    const QByteArray bytes = state.bytes();
    // Skipping "2.0" loses nothing, since "1.1" reads in the same way, also without a flag. After
    // it come "1.0", "lagacy 2" and "legacy 1", each with its own flag, and the first project
    // obtained wins.
    for (auto serializer = _serializers.begin() + 1; serializer != _serializers.end(); ++serializer)
        if (auto project = attempt(**serializer, bytes))
            return project;
    throw Error(NoDeserializer);
}

} // namespace lm::animator
