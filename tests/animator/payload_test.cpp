/*
 * Pins the byte layout and the limits of lesson payloads and of the animation and whiteboard
 * records they carry. Scene nodes go through parseObjects, saveFrameState and encode into a
 * payload's aniData, and come back through decode, parseObjects and restoreFrameState. Decoding
 * alone yields stored objects; parseObjects ties them to live nodes by the uid that an earlier
 * parse left in the nodes' extras, so a test hands the same nodes to writer and reader. Unreadable
 * bytes throw FormatError, content beyond a limit throws SizeError, and a readable record of
 * another kind makes decode return false.
 */
#include "animator/codec/encoders.h"
#include "animator/data/lpl_data.h"
#include "animator/records/class_aliases.h"
#include "animator/records/lesson_bounds.h"
#include "animator/records/object_vectors.h"
#include "animator/shared_values.h"
#include "platform/codec/amf3.h"
#include "platform/codec/compression.h"
#include "platform/engine/mesh.h"
#include "support/harness.h"

namespace lm::animator {
namespace {

using testing::ElementsAre;

// Has no fields of its own. The class aliases, controller strategies and the forcePreciseMatrix
// flag that tests change are reached through static or free functions, not through the fixture.
struct Payloads : lm::test::Harness {
    static QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

    /// Objects named as given, each moving along x frame by frame.
    std::vector<Ref<engine::Node>> scene(std::initializer_list<const char*> names) {
        // A call makes new meshes, which carry no uid from an earlier parse. A test that wants
        // stored objects to be found again has to pass the same nodes, not a second scene of the
        // same names.
        std::vector<Ref<engine::Node>> nodes;
        for (const char* name : names) {
            auto mesh = make<engine::Mesh>();
            mesh->setName(name);
            nodes.push_back(mesh);
        }
        return nodes;
    }

