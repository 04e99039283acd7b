#include "animator/codec/animation_encoder.h"
#include "animator/lesson_slides.h"
#include "animator/project/lpl_project.h"
#include "animator/shared_values.h"
#include "platform/codec/amf3.h"
#include "platform/codec/class_aliases.h"
#include "platform/codec/compression.h"
#include "projects/format/project_serializer.h"
#include "support/harness.h"
#include "support/heap.h"

namespace lm::animator {
namespace {

/// A slide in one of the inline forms of the oldest project states: 1 without labels and name, 2 with labels, 3 with
/// labels and name.
class InlineSlide : public Object, public codec::IExternalizable {
public:
    // Writes the fields without names, lengths or a version in front, so their order and widths
    // alone let a reader make sense of them. Changing a line here breaks the match with the legacy
    // slide readers. The id 4, the frame 24 and "states" are the values that the tests look for
    // afterwards.
    void writeExternal(codec::Amf3Writer& out) const override {
        out.write<std::int32_t>(id);
        out.write<std::int32_t>(24);
        out.writeText("cam");
        out.write<std::uint8_t>(0);
        out.writeText("states");
        out.writeText("praxel.a");
        out.write<std::uint32_t>(1);
        out.write<std::int32_t>(3000);
        for (int i = 0; i < 5; ++i)
            out.writeValue(nullptr);
        // The later forms only append: form 2 adds the labels, form 3 the labels and then the
        // name.
        if (form >= 2)
            out.writeValue(Value::map({{"showingLabels", true}}));
        if (form == 3)
            out.writeText("Inline");
    }
    // This class is used for writing alone; by the time the bytes are read, the alias belongs to
    // SlideData again.
    void readExternal(codec::Amf3Reader&) override {}

    int id = 4;
    int form = 3;
};

/// Notes what the heap holds when a reader meets it.
class HeapProbe : public Object, public codec::IExternalizable {
public:
    void writeExternal(codec::Amf3Writer&) const override {}
    // Writes no bytes, so the call to this method is all that it adds to a read: it marks the
    // moment when the reader reaches the probe's place in the record.
    void readExternal(codec::Amf3Reader&) override { heldWhenRead = lm::test::allocated(); }
    // Static because the probe is made by the reader and the test has no hold on it.
    static inline qsizetype heldWhenRead = 0;
};

struct ProjectStates : lm::test::Harness {
    ProjectStates() { AnimationEncoderV001::registerClasses(); }

    static Ref<LPLProject> project() {
        auto state = make<LPLProject>();
        state->currentModelId = "praxel.a";
        state->frame = 17;
        state->cameraSettings = R"({"pan":30})";
        state->elementStates = R"({"layers":[]})";
        state->backgroundId = 2;
        state->currentSlide = 1;
        state->subtitles = std::vector{make<Subtitle>("Shells", 0, 60)};
        auto slide = make<SlideData>();
        slide->setName("First");
        state->slides = std::vector{slide, make<SlideData>()};
        state->versionData = std::vector{make<VersionData>("praxel", 2, 1), make<VersionData>("praxel.a", 1, 0)};
        state->labels = Value::map({{"praxel.a", Value::map({{"showingLabels", true}})}});
        return state;
    }

    /// A project record whose slides are written in an inline form, with the version text given (none when null).
    static QByteArray inlineState(int form, const QString& version) {
        // Binds the alias of SlideData to InlineSlide for the one encoding below, so that the old
        // layout is written under the class name that real states use. The binding is global and
        // must go back to SlideData before anything is read.
        codec::registerClassAlias<InlineSlide>("AnimationState");
        auto slide = make<InlineSlide>();
        slide->form = form;
        auto slides = make<ValueList>();
        slides->type = ValueList::Type::ObjectVector;
        slides->elementAlias = "AnimationState";
        slides->items = {slide};
        auto record = Value::map({{"currentModelId", "praxel.b"}, {"slides", slides}, {"frame", 3}});
        record.asMap()->alias = "LPLProject";
        const QByteArray inner = codec::encodeAmf3(record);
        // Has to come before both returns; otherwise later tests would create InlineSlide objects,
        // whose readExternal takes nothing from the stream.
        codec::registerClassAlias<SlideData>("AnimationState");
        if (version.isNull())
            return inner;
        // Puts the version text in front and the record behind it as a byte array, the same frame
        // that the current serializer writes.
        codec::Amf3Writer output;
        output.writeText(version);
        output.writeValue(inner);
        return output.bytes();
    }

