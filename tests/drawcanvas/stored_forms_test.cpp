/*
 * Writes strokes, stroke commands and recordings to their stored forms, reads them back and checks
 * what comes out against what went in. Some forms come from strokes drawn on the test canvas;
 * others are spelled out as JSON text, which pins the key order and the defaults. Segments name
 * their stroke by id, so the strokes they name are kept alive while the forms are read. The last
 * test leaves the stored forms aside: it grows a stroke mesh point by point and compares its
 * smoothed path with that of a single build.
 */
#include "canvas_harness.h"

#include "drawcanvas/actions/macro/draw_macro.h"
#include "foundation/designpatterns/timed_macro_run_by_offset_strategy.h"
#include "platform/codec/amf3.h"
#include "platform/codec/json.h"

namespace lm::drawcanvas {
namespace {

using testing::ElementsAre;

struct StoredForms : test::CanvasHarness {
    // Relies on the stroke being the history's latest command. Its three points give three
    // segments.
    Ref<DrawVectorMacro> drawnStroke() {
        stroke({{100, 100}, {180, 130}, {260, 120}});
        return as<DrawVectorMacro>(history().getLatest());
    }
};

TEST_F(StoredForms, AStrokeReadBackWritesWhatItWasReadFrom) {
    const Value form = drawnStroke()->serialize();
    EXPECT_EQ(form["commands"].items().size(), 3u);
    const auto read = make<DrawVectorMacro>();
    read->deserialize(form);
    EXPECT_EQ(read->id(), form["id"].toString());
    const Value again = read->serialize();
    // Compared field by field, since segments that are read back have ids of their own and the
    // whole text would differ.
    for (const char* key : {"type", "canvasId", "brushControllerId", "totalTime", "id"})
        EXPECT_EQ(again[key].toString(), form[key].toString()) << key;
    for (const char* key : {"drawedBounds", "startPosition"})
        for (const char* part : {"x", "y"})
            EXPECT_EQ(again[key][part].toNumber(), form[key][part].toNumber()) << key;
    EXPECT_EQ(again["positions"].items(), form["positions"].items());
    ASSERT_EQ(again["timeStamps"].items().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(again["timeStamps"][int(i)]["startTime"].toNumber(),
                  form["timeStamps"][int(i)]["startTime"].toNumber());
        EXPECT_EQ(again["commands"][int(i)]["to"]["x"].toNumber(), form["commands"][int(i)]["to"]["x"].toNumber());
    }
    // Each stamp is bound to its own segment.
    for (const auto& stamp : read->timeStamps())
        EXPECT_EQ(as<CMDDrawVector>(stamp.command)->startTime, stamp.startTime);
}

TEST_F(StoredForms, AnOlderStrokeWithPointsGetsItsPositionsFromThem) {
    const auto read = make<DrawVectorMacro>();
    auto points = std::make_shared<ValueList>();
    for (const auto [x, y] : {std::pair{1, 2}, {3, 4}, {5, 6}})
        points->items.push_back(Value::map({{"x", x}, {"y", y}}));
    // Without a positions list, the x and y of each point are laid flat in order: (1, 2), (3, 4),
    // (5, 6) become 1 to 6.
    read->deserialize(Value::map({{"type", "DrawVectorMacro"}, {"id", "old"}, {"points", Value(points)}}));
    EXPECT_THAT(read->positions(), ElementsAre(1, 2, 3, 4, 5, 6));
}

TEST_F(StoredForms, AStrokeTakesOnlyItsPlayersAsRunStrategy) {
    const auto stroke = make<DrawVectorMacro>();
    EXPECT_THROW(stroke->setRunStrategy(make<TimedMacroRunByOffsetStrategy>()), Error);
    const auto player = make<TimedMacroTimelineStrategy3>();
    // Setting the player links both sides: the stroke returns it as its timeline controller, and
    // the player knows the stroke as its owner.
    stroke->setRunStrategy(player);
    EXPECT_EQ(stroke->timelineController(), player.get());
    EXPECT_EQ(player->owner(), stroke.get());
    EXPECT_THROW(make<Recording>()->setRunStrategy(make<TimedMacroRunByOffsetStrategy>()), Error);
}

TEST_F(StoredForms, ARecordingReadBackWritesItsCommandsAndStampsComplete) {
    canvas->action()->record();
    line(100);
    canvas->action()->setColor(0x2266AA, 0.5);
    line(200);
    canvas->action()->stop();
    auto* made = canvas->recorder()->actualRecording();
    ASSERT_TRUE(advanceUntil([&] { return !made->isAnalysing(); }));
    const Value form = made->serialize();
    const auto count = form["commands"].items().size();

    canvas->recorder()->load(form);
    auto* read = canvas->recorder()->actualRecording();
    // Analysis goes on over later frames, after a stop as after a load, so forms and render states
    // are read only once it is done.
    ASSERT_TRUE(advanceUntil([&] { return !read->isAnalysing(); }));
    EXPECT_EQ(read->timeStamps().size(), count);
    const Value again = read->serialize();
    EXPECT_EQ(again["commands"].items().size(), count);
    EXPECT_EQ(again["timeStamps"].items().size(), count);
    std::size_t strokes = 0;
    for (const auto& command : read->commands())
        if (const auto stroke = as<DrawVectorMacro>(command)) {
            ++strokes;
            ASSERT_TRUE(stroke->renderStates());
            EXPECT_EQ(stroke->renderStates()->size(), strokes);
        }
    EXPECT_EQ(strokes, 2u);
    // Its bounds fit the drawing into this stage: the same size, so nothing moves.
    EXPECT_EQ(canvas->contentScale(), 1);
}

// Stored recordings and peers read these forms, so each stroke command writes back the very bytes it was read from,
// key for key in its own order, and a field that was missing with its default. A segment keeps no id of the form:
// "@id" stands for its own.
TEST_F(StoredForms, EachStrokeCommandOfBothKindsWritesBackTheFormItWasReadFrom) {
    // A segment finds its parentMacroId among live strokes, so both stay in scope for the whole
    // test. It accepts only a stroke of its own kind: CMDDrawVector keeps v but writes null for b,
    // and CMDDraw does the reverse.
    const auto vectorStroke = make<DrawVectorMacro>();
    vectorStroke->setId("v");
    const auto bitmapStroke = make<DrawMacro>();
    bitmapStroke->setId("b");
    // A null written means that the form comes back unchanged. Otherwise the form read lacks
    // fields: a missing "to" takes the value of "from", here (5, 6), while numbers become 0, texts
    // empty and macro null.
    struct Case {
        const char* read;
        const char* written = nullptr;
    };
    const Case cases[] = {
        {R"({"type":"CMDDrawVector","id":"@id","version":1,"parentMacroId":"v","timeStamp":{"offset":3,"startTime":7},"canvasId":"mainCanvas_1","from":{"x":5,"y":6},"to":{"x":30.5,"y":40}})"},
        {R"({"type":"CMDDrawVector","parentMacroId":"b","from":{"x":5,"y":6}})",
         R"({"type":"CMDDrawVector","id":"@id","version":1,"parentMacroId":null,"timeStamp":{"offset":0,"startTime":0},"canvasId":"","from":{"x":5,"y":6},"to":{"x":5,"y":6}})"},
        {R"({"type":"CMDDraw","id":"@id","from":{"x":5,"y":6},"to":{"x":90,"y":40.5},"parentMacroId":"b","timeStamp":{"offset":3,"startTime":7},"canvasId":"mainCanvas_1","brushControllerId":"mainBrush_1"})"},
        {R"({"type":"CMDDraw","parentMacroId":"v","from":{"x":5,"y":6}})",
         R"({"type":"CMDDraw","id":"@id","from":{"x":5,"y":6},"to":{"x":5,"y":6},"parentMacroId":null,"timeStamp":{"offset":0,"startTime":0},"canvasId":"","brushControllerId":""})"},
        {R"({"type":"CMDStartDrawVectorMacro","id":"s","macroId":"m","canvasId":"mainCanvas_1","brushControllerId":"mainBrush_1","macro":null,"startPosition":{"x":5,"y":6}})"},
        {R"({"type":"CMDStartDrawVectorMacro","id":"s"})",
         R"({"type":"CMDStartDrawVectorMacro","id":"s","macroId":"","canvasId":"","brushControllerId":"","macro":null,"startPosition":{"x":0,"y":0}})"},
        {R"({"type":"CMDStartDrawMacro","id":"s1","macroId":"m1","canvasId":"mainCanvas_1","brushControllerId":"mainBrush_1","macro":null})"},
        {R"({"type":"CMDStartDrawMacro","id":"s1"})",
         R"({"type":"CMDStartDrawMacro","id":"s1","macroId":"","canvasId":"","brushControllerId":"","macro":null})"},
        {R"({"type":"CMDStopDrawVectorMacro","id":"t","macroId":"m","totalTime":40})"},
        {R"({"type":"CMDStopDrawMacro","id":"t1","macroId":"m1","totalTime":40})"},
        {R"({"type":"CMDStopDrawMacro","id":"t1"})",
         R"({"type":"CMDStopDrawMacro","id":"t1","macroId":"","totalTime":0})"},
    };
    for (const auto& [read, written] : cases) {
        const Value form = codec::parseJson(QByteArray(read).replace("@id", "form-id"));
        const auto made = RemoteManager::createRemoteInstance(form["type"].toString());
        auto* command = dynamic_cast<ARemoteCommand*>(made.get());
        ASSERT_TRUE(command) << read;
        command->deserialize(form);
        // The command's id is known only once it exists, so the expected text is completed here;
        // for a segment that is its own id, not form-id.
        const QString expected = QString(written ? written : read).replace("@id", command->id());
        const Value again = command->serialize();
        EXPECT_EQ(codec::jsonText(again), expected);
        // The JSON text fixes key order and values. AMF3 marks integers and doubles differently,
        // so its bytes also show a number that came back as the other kind.
        EXPECT_EQ(codec::encodeAmf3(again), codec::encodeAmf3(codec::parseJson(expected.toUtf8()))) << read;
        // Ends the command before the next case is read, since some ids, such as s and t1, come up
        // twice.
        made->dispose();
    }
}

// A start command that holds its stroke writes the stroke's id and its form; once the stroke is gone, only the id.
TEST_F(StoredForms, AStartCommandWritesTheStrokeItHolds) {
    const auto check = [](auto start, const auto& stroke, const char* type) {
        start->setId("s");
        start->canvasId = "mainCanvas_1";
        start->brushControllerId = "mainBrush_1";
        start->setMacro(stroke);
        // head is everything up to the value of macro. While the stroke lives, its own form must
        // follow, cut to that form's length because more text comes after it.
        const QString head = QString(R"({"type":"%1","id":"s","macroId":"%2","canvasId":"mainCanvas_1",)"
                                     R"("brushControllerId":"mainBrush_1","macro":)")
                                 .arg(type, stroke->id());
        const QString live = codec::jsonText(start->serialize());
        EXPECT_EQ(live.left(head.size()), head);
        EXPECT_EQ(live.mid(head.size()).left(codec::jsonText(stroke->serialize()).size()),
                  codec::jsonText(stroke->serialize()));
        stroke->dispose();
        // The four extra characters are null: after the dispose the stroke's form is gone, while
        // head still holds its id.
        EXPECT_EQ(codec::jsonText(start->serialize()).left(head.size() + 4), head + "null");
    };
    const auto vectorStroke = make<DrawVectorMacro>();
    vectorStroke->setId("v");
    check(make<CMDStartDrawVectorMacro>(), vectorStroke, "CMDStartDrawVectorMacro");
    const auto bitmapStroke = make<DrawMacro>();
    bitmapStroke->setId("b");
    check(make<CMDStartDrawMacro>(), bitmapStroke, "CMDStartDrawMacro");
}

TEST(StrokeMeshRestarts, AStaleSnapshotBuildsTheMeshAgainFromTheStart) {
    // Points that crowd the samples before them change the smoothed path behind the restart point.
    PathShapeMesh grown(10);
    // After gaps of 30 the points come about ten apart. (99, 18) lies only 9.85 from (95, 9),
    // under the minimum of ten that addPosition asks for.
    const std::vector<double> points{0, 0, 30, 0, 60, 0, 90, 0, 95, 9, 99, 18, 101, 28, 102, 38, 140, 40, 141, 51};
    for (std::size_t i = 0; i < points.size(); i += 2)
        grown.addPositionAndUpdate(points[i], points[i + 1]);
    PathShapeMesh whole(10);
    // Built from the path of grown, not from points, so that a point refused while growing is
    // missing from both.
    whole.setPath(grown.path());
    whole.calcMesh(0);
    EXPECT_EQ(grown.finalPath(), whole.finalPath());
    for (const auto index : grown.indices())
        ASSERT_LT(index, grown.numVertices());
    // The head cap stands at the last point, whatever happened on the way.
    bool hasHead = false;
    // Searches the last 40 vertices, more than the 19 of one cap, for one at the last point. The
    // count is unsigned, so taking 40 from a smaller one would wrap to a huge start and the loop
    // would never run.
    for (std::uint32_t i = grown.numVertices() > 40 ? grown.numVertices() - 40 : 0; i < grown.numVertices(); ++i)
        hasHead = hasHead || *grown.getVertexPositionAt(i) == QPointF(141, 51);
    EXPECT_TRUE(hasHead);
}

} // namespace
} // namespace lm::drawcanvas
