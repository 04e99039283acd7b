/*
 * Checks how the canvas holds up when input is interrupted, out of place or malformed. Commands
 * reach it by mouse and keys, through the command manager, as JSON text from a peer, or as stored
 * values loaded by the recorder. The tests then look at what must have stayed intact: the registry
 * of remote ids, the user's brush, the history and the busy indicator's lock. Loading a recording
 * takes two stages: a refusal is known as soon as load() returns, while an accepted one is
 * analysed as time advances.
 */
#include "canvas_harness.h"

#include "dialogs/feedback/busy_indicator.h"
#include "drawcanvas/p2p/pipe.h"
#include "platform/codec/amf3.h"
#include "platform/codec/json.h"

namespace lm::drawcanvas {
namespace {

using testing::ElementsAre;

struct CanvasInput : test::CanvasHarness {
    Ref<DrawVectorMacro> latestStroke() { return as<DrawVectorMacro>(history().getLatest()); }
    // Every segment is one command of the macro, so a count that stays the same means that the
    // stroke took no more input.
    std::size_t segmentsOf(const DrawVectorMacro& stroke) { return stroke.commands().size(); }
};

TEST_F(CanvasInput, AFinishedCommandCannotBeFoundAgain) {
    for (int i = 0; i < 11; ++i)
        line(60 + 40 * i);
    // The first stroke fell out of the ten levels, and with it out of the registry.
    QStringList ids;
    for (int i = 0; i < 10; ++i)
        ids << as<DrawVectorMacro>(history().getLatest())->id();
    EXPECT_TRUE(RemoteManager::getRemoteObjectById(ids.front()));
    const auto command = make<CMDBackgroundColor>();
    const QString id = command->id();
    EXPECT_EQ(RemoteManager::getRemoteObjectById(id), command);
    command->dispose();
    EXPECT_FALSE(RemoteManager::getRemoteObjectById(id));
    // The temporary command lives until the end of the whole expression, so it still exists during
    // the lookup. Pointer moves are thus not found by id even while they are alive.
    EXPECT_FALSE(RemoteManager::getRemoteObjectById(make<CMDMousePointerMove>()->id()));
}

TEST_F(CanvasInput, AnOpenStrokeEndsWhenDrawingStopsOrTheCanvasChanges) {
    struct Case {
        const char* what;
        std::function<void(CanvasInput&)> interrupt;
    };
    const std::vector<Case> cases{
        {"disabled", [](CanvasInput& t) { t.canvas->setIsDrawEnabled(false); }},
        {"cleared", [](CanvasInput& t) { t.canvas->action()->clear(false); }},
        {"undone", [](CanvasInput& t) { t.canvas->action()->undo(); }},
        // Nothing is left to redo once the open stroke entered the history: the stroke still ends first.
        {"redone", [](CanvasInput& t) { t.canvas->action()->redo(); }},
    };
    for (const auto& [what, interrupt] : cases) {
        // All cases share one canvas, and the first one leaves drawing disabled, so each pass has
        // to switch it on again.
        canvas->setIsDrawEnabled(true);
        line(50);
        mouseMove({100, 400});
        mouseDown({100, 400});
        mouseMove({200, 420});
        advanceFrames();
        // The stroke is already the latest history entry while the button is down. Holding a
        // reference keeps it readable after the interruption has cleared or undone it.
        const auto open = as<DrawVectorMacro>(history().getLatest());
        ASSERT_TRUE(open) << what;
        EXPECT_TRUE(open->isRecording()) << what;
        interrupt(*this);
        EXPECT_FALSE(open->isRecording()) << what;
        EXPECT_FALSE(vector().isDrawing()) << what;
        const std::size_t segments = segmentsOf(*open);
        // The button is still held here, so this move would lengthen the stroke if it were open.
        // The release afterwards gives the next case a fresh start.
        mouseMove({300, 440});
        advanceFrames();
        EXPECT_EQ(segmentsOf(*open), segments) << what;
        mouseUp({300, 440});
    }
}

TEST_F(CanvasInput, AStrokeWithoutSegmentsIsBoundedByItsStart) {
    // The start is filled from a map, as a received command would be. The macroId ties start and
    // stop to one stroke, and no segment is sent in between.
    const auto start = make<CMDStartDrawVectorMacro>();
    start->deserialize(Value::map({{"type", "CMDStartDrawVectorMacro"},
                                   {"macroId", "peer-stroke"},
                                   {"canvasId", "mainCanvas_1"},
                                   {"brushControllerId", "mainBrush_1"},
                                   {"startPosition", Value::map({{"x", 400}, {"y", 300}})}}));
    CanvasCommandManager::execute(start);
    const auto stop = make<CMDStopDrawVectorMacro>();
    stop->macroId = "peer-stroke";
    CanvasCommandManager::execute(stop);
    const auto stroke = RemoteManager::get<DrawVectorMacro>("peer-stroke");
    ASSERT_TRUE(stroke);
    ASSERT_TRUE(stroke->drawedBounds());
    // With no points to go by, the margin of 30 is laid around the start: 400 - 30 = 370 and 300 -
    // 30 = 270, with 60 in each direction.
    EXPECT_EQ(*stroke->drawedBounds(), QRectF(370, 270, 60, 60));
}

TEST_F(CanvasInput, RedoGivesTheBrushBackToTheUser) {
    canvas->action()->setEraseMode();
    line(100);
    // The brush now differs from the one the stroke was drawn with, in both mode and colour.
    // Redoing the erasure must not leave its settings behind on the brush.
    canvas->action()->setBrushMode();
    canvas->action()->setColor(0x336699);
    press(Key::Z, {.control = true});
    press(Key::Y, {.control = true});
    EXPECT_EQ(brush().blendMode(), "normal");
    EXPECT_EQ(brush().color(), 0x336699u);
    // The stroke itself came back as an erasure.
    EXPECT_EQ(states().back().blendMode, "erase");
}

TEST_F(CanvasInput, APeerMaySendOnlyCommandsOfTheirOwnKind) {
    // Counts what goes out to the peer. The callback refers to this local and sits in a shared
    // slot, so it has to be taken out before the test returns.
    int sent = 0;
    *Pipe::sendCMD = [&](const Value&) { ++sent; };
    const auto brushBefore = brush().remoteId();
    const auto canvasBefore = BaseRenderCanvas::instance();
    for (const QByteArray& text :
         {QByteArray("{not json"), QByteArray(R"({"type":"BrushController","id":"x"})"),
          QByteArray(R"({"type":"VectorRenderCanvas","id":"y"})"), QByteArray(R"({"type":"Recording"})"),
          QByteArray(R"({"type":"CMDUndo","id":"mainCanvas_1"})"),
          // A stroke may not take over the id of the render canvas or of the brush.
          QByteArray(R"({"type":"CMDStartDrawVectorMacro","macroId":"mainCanvas_1","canvasId":"mainCanvas_1"})"),
          QByteArray(R"({"type":"CMDStartDrawMacro","macroId":"mainBrush_1","canvasId":"mainCanvas_1"})")})
        Pipe::receiveCommand(text);
    // Comparing identities shows that none of the messages put another object in the place of the
    // canvas or brush, even where it named their ids.
    EXPECT_EQ(BaseRenderCanvas::instance(), canvasBefore);
    EXPECT_EQ(RemoteManager::getRemoteObjectById("mainCanvas_1").get(), canvasBefore);
    EXPECT_EQ(RemoteManager::getRemoteObjectById("mainBrush_1").get(), &brush());
    EXPECT_EQ(brush().remoteId(), brushBefore);
    EXPECT_EQ(canvas->history(), canvas->ownHistory());

    // A proper command on the same path does take effect, so the refusals above are not just a
    // closed pipe. 255 is 0x0000FF, plain blue.
    Pipe::receiveCommand(
        R"({"type":"CMDBackgroundColor","id":"c1","drawCanvasId":"DrawCanvas_1","backgroundColor":255})");
    EXPECT_EQ(canvas->backgroundColor(), 0x0000FFu);
    // Received commands are not sent back; otherwise two connected peers could pass one command to
    // and fro.
    EXPECT_EQ(sent, 0);
    *Pipe::sendCMD = nullptr;
}

TEST_F(CanvasInput, StoredGeometryIsCheckedBeforeItIsTaken) {
    // Builds a stored state from plain numbers. Indices are doubles here, as they are in stored
    // data, which is how a negative one can turn up.
    const auto form = [](std::vector<double> vertices, std::vector<double> indices) {
        auto vertexList = std::make_shared<ValueList>();
        for (const double v : vertices)
            vertexList->items.emplace_back(v);
        auto indexList = std::make_shared<ValueList>();
        for (const double i : indices)
            indexList->items.emplace_back(i);
        return Value::map({{"vertices", Value(vertexList)}, {"indices", Value(indexList)}, {"alpha", 0.5}});
    };
    // Nine numbers make one vertex, so the doubled list holds two, and 0 and 1 are its only valid
    // indices.
    const std::vector<double> vertex(9, 1.0);
    std::vector<double> two = vertex;
    two.insert(two.end(), vertex.begin(), vertex.end());
    EXPECT_TRUE(RenderState::fromValue(form(two, {0, 1, 1})));
    // The refusals in turn: index 2 with only two vertices, three numbers where a vertex needs
    // nine, two indices where a triangle needs three, and a negative index.
    EXPECT_FALSE(RenderState::fromValue(form(two, {0, 1, 2})));
    EXPECT_FALSE(RenderState::fromValue(form({1, 2, 3}, {})));
    EXPECT_FALSE(RenderState::fromValue(form(two, {0, 1})));
    EXPECT_FALSE(RenderState::fromValue(form(two, {0, 1, -1})));

    auto states = std::make_shared<ValueList>();
    states->items = {form(two, {0, 1, 1}), form(two, {0, 5, 1})};
    // One bad state refuses the whole memento; the good one beside it is not kept on its own.
    EXPECT_FALSE(CanvasMemento::fromValue(Value::map({{"renderStates", Value(states)}})));
}

TEST_F(CanvasInput, AStoredRecordingTakesOnlyCommandsAndRefusesWhatDoesNotAddUp) {
    // The number of stamps is given apart from the commands, so that a form can be built in which
    // the two do not match.
    const auto recordingWith = [](std::vector<Value> commands, std::size_t stamps) {
        auto commandList = std::make_shared<ValueList>();
        commandList->items = std::move(commands);
        auto stampList = std::make_shared<ValueList>();
        for (std::size_t i = 0; i < stamps; ++i)
            stampList->items.push_back(Value::map({{"offset", 10}, {"startTime", 10.0 * double(i)}}));
        return Value::map({{"type", "Recording"},
                           {"version", 1},
                           {"commands", Value(commandList)},
                           {"timeStamps", Value(stampList)},
                           {"totalTime", 1000}});
    };
    const Value colour =
        Value::map({{"type", "CMDBackgroundColor"}, {"drawCanvasId", "DrawCanvas_1"}, {"backgroundColor", 1}});
    const Value brushForm = Value::map({{"type", "BrushController"}, {"id", "stolen"}});
    const Value recordingForm = Value::map({{"type", "Recording"}});

    // Four commands get the start times 0, 10, 20 and 30. The first and third are not commands a
    // recording may hold, so the ones at 10 and 30 remain. Dropping a command without its stamp
    // would shift the second colour to 10 or 20.
    canvas->recorder()->load(recordingWith({brushForm, colour, recordingForm, colour}, 4));
    ASSERT_TRUE(advanceUntil([&] { return !canvas->recorder()->actualRecording()->isAnalysing(); }));
    auto* recording = canvas->recorder()->actualRecording();
    EXPECT_FALSE(recording->wasRefused());
    ASSERT_EQ(recording->timeStamps().size(), 2u);
    // Each command kept its own stamp.
    EXPECT_EQ(recording->timeStamps()[0].startTime, 10ms);
    EXPECT_EQ(recording->timeStamps()[1].startTime, 30ms);
    EXPECT_EQ(brush().remoteId(), "mainBrush_1");
    EXPECT_EQ(canvas->history(), canvas->ownHistory());

    // Two commands with one stamp cannot be paired, and an empty recording is refused as well.
    // Neither may leave the busy indicator locked.
    canvas->recorder()->load(recordingWith({colour, colour}, 1));
    EXPECT_TRUE(canvas->recorder()->actualRecording()->wasRefused());
    EXPECT_FALSE(BusyIndicator::hasLock("recorder"));
    canvas->recorder()->load(recordingWith({}, 0));
    EXPECT_TRUE(canvas->recorder()->actualRecording()->wasRefused());
}

TEST_F(CanvasInput, AStrokeUsedAgainByReferenceCountsAtEachUse) {
    // One stroke of 1,000 points, used by every command: each use would be built, shaped and analysed anew.
    const auto numbers = [](std::size_t count) {
        auto list = std::make_shared<ValueList>();
        for (std::size_t i = 0; i < count; ++i)
            list->items.emplace_back(double(i % 500));
        return Value(list);
    };
    auto points = std::make_shared<ValueList>();
    for (int i = 0; i < 1000; ++i)
        points->items.push_back(Value::map({{"x", i % 500}, {"y", i % 300}}));
    // The same amount of work in three forms: 2,000 flat coordinates for 1,000 points, 1,000 point
    // maps, and a macro with 1,000 entries. Each has to be counted, whichever member carries it.
    const Value strokes[] = {
        Value::map({{"type", "DrawVectorMacro"}, {"positions", numbers(2000)}}),
        Value::map({{"type", "DrawVectorMacro"}, {"points", Value(points)}}),
        Value::map({{"type", "DrawMacro"}, {"commands", numbers(1000)}}),
    };
    const auto recordingOf = [](const Value& stroke, int uses) {
        auto commands = std::make_shared<ValueList>();
        auto stamps = std::make_shared<ValueList>();
        for (int i = 0; i < uses; ++i) {
            commands->items.push_back(stroke);
            stamps->items.push_back(Value::map({{"offset", 1}, {"startTime", i}}));
        }
        const Value form = Value::map({{"commands", Value(commands)}, {"timeStamps", Value(stamps)}});
        return codec::decodeAmf3(codec::encodeAmf3(form)); // the stroke written once, and referred to after that
    };
    for (const auto& stroke : strokes) {
        // The name of the second member tells the two DrawVectorMacro forms apart in a failure
        // message.
        SCOPED_TRACE(stroke["type"].toString().toStdString() + " " + stroke.members()[1].first.toStdString());
        const Value file = recordingOf(stroke, 20'000);
        // The size of the file says little about the work in it: 20,000 uses of 1,000 points stand
        // for 20 million, yet they fit in under 256 KiB.
        EXPECT_LT(codec::encodeAmf3(file).size(), 256 * 1024);
        canvas->recorder()->load(file);
        EXPECT_TRUE(canvas->recorder()->actualRecording()->wasRefused());
        EXPECT_FALSE(BusyIndicator::hasLock("recorder"));

        // Three uses come to 3,000 points, which is within the limit, so sharing a stroke is not
        // itself a reason to refuse.
        canvas->recorder()->load(recordingOf(stroke, 3));
        EXPECT_FALSE(canvas->recorder()->actualRecording()->wasRefused()) << "a stroke used a few times is drawn";
        // Lets the analysis finish before the next form is loaded into the same recorder.
        ASSERT_TRUE(advanceUntil([&] { return !canvas->recorder()->actualRecording()->isAnalysing(); }));
    }
}

TEST_F(CanvasInput, DisposingARecordingBeingReadLetsGoOfTheBusyIndicator) {
    auto commands = std::make_shared<ValueList>();
    auto stamps = std::make_shared<ValueList>();
    for (int i = 0; i < 120; ++i) {
        commands->items.push_back(Value::map({{"type", "CMDMousePointerMove"}, {"x", i}, {"y", i}}));
        stamps->items.push_back(Value::map({{"offset", 1}, {"startTime", i}}));
    }
    canvas->recorder()->load(Value::map({{"commands", Value(commands)}, {"timeStamps", Value(stamps)}}));
    // No time passes between loading and unloading, so the recording is still being read and holds
    // the lock when it is disposed of. The reading will not get to its end, so the disposal has to
    // release the lock.
    EXPECT_TRUE(BusyIndicator::hasLock("recorder"));
    canvas->recorder()->unload();
    EXPECT_FALSE(BusyIndicator::hasLock("recorder"));
}

} // namespace
} // namespace lm::drawcanvas
