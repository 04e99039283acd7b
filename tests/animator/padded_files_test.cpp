#include "animator/data/lpl_data.h"
#include "animator/shared_values.h"
#include "projects/format/project_serializer.h"
#include "support/harness.h"

namespace lm::animator::test {
namespace {

struct PaddedFiles : lm::test::Harness {
    void SetUp() override { AnimationEncoderV001::registerClasses(); }
};

/// `count` empty anonymous objects, each its own, after a byte array of `padding` bytes that nothing uses.
Value paddedObjects(int padding, int count) {
    const auto list = make<ValueList>();
    list->items.emplace_back(QByteArray(padding, '\0'));
    for (int i = 0; i < count; ++i)
        list->items.emplace_back(Value::map());
    return list;
}

QByteArray recordingPart(const QByteArray& record) {
    return codec::compress(record, codec::Compression::Lzma);
}

TEST_F(PaddedFiles, BuildNoMoreThanTheirStructuresNeedHoweverMuchUnusedTheyHold) {
    // Each file is far smaller than a megabyte, and its values would take from 20 to 80 MiB as they are read: more
    // than its structures need (a slide or none), but within what its padding, 1 to 8 MB of bytes that nothing uses,
    // would have bought if each byte raised the bound.
    const LPLProjectSerializer lessons;
    const auto lessonWithLabels = [&](const Value& labels) {
        auto lesson = make<LPLProject>();
        lesson->labels = labels;
        return lessonState(lessons.serializers().front()->serialize(lesson));
    };
    const auto bodies = [](int slides, int padding, int count) {
        return std::vector<QByteArray>(std::size_t(slides), slideBody(paddedObjects(padding, count)));
    };
    const std::pair<const char*, std::function<void()>> files[] = {
        {"a recording's record",
         [] { readAnimationRecord(recordingPart(codec::encodeAmf3(paddedObjects(8 << 20, 200'000)))); }},
        {"the slides' bodies in a recording",
         [&] {
             readAnimationRecord(recordingPart(slidesWithBodies("v001.AnimationData", bodies(20, 2 << 20, 10'000))));
         }},
        {"a lesson state", [&] { lessons.deserialize(*lessonWithLabels(paddedObjects(8 << 20, 30'000))); }},
        {"the slides' bodies in a lesson state",
         [&] { lessons.deserialize(*lessonState(slidesWithBodies("LPLProject", bodies(10, 1 << 20, 5'000)))); }},
        {"a project file's record",
         [] {
             const QByteArray record = codec::encodeAmf3(paddedObjects(12 << 20, 30'000));
             ProjectSerializer::deserialize(
                 codec::compress(codec::compress(record, codec::Compression::Deflate), codec::Compression::Zlib));
         }},
    };
    for (const auto& [kind, read] : files) {
        SCOPED_TRACE(kind);
        EXPECT_THROW(read(), codec::SizeError);
    }
}

/// The files of ours that a long text fills: `scale` 1 is the program's own, a smaller one keeps to what no file of
/// ours holds while it takes seconds under the sanitizers.
void expectLongTextsRefused(double scale) {
    const LPLProjectSerializer lessons;
    const auto slides = [&](qsizetype text, qsizetype budget) {
        // Each slide's body holds the text, copied into every slide: what one takes beyond what a slide may raises.
        const qsizetype beyond = 3 * text - LessonBounds::SlideValuesMemory;
        return std::vector<QByteArray>(std::size_t(budget / beyond + 8), slideBody(QString(text, 't')));
    };
    const auto scaled = [&](qsizetype full, qsizetype least) {
        return std::max(least, qsizetype(double(full) * scale));
    };
    // What a file's budget allows beside its slides, texts included, and the longest text that would pass it.
    const qsizetype record = LessonBounds::RecordValuesMemory + LessonBounds::LongTextsMemory;
    const qsizetype state = LessonBounds::StateValuesMemory + LessonBounds::LongTextsMemory;
    const qsizetype projectRoom = ProjectSerializer::MaxRecordValuesMemory + ProjectSerializer::MaxTextsMemory;
    const std::pair<const char*, std::function<void()>> files[] = {
        {"an animation part whose object holds one long text",
         [&] { readAnimationRecord(recordingPart(objectOfTexts({scaled(255 << 20, record / 2 + (1 << 20))}))); }},
        {"an animation part whose object holds two different long texts",
         [&] {
             const qsizetype each = scaled(255 << 20, record / 4 + (1 << 20));
             readAnimationRecord(recordingPart(objectOfTexts({each, each})));
         }},
        {"a recording of slides, each an inline copy of one body with a long text",
         [&] {
             const qsizetype text = scale == 1 ? 256 << 10 : 1 << 20;
             const auto bodies = slides(text, record);
             readAnimationRecord(recordingPart(
                 slidesWithBodies("v001.AnimationData", scale == 1 ? decltype(bodies)(2000, bodies[0]) : bodies)));
         }},
        {"a lesson state of inline bodies with a long text each",
         [&] {
             const auto bodies = slides(256 << 10, state);
             lessons.deserialize(
                 *lessonState(slidesWithBodies("LPLProject", scale == 1 ? decltype(bodies)(1000, bodies[0]) : bodies)));
         }},
        {"a project whose texts beside its state are long",
         [&] {
             auto project = make<ProjectFile>();
             const qsizetype text = scaled(128 << 20, projectRoom / 2 + (1 << 20));
             project->setDescription(QString(text, 'd'));
             if (scale == 1) {
                 project->setName(QString(text, 'n'));
                 project->serialized = make<SerializedObject>();
             }
             ProjectSerializer::deserialize(codec::compress(
                 codec::compress(codec::encodeAmf3(project), codec::Compression::Deflate), codec::Compression::Zlib));
         }},
        {"a payload whose structure is XML of empty elements",
         [&] {
             const QByteArray xml = "<s>" + QByteArray("<b/>").repeated(scaled(16 << 20, 2 << 20) / 4) + "</s>";
             LPLData{payloadOf({}, codec::encodeAmf3(Value::map({{LPLData::EXTRAS_STRUCT_KEY, QString(xml)}})))};
         }},
        {"the writer of a payload whose atlas is XML of empty elements",
         [&] {
             LPLData payload;
             payload.addExtraData(LPLData::EXTRAS_ATLASXML_HD_KEY,
                                  QString("<a>" + QByteArray("<b/>").repeated(scaled(16 << 20, 2 << 20) / 4) + "</a>"));
             payload.getConsolidatedData();
         }},
    };
    for (const auto& [kind, read] : files) {
        SCOPED_TRACE(kind);
        EXPECT_THROW(read(), codec::SizeError);
    }
}

TEST_F(PaddedFiles, ALongTextCostsWhatItTakesAtEachUseThatBuildsItAnew) {
    expectLongTextsRefused(0);
}

using FullSizePaddedFiles = PaddedFiles;

TEST_F(FullSizePaddedFiles, ALongTextCostsWhatItTakesAtEachUseThatBuildsItAnew) {
    expectLongTextsRefused(1);
}

Value numbers(qsizetype count) {
    const auto list = make<ValueList>();
    list->type = ValueList::Type::DoubleVector;
    list->items.assign(std::size_t(count), Value(0.5));
    return list;
}

TEST_F(PaddedFiles, EachWriterRefusesBeforeWritingWhatItsReaderWouldAndNothingLess) {
    // A slide whose extra data is a list of numbers, each of which costs the same as it is read, or a text, each of
    // whose characters costs its two bytes and its byte in the slide's body: the most that its file takes is written
    // and read again, and one more is refused by the writer, and by the reader when it is written past the writer's
    // check.
    const LPLProjectSerializer lessons;
    const auto slideWith = [](const Value& extra) {
        auto slide = make<SlideData>();
        slide->setName("Slide"); // a name of its own, which a count of the slides made would lengthen
        slide->setExtraData(extra);
        slide->annotation = make<Annotation>();
        return std::vector{slide};
    };
    const auto lessonWith = [&](const Value& extra) {
        auto lesson = make<LPLProject>();
        lesson->slides = slideWith(extra);
        return lesson;
    };
    const auto recordWith = [&](const Value& extra) {
        auto record = make<AnimationData>();
        record->slides = slideWith(extra);
        return record;
    };
    const struct {
        const char* kind;
        qsizetype base;
        std::function<Value(const Value&)> record;
        std::function<Value(const Value&)> writeAndRead;
        std::function<void(const Value&)> readUnchecked;
    } files[] = {
        {"a lesson state", LessonBounds::StateValuesMemory,
         [&](const Value& extra) { return Value(lessonWith(extra)); },
         [&](const Value& extra) {
             const auto read = lessons.deserialize(*lessons.serialize(lessonWith(extra)));
             return read->slides->front()->extraData();
         },
         [&](const Value& extra) {
             lessons.deserialize(*lessonState(lessons.serializers().front()->serialize(lessonWith(extra))));
         }},
        {"a recording", LessonBounds::RecordValuesMemory, [&](const Value& extra) { return Value(recordWith(extra)); },
         [&](const Value& extra) {
             const auto read = readAnimationRecord(recordingPart(writeAnimationRecord(recordWith(extra))));
             return read.asObject<AnimationData>()->slides->front()->extraData();
         },
         [&](const Value& extra) { readAnimationRecord(recordingPart(codec::encodeAmf3(recordWith(extra)))); }},
    };
    const struct {
        const char* kind;
        std::function<Value(qsizetype)> make;
        std::function<qsizetype(const Value&)> countOf;
        /// Counts from which each more costs the same.
        qsizetype from;
    } extras[] = {
        {"numbers", numbers, [](const Value& read) { return qsizetype(read.asList()->items.size()); }, 0},
        {"a text", [](qsizetype count) { return Value(QString(count, 't')); },
         [](const Value& read) { return read.toString().size(); }, 1 << 22},
    };
    for (const auto& file : files)
        for (const auto& extra : extras) {
            SCOPED_TRACE(std::string(file.kind) + ", " + extra.kind);
            // What the file's budget allows once its slide and note are met, and what the file's values and its texts
            // and arrays cost, each of which grows by the same for each more; the texts and arrays take the room that
            // the budget leaves them first.
            constexpr qsizetype Unbounded = qsizetype(1) << 40;
            struct Cost {
                qsizetype values, content, bound;
            };
            const auto costOf = [&](qsizetype count) {
                auto budget = LessonBounds::valuesBudget(Unbounded);
                budget.allowContent(Unbounded);
                codec::Amf3Writer writer;
                writer.budget = &budget;
                writer.writeValue(file.record(extra.make(count)));
                return Cost{budget.used(), Unbounded - budget.contentLeft(), budget.bound() - Unbounded + file.base};
            };
            const Cost first = costOf(extra.from), next = costOf(extra.from + 1);
            const qsizetype room = LessonBounds::LongTextsMemory;
            const qsizetype eachValue = next.values - first.values, eachContent = next.content - first.content;
            qsizetype most = eachValue > 0 ? extra.from + (first.bound - first.values) / eachValue : 0;
            if (eachValue == 0 || first.content + (most - extra.from) * eachContent > room)
                most = extra.from + (first.bound + room - first.values - first.content) / (eachValue + eachContent);
            EXPECT_GT(most, 10'000);
            EXPECT_EQ(extra.countOf(file.writeAndRead(extra.make(most))), most);
            EXPECT_THROW(file.writeAndRead(extra.make(most + 1)), codec::SizeError);
            EXPECT_THROW(file.readUnchecked(extra.make(most + 1)), codec::SizeError);
        }
}

} // namespace
} // namespace lm::animator::test
