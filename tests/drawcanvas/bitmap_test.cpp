#include "canvas_harness.h"

#include "drawcanvas/actions/macro/draw_macro.h"
#include "drawcanvas/canvas/render_canvas.h"
#include "drawcanvas/p2p/pipe.h"
#include "platform/codec/amf3.h"
#include "platform/core/errors.h"
#include "platform/display/image.h"

namespace lm::drawcanvas {
namespace {

struct BitmapCanvas : test::CanvasHarness {
    BitmapCanvas() { canvas->createCanvas(true); }

    RenderCanvas& bitmapCanvas() { return dynamic_cast<RenderCanvas&>(*canvas->canvas()); }
    const QImage& texturePixels() { return bitmapCanvas().canvasTexture().pixels(); }
    int alphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

    /// A bitmap stroke as a peer or a stored recording brings it: start command, stamped segments, stop command.
    Ref<DrawMacro> stampedStroke(const std::vector<QPointF>& points, Millis step = 20ms) {
        const auto start = make<CMDStartDrawMacro>();
        start->canvasId = bitmapCanvas().remoteId();
        start->brushControllerId = brush().remoteId();
        CanvasCommandManager::execute(start);
        const auto stroke = start->macro();
        for (std::size_t i = 1; i < points.size(); ++i) {
            advance(step);
            stroke->drawFromTo(points[i - 1], points[i]);
        }
        const auto stop = make<CMDStopDrawMacro>();
        stop->macroId = stroke->id();
        CanvasCommandManager::execute(stop);
        return stroke;
    }
};

TEST_F(BitmapCanvas, TheFirstRecordingFormGetsTheBitmapCanvasAndLaterOnesTheVectorCanvas) {
    struct Case {
        Value version;
        bool bitmap;
    };
    for (const auto& [version, bitmap] : std::vector<Case>{{0, true}, {1, false}, {2, false}, {nullptr, false}}) {
        canvas->createCanvas(!bitmap);
        canvas->recorder()->load(Value::map({{"version", version}}));
        EXPECT_EQ(dynamic_cast<RenderCanvas*>(canvas->canvas()) != nullptr, bitmap) << version.toNumber();
        canvas->recorder()->unload();
    }
    // A negative version leaves the canvas as it is.
    canvas->createCanvas(true);
    auto* before = canvas->canvas();
    canvas->recorder()->load(Value::map({{"version", -1}}));
    EXPECT_EQ(canvas->canvas(), before);
    EXPECT_EQ(bitmapCanvas().serialize()["type"].toString(), "RenderCanvas");
}

TEST_F(BitmapCanvas, UndoingOneStampedStrokeKeepsTheOthers) {
    const auto first = stampedStroke({{100, 100}, {300, 100}});
    const auto second = stampedStroke({{100, 400}, {300, 400}});
    ASSERT_GT(alphaAt(texturePixels(), 200, 100), 0);
    ASSERT_GT(alphaAt(texturePixels(), 200, 400), 0);
    // Both strokes went into the picture that mementos copy, so each undo gives back what lay under it alone.
    EXPECT_EQ(history().getLatest(), second);
    history().undo();
    EXPECT_GT(alphaAt(texturePixels(), 200, 100), 0);
    EXPECT_EQ(alphaAt(texturePixels(), 200, 400), 0);
    history().redo();
    EXPECT_GT(alphaAt(texturePixels(), 200, 400), 0);
    history().undo();
    history().undo();
    EXPECT_EQ(alphaAt(texturePixels(), 200, 100), 0);
    history().redo();
    EXPECT_GT(alphaAt(texturePixels(), 200, 100), 0);
    EXPECT_EQ(alphaAt(texturePixels(), 200, 400), 0);
    EXPECT_EQ(first->drawedBounds(), QRectF(100 - brush().size() - 20, 100 - brush().size() - 20,
                                            200 + 2 * (brush().size() + 20), 2 * (brush().size() + 20)));
}

TEST_F(BitmapCanvas, APeersStampedStrokeGoesThroughItsStroke) {
    Pipe::receiveCommand(
        R"({"type":"CMDStartDrawMacro","id":"p1","macroId":"peer","canvasId":"mainCanvas_1","brushControllerId":"mainBrush_1"})");
    const auto stroke = RemoteManager::get<DrawMacro>("peer");
    ASSERT_TRUE(stroke);
    Pipe::receiveCommand(
        R"({"type":"CMDDraw","parentMacroId":"peer","canvasId":"mainCanvas_1","brushControllerId":"mainBrush_1","from":{"x":100,"y":300},"to":{"x":400,"y":300}})");
    Pipe::receiveCommand(R"({"type":"CMDStopDrawMacro","id":"p2","macroId":"peer"})");
    EXPECT_EQ(stroke->commands().size(), 1u);
    EXPECT_FALSE(stroke->isRecording());
    EXPECT_GT(alphaAt(texturePixels(), 250, 300), 0);
    EXPECT_EQ(history().getLatest(), stroke);
}

TEST_F(BitmapCanvas, ARecordingOfTheFirstFormIsReplayedOnTheBitmapCanvas) {
    const auto live = stampedStroke({{100, 650}, {300, 650}, {500, 650}});
    const Value strokeForm = live->serialize();
    auto commands = std::make_shared<ValueList>();
    auto stamps = std::make_shared<ValueList>();
    const auto add = [&](Value form, double at) {
        commands->items.push_back(std::move(form));
        stamps->items.push_back(Value::map({{"offset", 0}, {"startTime", at}}));
    };
    add(Value::map({{"type", "CMDStartDrawMacro"},
                    {"id", "s"},
                    {"macroId", "m"},
                    {"canvasId", "mainCanvas_1"},
                    {"brushControllerId", "mainBrush_1"}}),
        10);
    Value stored = strokeForm;
    stored.set("id", "m");
    add(stored, 10);
    add(Value::map({{"type", "CMDStopDrawMacro"}, {"id", "t"}, {"macroId", "m"}, {"totalTime", 40}}), 60);
    history().undo();
    canvas->recorder()->load(
        Value::map({{"version", 0}, {"commands", Value(commands)}, {"timeStamps", Value(stamps)}, {"totalTime", 200}}));
    ASSERT_TRUE(dynamic_cast<RenderCanvas*>(canvas->canvas()));
    ASSERT_TRUE(advanceUntil([&] { return !canvas->recorder()->actualRecording()->isAnalysing(); }));
    EXPECT_EQ(alphaAt(texturePixels(), 400, 650), 0);
    canvas->action()->play();
    ASSERT_TRUE(advanceUntil([&] { return !canvas->isPlaying(); }));
    EXPECT_GT(alphaAt(texturePixels(), 200, 650), 0);
    EXPECT_GT(alphaAt(texturePixels(), 400, 650), 0);
    // Seeking rebuilds the picture of that moment, the stroke from its picture at the end of its replay.
    canvas->recorder()->setPosition(5ms);
    advanceFrames();
    EXPECT_EQ(alphaAt(texturePixels(), 400, 650), 0);
    canvas->recorder()->setPosition(150ms);
    advanceFrames();
    EXPECT_GT(alphaAt(texturePixels(), 400, 650), 0);
}

TEST_F(BitmapCanvas, AStrokeIsSmoothedIntoThePictureWhenItEnds) {
    auto& target = bitmapCanvas();
    target.startVectorDrawing({200, 200});
    // The start is marked with a point one unit to its right, then the start itself.
    EXPECT_EQ(target.drawPositions(), (std::vector<QPointF>{{201, 200}, {200, 200}}));
    for (const QPointF point : {QPointF(260, 240), QPointF(330, 220), QPointF(400, 260)})
        target.drawVectorTo(point);
    EXPECT_TRUE(target.isDrawing());
    // While it lasts it is a line on the native stage, not yet in the picture.
    EXPECT_EQ(alphaAt(target.bitmapData(), 330, 220), 0);
    EXPECT_FALSE(target.shape().isEmpty());
    target.stopVectorDrawing();
    EXPECT_FALSE(target.isDrawing());
    EXPECT_TRUE(target.shape().isEmpty());
    EXPECT_GT(alphaAt(target.bitmapData(), 330, 220), 0);
    EXPECT_GT(alphaAt(texturePixels(), 330, 220), 0);

    // Held back, strokes reach the texture all at once.
    target.lockBitmap();
    target.drawVectorFromPoints({{100, 600}, {200, 600}, {300, 600}});
    EXPECT_GT(alphaAt(target.bitmapData(), 200, 600), 0);
    EXPECT_EQ(alphaAt(texturePixels(), 200, 600), 0);
    target.unlockBitmap();
    EXPECT_GT(alphaAt(texturePixels(), 200, 600), 0);
}

TEST_F(BitmapCanvas, StrokesDrawnWithTheMouseAreUndoneOneByOne) {
    canvas->action()->setColor(0x2266AA, 1);
    stroke({{100, 200}, {250, 260}, {400, 220}, {550, 280}});
    stroke({{100, 450}, {300, 500}, {500, 450}});
    const QImage both = capture();
    saveShot("bitmap-canvas-two-strokes");
    EXPECT_EQ(lm::test::colorOf(both, 250, 262) & 0xF0F0F0, 0x2060A0u);
    EXPECT_EQ(lm::test::colorOf(both, 300, 500) & 0xF0F0F0, 0x2060A0u);
    canvas->action()->undo();
    advanceFrames();
    const QImage first = capture();
    EXPECT_EQ(lm::test::colorOf(first, 250, 262) & 0xF0F0F0, 0x2060A0u);
    EXPECT_NE(lm::test::colorOf(first, 300, 500) & 0xF0F0F0, 0x2060A0u);
}

TEST_F(BitmapCanvas, AnEraseStrokeShowsThePictureOnTheNativeStageWhileItLasts) {
    auto& target = bitmapCanvas();
    target.drawVectorFromPoints({{100, 300}, {500, 300}});
    canvas->action()->setEraseMode();
    target.startVectorDrawing({300, 250});
    EXPECT_TRUE(target.isErasing());
    EXPECT_TRUE(target.bitmap().visible());
    advance(10ms);
    EXPECT_FALSE(target.canvasImage().visible());
    target.drawVectorTo({300, 350});
    // The erasing works on the picture at once.
    EXPECT_EQ(alphaAt(target.bitmapData(), 300, 300), 0);
    EXPECT_GT(alphaAt(target.bitmapData(), 150, 300), 0);
    target.stopVectorDrawing();
    EXPECT_TRUE(target.canvasImage().visible());
    EXPECT_EQ(alphaAt(texturePixels(), 300, 300), 0);
    advance(100ms);
    EXPECT_FALSE(target.bitmap().visible());
}

TEST_F(BitmapCanvas, TheFakeShapeGivesBackTheShapesVisibility) {
    auto& target = bitmapCanvas();
    for (const bool visible : {true, false}) {
        target.setShowShape(visible);
        target.showFakeShape();
        EXPECT_FALSE(target.showShape());
        target.hideFakeShape();
        EXPECT_EQ(target.showShape(), visible);
    }
}

TEST_F(BitmapCanvas, AStoredStampedStrokeReadsBackTakingOnlyItsOwnSegments) {
    const auto live = stampedStroke({{100, 100}, {200, 150}, {300, 120}});
    Value form = live->serialize();
    EXPECT_EQ(form["type"].toString(), "DrawMacro");
    EXPECT_EQ(form["commands"].items().size(), 2u);
    EXPECT_FALSE(form.contains("positions"));
    // A segment of the other kind is left out with its stamp.
    auto commands = std::make_shared<ValueList>(*form["commands"].asList());
    auto stamps = std::make_shared<ValueList>(*form["timeStamps"].asList());
    commands->items.push_back(Value::map({{"type", "CMDDrawVector"}, {"to", Value::map({{"x", 1}, {"y", 1}})}}));
    stamps->items.push_back(Value::map({{"offset", 5}, {"startTime", 45}}));
    form.set("commands", Value(commands));
    form.set("timeStamps", Value(stamps));
    form.set("id", "stored-stroke");
    const auto read = make<DrawMacro>();
    read->deserialize(form);
    EXPECT_EQ(RemoteManager::getRemoteObjectById("stored-stroke"), read);
    ASSERT_EQ(read->timeStamps().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(read->timeStamps()[i].startTime, live->timeStamps()[i].startTime);
        EXPECT_TRUE(as<CMDDraw>(read->timeStamps()[i].command));
    }
    EXPECT_EQ(read->totalTime(), live->totalTime());
    EXPECT_EQ(read->drawedBounds(), live->drawedBounds());
    EXPECT_EQ(read->serialize()["commands"].items()[1]["to"]["x"].toNumber(), 300);
    EXPECT_THROW(read->setRunStrategy(make<TimedMacroTimelineStrategy3>()), Error);
}

TEST_F(BitmapCanvas, ResumingAStampedStrokeCompletesItAtOnce) {
    const auto live = stampedStroke({{100, 700}, {200, 700}, {300, 700}, {400, 700}});
    const auto read = make<DrawMacro>();
    read->deserialize(live->serialize());
    history().undo();
    ASSERT_EQ(alphaAt(texturePixels(), 350, 700), 0);
    read->run();
    read->pauseExecution();
    EXPECT_EQ(alphaAt(texturePixels(), 350, 700), 0);
    read->resumeExecution();
    EXPECT_GT(alphaAt(texturePixels(), 350, 700), 0);
}

TEST_F(BitmapCanvas, TheOlderPlayerDrawsAStrokeAgainOnlyUpToTheTimeSought) {
    stroke({{100, 500}, {200, 520}, {300, 500}, {400, 520}, {500, 500}}, 100ms);
    const auto drawn = as<DrawVectorMacro>(history().getLatest());
    ASSERT_TRUE(drawn);
    drawn->setRunStrategy(make<TimedMacroTimelineStrategy2>());
    drawn->execute();
    const auto& segments = drawn->timeStamps();
    ASSERT_EQ(segments.size(), 5u);
    // Each time sought, later and earlier: the stroke in progress holds its start, marked twice, and the ends of the
    // segments due by then, whatever it showed before.
    for (const std::size_t due : {4, 1, 3, 2}) {
        SCOPED_TRACE(testing::Message() << due << " segments");
        drawn->setPosition(segments[due - 1].startTime + 10ms);
        EXPECT_TRUE(bitmapCanvas().isDrawing());
        EXPECT_EQ(bitmapCanvas().drawPositions().size(), 2 + due);
        EXPECT_EQ(bitmapCanvas().drawPositions().back(), as<CMDDrawVector>(segments[due - 1].command)->to);
    }
}

/// A stored recording of the first form as older files hold it, played on the bitmap canvas: a vector stroke, a
/// colour, a bitmap stroke and another vector stroke, their segments far enough apart that a frame more or less of
/// playback draws the same.
struct MixedRecording : BitmapCanvas {
    void SetUp() override {
        const Value bitmapStroke =
            stampedStroke({{100, 350}, {200, 350}, {300, 350}, {400, 350}, {500, 350}}, 200ms)->serialize();
        history().undo();
        // Recording draws on the vector canvas; the stored form takes the bitmap canvas back, under the same id.
        const QString canvasId = bitmapCanvas().remoteId();
        canvas->action()->record();
        advance(300ms);
        stroke({{100, 150}, {200, 170}, {300, 150}, {400, 170}, {500, 150}}, 200ms);
        advance(200ms);
        canvas->action()->setColor(0x2266AA, 1);
        advance(1200ms);
        stroke({{100, 550}, {250, 570}, {400, 550}, {550, 570}}, 200ms);
        advance(200ms);
        canvas->action()->stop();
        ASSERT_TRUE(advanceUntil([&] { return !recording().isRecording() && !recording().isAnalysing(); }));

        // The bitmap stroke goes in the pause before the second vector stroke, ending 300 ms before it.
        Value form = recording().serialize();
        auto commands = std::make_shared<ValueList>(*form["commands"].asList());
        auto stamps = std::make_shared<ValueList>(*form["timeStamps"].asList());
        std::size_t index = commands->items.size();
        while (commands->items[--index]["type"].toString() != "CMDStartDrawVectorMacro") {
        }
        const double length = bitmapStroke["totalTime"].toNumber();
        const double at = stamps->items[index]["startTime"].toNumber() - 300 - length;
        while (stamps->items[index - 1]["startTime"].toNumber() > at)
            --index;
        Value bitmapForm = bitmapStroke;
        bitmapForm.set("id", "bitmap-stroke");
        const auto place = [&](std::size_t offset, Value command, double time) {
            commands->items.insert(commands->items.begin() + std::ptrdiff_t(index + offset), std::move(command));
            stamps->items.insert(stamps->items.begin() + std::ptrdiff_t(index + offset),
                                 Value::map({{"offset", 0}, {"startTime", time}}));
        };
        place(0,
              Value::map({{"type", "CMDStartDrawMacro"},
                          {"id", "start"},
                          {"macroId", "bitmap-stroke"},
                          {"canvasId", canvasId},
                          {"brushControllerId", brush().remoteId()}}),
              at);
        place(1, bitmapForm, at);
        place(2,
              Value::map(
                  {{"type", "CMDStopDrawMacro"}, {"id", "stop"}, {"macroId", "bitmap-stroke"}, {"totalTime", length}}),
              at + length);
        form.set("version", 0);
        form.set("commands", Value(commands));
        form.set("timeStamps", Value(stamps));
        stored = codec::encodeAmf3(form);
        load();
    }

