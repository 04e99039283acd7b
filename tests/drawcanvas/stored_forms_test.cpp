#include "canvas_harness.h"

#include "foundation/designpatterns/timed_macro_run_by_offset_strategy.h"

namespace lm::drawcanvas {
namespace {

using testing::ElementsAre;

struct StoredForms : test::CanvasHarness {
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
    read->deserialize(Value::map({{"type", "DrawVectorMacro"}, {"id", "old"}, {"points", Value(points)}}));
    EXPECT_THAT(read->positions(), ElementsAre(1, 2, 3, 4, 5, 6));
}

TEST_F(StoredForms, AStrokeTakesOnlyItsPlayersAsRunStrategy) {
    const auto stroke = make<DrawVectorMacro>();
    EXPECT_THROW(stroke->setRunStrategy(make<TimedMacroRunByOffsetStrategy>()), Error);
    const auto player = make<TimedMacroTimelineStrategy3>();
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

TEST(StrokeMeshRestarts, AStaleSnapshotBuildsTheMeshAgainFromTheStart) {
    // Points that crowd the samples before them change the smoothed path behind the restart point.
    PathShapeMesh grown(10);
    const std::vector<double> points{0, 0, 30, 0, 60, 0, 90, 0, 95, 9, 99, 18, 101, 28, 102, 38, 140, 40, 141, 51};
    for (std::size_t i = 0; i < points.size(); i += 2)
        grown.addPositionAndUpdate(points[i], points[i + 1]);
    PathShapeMesh whole(10);
    whole.setPath(grown.path());
    whole.calcMesh(0);
    EXPECT_EQ(grown.finalPath(), whole.finalPath());
    for (const auto index : grown.indices())
        ASSERT_LT(index, grown.numVertices());
    // The head cap stands at the last point, whatever happened on the way.
    bool hasHead = false;
    for (std::uint32_t i = grown.numVertices() > 40 ? grown.numVertices() - 40 : 0; i < grown.numVertices(); ++i)
        hasHead = hasHead || *grown.getVertexPositionAt(i) == QPointF(141, 51);
    EXPECT_TRUE(hasHead);
}

} // namespace
} // namespace lm::drawcanvas