    static void record(IAnimationEncoder& encoder, const std::vector<Ref<engine::Node>>& nodes, int frames) {
        // Starts at 1 because parseObjects has already taken frame 0. With frames = 60 the loop
        // saves 1 to 59, which makes 60 states in all. The nodes move before the save, so frame n
        // holds x = n and a restored frame can be checked by its number.
        for (int frame = 1; frame < frames; ++frame) {
            for (const auto& node : nodes)
                node->setX(frame);
            encoder.saveFrameState(frame);
        }
    }
};

// The thirty bytes are a 16-bit length with the four letters of the id (6), three empty parts of a
// zero 32-bit length (12), a length of 4 with the AMF3 bytes of an empty map (8), and four closing
// zero bytes.
TEST_F(Payloads, AnEmptyPayloadIsThirtyBytes) {
    const QByteArray bytes = LPLData().getConsolidatedData();
    EXPECT_EQ(bytes, hex("0004") + "NONE" +
                         hex("000000000000000000000000"
                             "000000040a0b0101"
                             "00000000"));
    LPLData read(bytes);
    // The id alone counts as data, so hasData() is true although the three parts are empty.
    // Writing what was read has to give the same thirty bytes again.
    EXPECT_TRUE(read.hasData());
    EXPECT_EQ(read.encoder_id, "NONE");
    EXPECT_TRUE(read.awdData.isEmpty() && read.aniData.isEmpty() && read.assetData.isEmpty());
    EXPECT_TRUE(read.extraData().isMap());
    EXPECT_EQ(read.getConsolidatedData(), bytes);
}

// A payload that stops between two fields is accepted: the parts after the stop stay null, and the
// extras still answer as an empty map, so a caller can look up a key without checking first.
TEST_F(Payloads, APayloadMayEndAfterAnyWholeField) {
    LPLData onlyId(hex("0007") + "SA_0.01");
    EXPECT_TRUE(onlyId.hasData());
    EXPECT_TRUE(onlyId.aniData.isNull());
    EXPECT_TRUE(onlyId.extraData().isMap());
    EXPECT_TRUE(onlyId.getExtraData("labels").isNull());

    LPLData empty;
    // No bytes at all are the one input here that parse answers with false instead of an
    // exception.
    EXPECT_FALSE(empty.parse({}));
    EXPECT_FALSE(empty.hasData());
}

TEST_F(Payloads, ExtrasAreBoundedByWhatTheyBuildWhateverThePartsSize) {
    // A label dump of 2,000 labels, whose small records build many times their bytes, opens again.
    registerAnimatorClassAliases();
    auto dump = Value::map();
    for (int base = 0; base < 20; ++base) {
        std::vector<Ref<LabelData>> records;
        for (int i = 0; i < 100; ++i) {
            auto record = make<LabelData>();
            record->id = QString("label%1_%2").arg(base).arg(i);
            record->base_uid = "base" + QString::number(base);
            record->text = "Label";
            record->size = 2;
            record->origin = {i, 0, 0};
            record->position = {0, 1, 0};
            record->surfaceNormal = engine::Vector3(0, 0, 1);
            record->type = "GEOSTATIC";
            records.push_back(record);
        }
        dump.set("base" + QString::number(base), objectVector(std::optional(records)));
    }
    LPLData labelled;
    labelled.setLabelsData(dump);
    const LPLData read(labelled.getConsolidatedData());
    // base19 is the last group added; its 100 records show that the whole dump of 20 × 100 came
    // back.
    EXPECT_EQ(read.getLabelsData()["base19"].items().size(), 100u);

    // 6 MB of padding, then 200,000 empty lists, which build some 70 MiB: refused by the reader and the writer.
    const auto lists = "\x09" + QByteArray::fromHex("98b501") + "\x01" + QByteArray("\x09\x01\x01").repeated(200'000);
    // Lengths and counts in AMF3 are written as n << 1 | 1 in groups of seven bits. 98b501 gives
    // 400,001, so 200,000 lists; 83808001 gives 12,582,913, so 6,291,456 bytes, the 6 MiB of
    // padding. The padding under the key "p" makes the part itself large, which shows that the
    // allowance for what the extras build does not grow with the size of the part.
    QByteArray extras = QByteArray("\x0A\x0B\x01\x03p\x0C") + QByteArray::fromHex("83808001") +
                        QByteArray(6 * 1024 * 1024, 'p') + "\x03o" + lists + "\x01";
    EXPECT_THROW(LPLData{test::payloadOf({}, extras)}, codec::SizeError);
    LPLData writer;
    // The list is made with nulls and filled afterwards so that each item becomes a list of its
    // own. One list repeated 200,000 times could be written in AMF3 as one list and references to
    // it, which would not test the limit.
    writer.addExtraData("o", Value::list(std::vector<Value>(200'000, nullptr)));
    for (auto& item : writer.getExtraData("o").asList()->items)
        item = Value::list({});
    EXPECT_THROW(writer.getConsolidatedData(), codec::SizeError);
}

TEST_F(Payloads, ATruncatedOrForeignPayloadIsRefused) {
    LPLData payload;
    payload.encoder_id = "SA_0.01";
    payload.aniData = "animation";
    payload.addExtraData("locale", XmlText{"<data/>"});
    const QByteArray bytes = payload.getConsolidatedData();
    // The cuts have to fall inside a field, since an end between two fields is accepted. The id
    // field is 2 + 7 = 9 bytes long: 1 splits its length, 5 its text, and 12 stops three bytes
    // into the next field. The last cut takes the four closing bytes and two of the extras before
    // them.
    for (int cut : {1, 5, 12, int(bytes.size()) - 6})
        EXPECT_THROW(LPLData(bytes.left(cut)), codec::FormatError) << cut;

    LPLData foreign;
    // Giving a plain map an alias makes it a record of a class that the codec has not registered.
    // Writing and reading stand in one expectation, so it holds whichever of the two refuses.
    auto stranger = Value::map({{"x", 1}});
    stranger.asMap()->alias = "flash.net.Evil";
    foreign.addExtraData("labels", stranger);
    EXPECT_THROW(LPLData(foreign.getConsolidatedData()), codec::FormatError);
}

TEST_F(Payloads, TheRegistryKnowsThreeIdsAndTheTypesByPrefix) {
    // The bare id "0.01" has an encoder object apart from that of "SA_0.01", yet reports "SA_0.01"
    // as its version, so what it writes carries the prefixed id.
    const auto legacy = Encoders::getEncoder("0.01");
    const auto current = Encoders::getEncoder("SA_0.01");
    ASSERT_TRUE(legacy && current);
    EXPECT_NE(legacy, current);
    EXPECT_EQ(legacy->version(), "SA_0.01");
    EXPECT_EQ(Encoders::getEncoder("WBA_0.01")->type(), "WBA");
    // Encoders are looked up by the whole id: "SAX_0.01" gets none although it begins with "SA".
    // An unknown or empty id gives null, so callers have to check the result.
    EXPECT_FALSE(Encoders::getEncoder("SAX_0.01"));
    EXPECT_FALSE(Encoders::getEncoder(""));

    // The type is the text before the underscore and needs no registered encoder, as "SAX_1"
    // shows. Two ids have no underscore: "0.01" counts as "SA" and "NONE" has an empty type.
    const std::pair<const char*, const char*> types[] = {
        {"0.01", "SA"}, {"SA_9", "SA"}, {"SAX_1", "SAX"}, {"WBA_0.01", "WBA"}, {"NONE", ""}};
    for (const auto& [id, type] : types) {
        LPLData payload;
        payload.encoder_id = id;
        EXPECT_EQ(Encoders::getLPLType(payload), type) << id;
    }
}

TEST_F(Payloads, ObjectsOfOneNameGetNumberedUids) {
    AnimationEncoderV001 encoder;
    const auto nodes = scene({"Box", "Box", "Box", "", "a.b"});
    encoder.parseObjects(nodes);
    QStringList uids;
    for (const auto& [uid, animable] : encoder.data()->animableList())
        uids << uid;
    // The first object of a name gets the name with a small first letter; later ones keep its case
    // and take a number from 2 on. An empty name becomes "lpl_", and the dot, which a uid does not
    // keep, becomes an underscore. The order is that of parsing.
    EXPECT_THAT(uids, ElementsAre("box", "Box2", "Box3", "lpl_", "a_b"));
    EXPECT_EQ(encoder.totalObjects(), 5u);
    // The encoder reports the number of the last frame, 0 after parsing, while an animable counts
    // its states, of which the parse has already taken one.
    EXPECT_EQ(encoder.totalFrames(), 0u);
    for (const auto& [uid, animable] : encoder.data()->animableList())
        EXPECT_EQ(animable->totalFrames(), 1u);
}

TEST_F(Payloads, MatchingAScenesObjectsGrowsWithTheirCount) {
    // Names alike, names apart, and objects that come back with the uids they were given: each is a lookup by key.
    const std::pair<const char*, std::function<QString(int)>> namings[] = {
        {"one name", [](int) { return QString("Atom"); }},
        {"own names", [](int i) { return "Atom" + QString::number(i); }},
        {"numbered like uids", [](int i) { return i % 2 ? QString("atom") : "atom" + QString::number(i); }},
    };
    for (const auto& [naming, nameOf] : namings) {
        // Ten times the objects may cost ten times the probes. For 3,000 objects 36,000 are
        // allowed, while comparing every pair would take about 4.5 million.
        for (const int count : {300, 3000}) {
            std::vector<Ref<engine::Node>> nodes;
            for (int i = 0; i < count; ++i) {
                nodes.push_back(make<engine::Mesh>());
                nodes.back()->setName(nameOf(i));
            }
            AnimationEncoderV001 encoder;
            encoder.parseObjects(nodes);
            // The second parse must add nothing, for the nodes now carry their uids. The probes
            // checked below cover both parses and the save of one frame for each node.
            encoder.parseObjects(nodes);
            for (const auto& node : nodes)
                encoder.saveFrameState(1, node.get());
            ASSERT_EQ(encoder.data()->animableList().size(), std::size_t(count)) << naming;
            EXPECT_EQ(encoder.totalObjects(), 0u) << naming << ": the second pass found every object by its uid";
            EXPECT_LE(encoder.data()->probes(), 12u * count) << naming << ", " << count << " objects";
        }
    }
}

TEST_F(Payloads, ARecordingCountsItsLastFrameAndADecodingItsFrames) {
    AnimationEncoderV001 encoder;
    const auto nodes = scene({"Box", "Box", "Box"});
    encoder.parseObjects(nodes);
    // Saves frames 1 to 59 after the parsed frame 0. While recording, totalFrames() is therefore
    // 59, the last frame's number; after decoding and parsing it is 60, the number of frames.
    record(encoder, nodes, 60);
    EXPECT_EQ(encoder.totalFrames(), 59u);
    encoder.data()->subtitles = std::vector{make<Subtitle>("Look", 10, 40)};
    const QByteArray bytes = encoder.encode();
    // The packed bytes of an animable must not stay behind after encoding, or they would be held
    // beside the live frame states.
    for (const auto& [uid, animable] : encoder.data()->animableList())
        EXPECT_TRUE(animable->serializedData.isNull());

    AnimationEncoderV001 reader;
    ASSERT_TRUE(reader.decode(bytes));
    EXPECT_EQ(reader.data()->subtitles->at(0)->text, "Look");
    // The scene comes back with the uids in the objects' extras.
    for (const auto& node : nodes)
        node->setX(0);
    // The x values were set to 0 before, so the 30 found after restoring frame 30 can come from
    // the recording alone. totalObjects() counts the objects that this parse added, here none.
    reader.parseObjects(nodes);
    EXPECT_EQ(reader.totalObjects(), 0u);
    EXPECT_EQ(reader.totalFrames(), 60u);
    reader.restoreFrameState(30);
    EXPECT_NEAR(nodes[1]->x(), 30, 1e-3);

    const auto newcomer = scene({"Box"});
    // The newcomer has the same name as the others but no uid, so it is added as a new object and
    // not taken for one of the recorded boxes.
    reader.parseObjects({nodes[0], nodes[1], nodes[2], newcomer[0]});
    EXPECT_EQ(reader.totalObjects(), 1u);
}

TEST_F(Payloads, AnimationBytesThatDoNotReadAreRefused) {
    AnimationEncoderV001 encoder;
    EXPECT_THROW(encoder.decode("not lzma"), codec::FormatError);
    auto stranger = Value::map({{"x", 1}});
    stranger.asMap()->alias = "flash.net.Evil";
    EXPECT_THROW(encoder.decode(codec::compress(codec::encodeAmf3(stranger), codec::Compression::Lzma)),
                 codec::FormatError);
    // An empty map is sound AMF3 but no animation record, so decode answers false and leaves the
    // encoder without data. success() then throws, so it must not be called after a failed decode.
    EXPECT_FALSE(encoder.decode(codec::compress(codec::encodeAmf3(Value::map()), codec::Compression::Lzma)));
    EXPECT_FALSE(encoder.data());
    EXPECT_THROW(encoder.success(), Error);

    // A stored animable that names a handler nobody knows.
    AnimationEncoderV001 writer;
    const auto nodes = scene({"Box"});
    writer.parseObjects(nodes);
    // The animable "box" exists only once the nodes are parsed. The id is stored as plain text, so
    // writing and decoding accept it; it is resolved to a handler in parseObjects, which is where
    // the refusal comes.
    writer.data()->animable("box")->controller_id = "Spline";
    AnimationEncoderV001 reader;
    ASSERT_TRUE(reader.decode(writer.encode()));
    EXPECT_THROW(reader.parseObjects(nodes), codec::FormatError);
}

TEST_F(Payloads, AnAnimationPartThatWouldTakeTooMuchIsRefusedBeforeItDoes) {
    // Small parts that are sound as far as they go, but grow far beyond any recording: refused early, never read
    // through to the end.
    const std::uint32_t count = 2 * 1000 * 1000, header = count << 1 | 1;
    // Builds the header of a list of 2,000,000 items by hand. The value 4,000,001 needs the
    // four-byte form of an AMF3 integer, three groups of seven bits and a last one of eight, which
    // gives 80 FA 89 01. The 01 after it is the empty key that ends the named part, and 090101 is
    // one empty list.
    QByteArray emptyLists("\x09");
    emptyLists += char(0x80 | (header >> 22 & 0x7F));
    emptyLists += char(0x80 | (header >> 15 & 0x7F));
    emptyLists += char(0x80 | (header >> 8 & 0x7F));
    emptyLists += char(header & 0xFF);
    emptyLists += "\x01" + QByteArray::fromHex("090101").repeated(count);
    const std::pair<const char*, QByteArray> parts[] = {
        {"zeros", QByteArray(40 * 1024 * 1024, '\0')},
        {"empty lists", emptyLists},
    };
    for (const auto& [kind, expanded] : parts) {
        const QByteArray compressed = codec::compress(expanded, codec::Compression::Lzma);
        // Both parts shrink to less than 64 KiB, so the compressed size says nothing about the
        // cost and the limit has to work while the part is expanded and read. SizeError instead of
        // FormatError shows that the limit stopped it.
        EXPECT_LT(compressed.size(), 64 * 1024) << kind;
        AnimationEncoderV001 encoder;
        EXPECT_THROW(encoder.decode(compressed), codec::SizeError) << kind;
        WhiteboardEncoderV001 whiteboard;
        EXPECT_THROW(whiteboard.decode(compressed), codec::SizeError) << kind;
    }
    // A recording of many objects is many times smaller than the least that is allowed.
    AnimationEncoderV001 writer;
    std::vector<Ref<engine::Node>> nodes;
    for (int i = 0; i < 20000; ++i)
        nodes.push_back(make<engine::Mesh>());
    writer.parseObjects(nodes);
    const QByteArray large = writer.encode();
    // Keeps the limit from being set too low: a record of 20,000 objects must fit twice over, and
    // must still be read in full.
    EXPECT_LT(codec::decompress(large, codec::Compression::Lzma).size() * 2, LessonBounds::MaxAnimationPartSize);
    AnimationEncoderV001 reader;
    EXPECT_TRUE(reader.decode(large));
    EXPECT_EQ(reader.data()->animableList().size(), 20000u);
}

TEST_F(Payloads, ATakeWhoseFramesCarryMoreThanAFileMayReadIsRefusedBeforeItIsWritten) {
    // Module code that records a list of 20,000 numbers with every frame: a take of a dozen frames carries as much as
    // a file may.
    PropertiesControllerStrategy::registerStrategy(
        "test.numbers", "numbers",
        [](const Value& extras, const Ref<engine::Node>& node) {
            // One static list serves all frames, so recording is cheap in memory, while every
            // frame's extras still refer to 20,000 numbers and are counted for them.
            static const Value numbers = Value::list(std::vector<Value>(20'000, Value(0.5)));
            extras.set("numbers", numbers);
            extras.set("x", node->x());
        },
        [](const Ref<engine::Node>&, const Value&) {});
    const auto take = [&](int frames) {
        auto writer = make<AnimationEncoderV001>();
        // The controllers entry must be on the node before parseObjects, which picks the handling
        // of its frames. The nodes are returned with the writer because a reader needs their uids
        // to match them.
        const auto nodes = scene({"Board"});
        nodes[0]->extra.set("controllers", "test.numbers");
        writer->parseObjects(nodes);
        record(*writer, nodes, frames);
        return std::pair(writer, nodes);
    };
    const auto readBack = [](const QByteArray& bytes, const std::vector<Ref<engine::Node>>& nodes) {
        // The stored animable has to be parsed against the nodes before its handler is asked for a
        // timeline, so the size limit may strike in either call.
        AnimationEncoderV001 reader;
        EXPECT_TRUE(reader.decode(bytes));
        reader.parseObjects(nodes);
        return reader.data()->animable("board")->handler();
    };

    // Ten frames carry 10 × 20,000 = 200,000 numbers and pass; the sixteen frames further down
    // carry 320,000 and do not. The limit lies between the two.
    const auto [within, shown] = take(10);
    const auto timeline = as<FrameByFrameAnimationHandler>(readBack(within->encode(), shown))->timeline();
    ASSERT_EQ(timeline.size(), 10u);
    EXPECT_EQ(timeline.back()->extras["numbers"].items().size(), 20'000u);

    const auto [beyond, nodes] = take(16);
    EXPECT_THROW(beyond->encode(), codec::SizeError);
    EXPECT_TRUE(beyond->data()->animable("board")->serializedData.isNull()) << "nothing made";
    // Written past the check, the take is refused when it is read.
    beyond->data()->encode();
    // Writes the record from data packed directly, without the encoder's own encode(), so that the
    // reader's limit is tested apart from the writer's.
    const QByteArray forced = writeAnimationRecord(beyond->data());
    EXPECT_THROW(readBack(forced, nodes), codec::SizeError);
}

TEST_F(Payloads, ATakePreparedOverSeveralTurnsWritesWhatItHoldsWhenItIsWritten) {
    // Enough frame states for the preparation to take more than one turn of the loop.
    const auto take = [&](int frames) {
        auto writer = make<AnimationEncoderV001>();
        std::vector<Ref<engine::Node>> nodes;
        for (int i = 0; i < 20; ++i)
            nodes.push_back(make<engine::Mesh>());
        writer->parseObjects(nodes);
        record(*writer, nodes, frames);
        return std::pair(writer, nodes);
    };
    // Starts the preparation and runs the loop until it reports back. The callback holds a
    // reference to the local flag, so this must not return before the callback has run. With
    // inSlices false the work has to be finished within the first call.
    const auto prepare = [&](AnimationEncoderV001& writer, bool inSlices = true) {
        bool ready = false;
        writer.prepareTimelines({Owner::none(), [&] { ready = true; }});
        EXPECT_EQ(ready, !inSlices) << "a long take's first slice leaves the rest to later turns";
        EXPECT_TRUE(advanceUntil([&] { return ready; }));
    };
    // What happens between the preparation and the writing, done to both takes alike.
    const std::vector<std::pair<const char*, std::function<void(AnimationEncoderV001&, const Ref<engine::Node>&)>>>
        meanwhile{
            {"nothing", [](auto&, const auto&) {}},
            {"a frame recorded again and one added",
             [](auto& writer, const auto& node) {
                 node->setY(40);
                 // Frame 700 is replaced for one node only, and 1600 is one past the last recorded
                 // frame, 1599. Timelines prepared before either call are out of date and must not
                 // be written as they are.
                 writer.saveFrameState(700, node.get());
                 writer.saveFrameState(1600);
             }},
            {"the frames cleared", [](auto& writer, const auto&) { writer.clearFrameStates(); }},
            {"the whole matrix kept", [](auto&, const auto&) { AnimableStateEncoder::forcePreciseMatrix() = true; }},
        };
    for (const auto& [what, change] : meanwhile) {
        SCOPED_TRACE(what);
        // Both takes are recorded alike and get the same change, but only one is prepared. Equal
        // bytes then show that preparing ahead does not alter what is written.
        const auto [prepared, preparedNodes] = take(1600);
        const auto [plain, plainNodes] = take(1600);
        prepare(*prepared);
        change(*prepared, preparedNodes[3]);
        const QByteArray written = prepared->encodeRecord();
        change(*plain, plainNodes[3]);
        EXPECT_TRUE(written == plain->encodeRecord());
        EXPECT_TRUE(prepared->encodeRecord() == written) << "written again, from its timelines";
        // The flag is shared by all encoders, so it goes back to false before the next case; left
        // on, it would change the bytes that later takes write.
        AnimableStateEncoder::forcePreciseMatrix() = false;
    }

    // The extras that a file may read are counted as the timelines are prepared: beyond them the record is refused,
    // with nothing made.
    PropertiesControllerStrategy::registerStrategy(
        "test.numbers", "numbers",
        [](const Value& extras, const Ref<engine::Node>&) {
            static const Value numbers = Value::list(std::vector<Value>(20'000, Value(0.5)));
            extras.set("numbers", numbers);
        },
        [](const Ref<engine::Node>&, const Value&) {});
    for (const int frames : {10, 16}) {
        auto writer = make<AnimationEncoderV001>();
        const auto nodes = scene({"Board"});
        nodes[0]->extra.set("controllers", "test.numbers");
        writer->parseObjects(nodes);
        record(*writer, nodes, frames);
        // One object with 10 or 16 states fits in the first slice, so the callback has already run
        // when prepareTimelines returns. Going over the limit does not fail here; it is reported
        // by encodeRecord.
        prepare(*writer, false);
        if (frames == 16) {
            EXPECT_THROW(writer->encodeRecord(), codec::SizeError);
            EXPECT_TRUE(writer->data()->animable("board")->serializedData.isNull()) << "nothing made";
        } else {
            EXPECT_FALSE(writer->encodeRecord().isEmpty());
        }
    }
}

TEST_F(Payloads, AWhiteboardRecordingCarriesItsCanvasAndVoice) {
    WhiteboardEncoderV001 encoder;
    encoder.whiteboard()->canvasData = Value::map({{"strokes", Value::list({1, 2})}});
    encoder.whiteboard()->audioTracks = std::vector{make<AudioAsset>("MAIN", AudioEncodingType::MP3, "id3")};
    LPLData payload;
    payload.encoder_id = encoder.version();
    payload.aniData = encoder.encode();
    LPLData read(payload.getConsolidatedData());
    // The encoder is chosen by the id read from the payload, as a program opening a file would do,
    // which ties version() to the ids that the registry knows.
    const auto reader = Encoders::getEncoder(read.encoder_id);
    ASSERT_TRUE(reader->decode(read.aniData));
    const auto whiteboard = as<WhiteboardData>(reader->data());
    ASSERT_TRUE(whiteboard);
    EXPECT_EQ(whiteboard->canvasData["strokes"][1].toInt(), 2);
    ASSERT_EQ(whiteboard->audioTracks->size(), 1u);
    EXPECT_EQ(whiteboard->audioTracks->at(0)->data, "id3");
    EXPECT_TRUE(whiteboard->describe().endsWith("\n  tracks: \n    > MAIN: "));
    EXPECT_TRUE(WhiteboardData().describe().endsWith("tracks: [none]"));

    // The record is sound and of a known class, so the answer is false and not an exception.
    EXPECT_FALSE(reader->decode(AnimationEncoderV001().encode())) << "a scene record is no whiteboard";
}

} // namespace
} // namespace lm::animator
