#pragma once

#include "animator/records/slide_data.h"
#include "animator/records/subtitle.h"
#include "model/records/serialized_object.h"
#include "model/records/version_data.h"

#include <memory>

namespace lm::animator {

/// The saved state of a lesson module inside a project file. Stored as "LPLProject".
class LPLProject : public Object {
public:
    const PropertyTable& properties() const override;

    QString currentModelId;
    std::optional<std::vector<Ref<Subtitle>>> subtitles;
    std::optional<std::vector<Ref<SlideData>>> slides;
    QString cameraSettings;
    int frame = 0;
    QString elementStates;
    /// The label dump of every model that has labels, by model id.
    Value labels;
    std::uint32_t backgroundId = 0;
    /// Since "2.0": the module's version and each model's.
    std::optional<std::vector<Ref<VersionData>>> versionData;
    /// Since "2.0": the selected slide, -1 for none.
    int currentSlide = -1;
};

/// One stored version of the state. Only the newest writes; every one reads. The older ones tell the slides inside
/// which of their older forms to expect.
class ILPLProjectSerializer {
public:
    virtual ~ILPLProjectSerializer() = default;
    virtual QString version() const = 0;
    /// The state as one AMF3 value.
    QByteArray serialize(const Ref<LPLProject>& project) const;
    /// The same bytes, its pictures held apart (see `codec::encodeAmf3Spliced`).
    codec::SplicedBytes serializeSpliced(const Ref<LPLProject>& project) const;
    /// Null when the bytes hold something other than a state; throws `FormatError` when they do not read. The slide
    /// flags are clear again afterwards either way.
    Ref<LPLProject> deserialize(const QByteArray& bytes) const;
    /// The same, read from `input`, in memory or over a stream; this sets the reader's bounds.
    Ref<LPLProject> deserialize(codec::Amf3Reader&& input) const;

protected:
    /// The slide flag to set while reading, if any.
    virtual bool* legacyFlag() const { return nullptr; }
};

/// Writes the newest version and reads all of them, including states stored with no version at all.
class LPLProjectSerializer {
public:
    static inline const QString NoDeserializer = "LPLProject could not be deserialized. No deserializer found.";

    LPLProjectSerializer();

    /// A state in the newest layout: its version text, then the state as an AMF3 byte array. Its version and module
    /// name are left for the shell. Throws `codec::SizeError`, having made nothing, for a state that would not open
    /// again: more slides than `LessonBounds::MaxSlides`, a state beyond `LessonBounds::MaxLessonStateSize` (some
    /// 1,620 slides with pictures), or a slide picture beyond the largest.
    Ref<SerializedObject> serialize(const Ref<LPLProject>& project) const;
    /// The bytes of that state, refused in the same way, its pictures held apart for a worker to join: the main thread
    /// then copies none of them.
    codec::SplicedBytes serializeSpliced(const Ref<LPLProject>& project) const;
    /// Throws `Error` with `NoDeserializer` when no version reads it, and `codec::SizeError` (from whichever version
    /// meets it) for a state beyond `LessonBounds`: too large is not "no deserializer". A state in the newest layout is
    /// read as a stream when it was left in its file, so it is never held whole; only one stored without a version is
    /// taken whole, for the older versions to try in turn.
    Ref<LPLProject> deserialize(const SerializedObject& state) const;

    /// Newest first; the fallback for unversioned states tries them in this order, after the first.
    const std::vector<std::unique_ptr<ILPLProjectSerializer>>& serializers() const { return _serializers; }

private:
    std::vector<std::unique_ptr<ILPLProjectSerializer>> _serializers;
};

} // namespace lm::animator
