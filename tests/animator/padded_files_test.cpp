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

/// A record of `alias` whose "slides" each have a body of their own.
QByteArray slidesWithBodies(const QByteArray& alias, const std::vector<QByteArray>& bodies) {
    using A = Amf3Bytes;
    QByteArray state = A::typed(alias, {"slides"});
    state += "\x10" + A::u29(std::uint32_t(bodies.size()) << 1 | 1) + '\0' + A::text("AnimationState");
    for (std::size_t slide = 0; slide < bodies.size(); ++slide) {
        state += slide == 0 ? "\x0A\x07" + A::u29(2 << 1) : "\x0A" + A::u29(1 << 2 | 0x01);
        state += QByteArray::fromHex("0003") + "2.0" + A::bytes(bodies[slide]);
    }
    return state;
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

Value numbers(qsizetype count) {
    const auto list = make<ValueList>();
    list->type = ValueList::Type::DoubleVector;
    list->items.assign(std::size_t(count), Value(0.5));
    return list;
}

TEST_F(PaddedFiles, EachWriterRefusesBeforeWritingWhatItsReaderWouldAndNothingLess) {
    // A slide whose extra data is a list of numbers, each of which costs the same as it is read: the most that its
    // file takes is written and read again, and one more is refused by the writer, and by the reader when it is
    // written past the writer's check.
    const LPLProjectSerializer lessons;
    const auto slideWith = [](const Value& extra) {
        auto slide = make<SlideData>();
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
        std::function<qsizetype(const Value&)> writeAndRead;
        std::function<void(const Value&)> readUnchecked;
    } files[] = {
        {"a lesson state", LessonBounds::StateValuesMemory,
         [&](const Value& extra) { return Value(lessonWith(extra)); },
         [&](const Value& extra) {
             const auto read = lessons.deserialize(*lessons.serialize(lessonWith(extra)));
             return read->slides->front()->extraData().asList()->items.size();
         },
         [&](const Value& extra) {
             lessons.deserialize(*lessonState(lessons.serializers().front()->serialize(lessonWith(extra))));
         }},
        {"a recording", LessonBounds::RecordValuesMemory, [&](const Value& extra) { return Value(recordWith(extra)); },
         [&](const Value& extra) {
             const auto read = readAnimationRecord(recordingPart(writeAnimationRecord(recordWith(extra))));
             return read.asObject<AnimationData>()->slides->front()->extraData().asList()->items.size();
         },
         [&](const Value& extra) { readAnimationRecord(recordingPart(codec::encodeAmf3(recordWith(extra)))); }},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.kind);
        // What the file's budget allows once its slide and note are met, and what the file costs without its numbers.
        constexpr qsizetype Unbounded = qsizetype(1) << 40;
        const auto costOf = [&](qsizetype count, qsizetype* bound = nullptr) {
            auto budget = LessonBounds::valuesBudget(Unbounded);
            codec::Amf3Writer writer;
            writer.budget = &budget;
            writer.writeValue(file.record(numbers(count)));
            if (bound)
                *bound = budget.bound() - Unbounded + file.base;
            return budget.used();
        };
        qsizetype bound = 0;
        const qsizetype empty = costOf(0, &bound);
        const qsizetype most = (bound - empty) / (costOf(1) - empty);
        EXPECT_GT(most, 10'000);
        EXPECT_EQ(file.writeAndRead(numbers(most)), std::size_t(most));
        EXPECT_THROW(file.writeAndRead(numbers(most + 1)), codec::SizeError);
        EXPECT_THROW(file.readUnchecked(numbers(most + 1)), codec::SizeError);
    }
}

} // namespace
} // namespace lm::animator::test