    /// Reads the stored recording afresh, as opening its file does.
    void load() {
        canvas->recorder()->load(codec::decodeAmf3(stored));
        ASSERT_TRUE(dynamic_cast<RenderCanvas*>(canvas->canvas()));
        ASSERT_TRUE(advanceUntil([&] { return !recording().isAnalysing(); }));
    }

    Recording& recording() { return *canvas->recorder()->actualRecording(); }

    QByteArray stored;

    /// The strokes in the order they were drawn, with their times in the recording.
    struct Stroke {
        Millis start, end, inside;
    };
    std::vector<Stroke> strokes() {
        std::vector<Stroke> found;
        for (const auto& stamp : recording().timeStamps())
            if (const auto stroke = as<TimedMacro>(stamp.command)) {
                // Inside: halfway between its second and third segment.
                const auto& segments = stroke->timeStamps();
                const Millis inside = stamp.startTime + (segments[1].startTime + segments[2].startTime) / 2;
                found.push_back({stamp.startTime, stamp.startTime + stroke->totalTime(), inside});
            }
        return found;
    }
    /// What the window shows, without the pointer that playback moves about.
    QImage canvasPicture() {
        if (auto* pointer = ICanvasPointer::instance())
            pointer->hide();
        return capture();
    }
};

TEST_F(MixedRecording, ASeekShowsWhatPlayingShowsAtThatTime) {
    const auto drawn = strokes();
    ASSERT_EQ(drawn.size(), 3u);
    enum Where { Before, Inside, After };
    struct Target {
        std::size_t stroke;
        Where where;
    };
    // Back from the end past every stroke and into each, then forward again.
    const std::vector<Target> targets{{2, After},  {2, Inside}, {2, Before}, {1, After},  {1, Inside},
                                      {1, Before}, {0, After},  {0, Inside}, {0, Before}, {0, Inside},
                                      {1, Inside}, {1, After},  {2, Inside}, {2, After}};
    const auto timeOf = [&](const Target& target) -> Millis {
        const auto& stroke = drawn[target.stroke];
        switch (target.where) {
        case Before: return stroke.start - 50ms;
        case Inside: return stroke.inside;
        case After: return stroke.end + 100ms;
        }
        return {};
    };

    // Read and not yet played, the strokes have no pictures of their own from after them: sought past them all, then
    // read afresh for what follows.
    canvas->setPosition(timeOf({2, After}));
    const QImage soughtFirst = canvasPicture();
    load();

    // Played from the start: the picture at the first frame at or past each time.
    std::map<Millis, std::pair<Millis, QImage>> played;
    canvas->action()->play();
    while (canvas->isPlaying()) {
        advanceFrames();
        for (const auto& target : targets)
            if (const Millis time = timeOf(target); !played.contains(time) && recording().position() >= time)
                played[time] = {recording().position(), canvasPicture()};
    }
    ASSERT_EQ(played.size(), 9u);
    const QImage atTheEnd = canvasPicture();
    EXPECT_TRUE(soughtFirst == played[timeOf({2, After})].second);

    const char* names[] = {"before", "inside", "after"};
    for (const auto& target : targets) {
        const auto& [position, picture] = played[timeOf(target)];
        SCOPED_TRACE(testing::Message() << names[target.where] << " stroke " << target.stroke << ", at "
                                        << position.count() << " ms");
        canvas->setPosition(position);
        advanceFrames();
        const QImage sought = canvasPicture();
        EXPECT_TRUE(sought == picture);
        if (sought != picture)
            saveShot(QString("mixed-recording-sought-%1").arg(position.count()));
    }

    // Played on from inside each stroke, it ends as playing from the start does.
    for (std::size_t stroke = 0; stroke < drawn.size(); ++stroke) {
        SCOPED_TRACE(testing::Message() << "on from inside stroke " << stroke);
        canvas->setPosition(played[drawn[stroke].inside].first);
        canvas->action()->play();
        ASSERT_TRUE(advanceUntil([&] { return !canvas->isPlaying(); }));
        EXPECT_TRUE(canvasPicture() == atTheEnd);
    }
    saveShot("mixed-recording-played-on");
}

} // namespace
} // namespace lm::drawcanvas