    static Ref<LPLProject> read(const QByteArray& bytes) {
        SerializedObject state;
        state.data = bytes;
        return LPLProjectSerializer().deserialize(state);
    }

    // True if a legacy switch was left on. The switches are static, so one that survived a read
    // would still be set when the next state is read.
    static bool anyFlag() {
        return SlideData::LEGACY_BYTE_VERSION_1() || SlideData::LEGACY_BYTE_VERSION_2() ||
               SlideData::LEGACY_BYTE_VERSION_3();
    }
};

TEST_F(ProjectStates, AStateComesBackAsItWasSaved) {
    const auto saved = LPLProjectSerializer().serialize(project());
    // The prefix is a length of 3, the text "2.0" and 0c, the AMF3 marker of a byte array, in
    // which the record follows.
    EXPECT_TRUE(saved->data.startsWith(QByteArray::fromHex("0003322e300c")));
    EXPECT_TRUE(saved->isReadyForSaving);
    const auto back = read(saved->data);
    EXPECT_EQ(back->currentModelId, "praxel.a");
    EXPECT_EQ(back->frame, 17);
    EXPECT_EQ(back->cameraSettings, R"({"pan":30})");
    EXPECT_EQ(back->elementStates, R"({"layers":[]})");
    EXPECT_EQ(back->backgroundId, 2u);
    EXPECT_EQ(back->currentSlide, 1);
    ASSERT_EQ(back->versionData->size(), 2u);
    EXPECT_EQ(back->versionData->at(0)->toString(), VersionData("praxel", 2, 1).toString());
    ASSERT_EQ(back->slides->size(), 2u);
    EXPECT_EQ(back->slides->at(0)->name(), "First");
    EXPECT_EQ(back->subtitles->at(0)->frameEnd(), 60);
    EXPECT_TRUE(back->labels["praxel.a"]["showingLabels"].toBool());
    EXPECT_FALSE(anyFlag());
}

TEST_F(ProjectStates, ALessonAndATakeWithTheirPicturesHeldApartAreTheBytesThatAPlainWriterMakes) {
    // Slides with pictures of their own and slides of one view, which share theirs.
    const auto slides = test::lessonSlides(3, 4);
    auto lesson = project();
    lesson->slides = slides;
    const LPLProjectSerializer serializer;
    // Builds the expected bytes by hand, with everything in one buffer, as the measure for the
    // spliced form.
    codec::Amf3Writer plain;
    plain.writeText(serializer.serializers().front()->version());
    plain.writeValue(codec::encodeAmf3(lesson));
    const codec::SplicedBytes state = serializer.serializeSpliced(lesson);
    // There is one piece for each slide, also where several slides share one picture, and joining
    // them must give the plain writer's bytes exactly.
    EXPECT_EQ(state.pieces.size(), slides.size()) << "each slide's picture is held, not copied";
    EXPECT_TRUE(state.joined() == plain.bytes());
    EXPECT_TRUE(serializer.serialize(lesson)->data == plain.bytes());

    AnimationEncoderV001 take;
    take.data()->slides = slides;
    const QByteArray record = take.encodeRecord();
    const codec::SplicedBytes held = take.encodeRecordSpliced();
    EXPECT_EQ(held.pieces.size(), slides.size());
    EXPECT_TRUE(held.joined() == record);
}

TEST_F(ProjectStates, EveryStoredVersionReads) {
    struct Case {
        const char* version;
        int form;
        QString name;
        bool hasLabels;
    };
    // These version texts are what stored states contain, so they have to stay as spelt here. Each
    // is paired with the slide form that belongs to it and with the fields that form can hold.
    const Case cases[] = {{"1.0", 3, "Inline", true}, {"lagacy 2", 2, "", true}, {"legacy 1", 1, "", false}};
    for (const auto& c : cases) {
        const auto back = read(inlineState(c.form, c.version));
        ASSERT_TRUE(back) << c.version;
        EXPECT_EQ(back->currentModelId, "praxel.b");
        ASSERT_EQ(back->slides->size(), 1u) << c.version;
        const auto& slide = back->slides->at(0);
        EXPECT_EQ(slide->id, 4);
        EXPECT_EQ(slide->frame, 24);
        EXPECT_EQ(slide->elementStates, "states");
        // Only form 3 stores a name; for the others the slide has to come back with a generated
        // one that starts with "Slide ".
        if (!c.name.isEmpty())
            EXPECT_EQ(slide->name(), c.name);
        else
            EXPECT_TRUE(slide->name().startsWith("Slide ")) << c.version;
        EXPECT_EQ(slide->labelsData["showingLabels"].toBool(), c.hasLabels) << c.version;
        EXPECT_FALSE(anyFlag());
    }
}

TEST_F(ProjectStates, AStateWithoutVersionIsTriedWithEachOlderReader) {
    // Slides with versions of their own: the first reader of the fallback takes it.
    const auto back = read(LPLProjectSerializer().serializers().front()->serialize(project()));
    EXPECT_EQ(back->slides->at(0)->name(), "First");

    // Slides in the inline form: the versioned slide reader refuses them, the legacy ones read them.
    const auto legacy = read(inlineState(3, QString()));
    // Finding the name "Inline" shows that form 3 was recognised; a reader for a shorter form
    // would have left the name out.
    EXPECT_EQ(legacy->slides->at(0)->name(), "Inline");
}

TEST_F(ProjectStates, ALargeStateIsReadFromItsFileAsItIsInflatedAndNeverHeldWhole) {
    using lm::test::MiB;
    codec::registerClassAlias<HeapProbe>("HeapProbe");
    // The probe is read first, before the long text that makes the state large.
    auto record = Value::map(
        {{"labels", make<HeapProbe>()}, {"elementStates", QString(10 * MiB, 'e')}, {"currentModelId", "praxel.c"}});
    record.asMap()->alias = "LPLProject";
    auto project = make<ProjectFile>();
    project->serialized = test::lessonState(codec::encodeAmf3(record));
    // Compressed twice, Deflate inside and Zlib outside, as a project file is, so that reading has
    // to go through both layers.
    const QByteArray file = codec::compress(codec::compress(codec::encodeAmf3(project), codec::Compression::Deflate),
                                            codec::Compression::Zlib);
    // Releases the source objects before the baseline is taken, so that of the test's large data
    // only the compressed file is counted.
    project = nullptr;
    record = {};

    const qsizetype before = lm::test::allocated();
    // This local hides the fixture's read(). The state is decoded in the next statement, not here,
    // which is when the probe is reached.
    const auto read = ProjectSerializer::deserialize(file).value().projectFile;
    const auto lesson = LPLProjectSerializer().deserialize(*read->serialized);
    // The text still to come has 10 Mi characters, or 20 MiB as UTF-16 in a QString. Inflating the
    // state whole before reading it would go far beyond the 2 MiB allowed.
    EXPECT_LT(HeapProbe::heldWhenRead - before, 2 * MiB) << "what the state holds is yet to come";
    EXPECT_EQ(lesson->currentModelId, "praxel.c");
    EXPECT_EQ(lesson->elementStates.size(), 10 * MiB);
}

TEST_F(ProjectStates, WhatNoReaderTakesIsAnError) {
    // The first input has a known version but no record in its byte array. Its size is given
    // because the text starts with a zero byte, where a plain C string would end, and the literal
    // is split because "\x03" followed by "2" would be read as one longer escape.
    for (const QByteArray& garbage : {QByteArray("\x00\x03"
                                                 "2.0\x0c\x05xy",
                                                 8),
                                      QByteArray("garbage"), QByteArray()}) {
        try {
            read(garbage);
            FAIL() << garbage.toHex().toStdString();
        } catch (const Error& error) {
            // The message is the same for bad records, plain text and no bytes at all: what made
            // the individual readers fail does not reach the caller.
            EXPECT_EQ(error.message(), "LPLProject could not be deserialized. No deserializer found.");
        }
        EXPECT_FALSE(anyFlag());
    }
    // A record of a registered class that is not a project must also end in an error, not in a
    // null or half-filled project.
    auto other = Value::map({{"x", 1}});
    other.asMap()->alias = "Subtitle";
    EXPECT_THROW(read(codec::encodeAmf3(other)), Error) << "another record is no state";
}

} // namespace
} // namespace lm::animator
