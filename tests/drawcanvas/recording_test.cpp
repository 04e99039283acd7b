/*
 * Records strokes made on a live canvas, then checks the stored form, replays and seeks against
 * what was drawn. Most tests keep one order: record(), draw while time is advanced,
 * stopRecording(), then serialise, play or seek. The analysis that follows a stop has to end
 * first, because it fixes the form that the later steps rely on. Pictures are compared pixel for
 * pixel, and the undo counts of the history show which commands a seek replayed and which strokes
 * it only drew from their stored states.
 */
#include "canvas_harness.h"

#include "drawcanvas/commands/commands.h"
#include "platform/codec/byte_stream.h"

#include "platform/codec/json.h"
#include "platform/display/image.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"

namespace lm::drawcanvas {
namespace {

using testing::ElementsAre;

struct Recordings : test::CanvasHarness {
    // Looked up at each call, so that after a load it gives the recorder's current recording. It
    // dereferences without a check, so a recording must exist.
    Recording& recording() { return *canvas->recorder()->actualRecording(); }

    void record() {
        canvas->action()->record();
        advanceFrames();
    }
    /// Stops and waits for the analysis to end.
    void stopRecording() {
        canvas->action()->stop();
        // A failed ASSERT only returns from this helper, not from the test, which then goes on
        // with an unfinished recording.
        ASSERT_TRUE(advanceUntil([&] { return !recording().isRecording() && !recording().isAnalysing(); }));
        advanceFrames();
    }
    void playToTheEnd() {
        canvas->action()->play();
        ASSERT_TRUE(advanceUntil([&] { return !canvas->isPlaying(); }));
    }
    QStringList storedTypes() {
        QStringList types;
        for (const auto& entry : recording().serialize()["commands"].items())
            types << entry["type"].toString();
        return types;
    }
    // The deep copy keeps a held picture from changing when the canvas is drawn on later.
    QImage picture() { return vector().canvasTexture().pixels().copy(); }
};

TEST_F(Recordings, AStrokeIsStoredAsItsStartItsStrokeAndItsStop) {
    record();
    stroke({{100, 100}, {200, 140}, {300, 120}});
    stopRecording();
    // The filter keeps the types with Macro in their name, so the two types that must be absent
    // are looked for in the full list below.
    QStringList strokeTypes = storedTypes().filter("Macro");
    EXPECT_THAT(strokeTypes, ElementsAre("CMDStartDrawVectorMacro", "DrawVectorMacro", "CMDStopDrawVectorMacro"));
    EXPECT_FALSE(storedTypes().contains("CMDDrawVector"));
    EXPECT_FALSE(storedTypes().contains("CMDStopRecord"));
    const Value form = recording().serialize();
    EXPECT_EQ(form["version"].toInt(), 1);
    EXPECT_EQ(form["commands"].items().size(), form["timeStamps"].items().size());
    // The stroke nests its segments, each with its stamp.
    const auto macroForm = form["commands"].items()[storedTypes().indexOf("DrawVectorMacro")];
    EXPECT_EQ(macroForm["commands"].items().size(), 3u);
    EXPECT_EQ(macroForm["timeStamps"].items().size(), 3u);
    // The form is fixed when the analysis ends: a later stage size does not change it.
    resize(900, 700);
    advanceFrames();
    EXPECT_EQ(codec::jsonText(recording().serialize()), codec::jsonText(form));
}

/// Pointer moves, what a recording holds most of, up to the most commands that a form may hold and one more.
void expectNoFormWrittenThatItsReaderWouldRefuse(Recordings& test) {
    // One command stands behind every stamp, so even the full limit needs no more than one object.
    // At the limit the form must be written and accepted on load; one above it, serialize itself
    // must throw, before a reader meets the form.
    const auto move = make<CMDMousePointerMove>();
    const std::size_t most = Recording::maxCommands.get();
    for (const auto& [count, isWritten] : {std::pair{most, true}, {most + 1, false}}) {
        SCOPED_TRACE(count);
        const auto made = make<Recording>();
        made->timeStamps().assign(count, MacroTimeStamp{1ms, 1ms, move});
        if (!isWritten) {
            EXPECT_THROW(made->serialize(), codec::SizeError);
            continue;
        }
        test.canvas->recorder()->load(made->serialize());
        EXPECT_FALSE(test.recording().wasRefused());
        test.canvas->recorder()->unload();
    }
}

TEST_F(Recordings, AFormThatItsReaderWouldRefuseIsNotWritten) {
    Recording::maxCommands.get() = 2'000;
    expectNoFormWrittenThatItsReaderWouldRefuse(*this);
}

using FullSizeRecordings = Recordings;

// The alias gives the same fixture a second suite name, so this test can share its name with the
// one above. It sets no limit and takes maxCommands as it finds it.
TEST_F(FullSizeRecordings, AFormThatItsReaderWouldRefuseIsNotWritten) {
    expectNoFormWrittenThatItsReaderWouldRefuse(*this);
}

TEST_F(Recordings, TheDevelopmentFileTakesARecordingOutAndBackIn) {
    // Nothing is recorded yet, so no file may appear; the check after the second call then shows
    // that this later call wrote it.
    RecordManager::writeRecording();
    EXPECT_FALSE(runtime::exists(runtime::desktopPath("record.lpl")));
    record();
    stroke({{100, 100}, {200, 140}, {300, 120}});
    line(300);
    stopRecording();
    RecordManager::writeRecording();
    ASSERT_TRUE(runtime::exists(runtime::desktopPath("record.lpl")));
    const QStringList written = storedTypes();
    const Millis length = recording().totalTime();

    canvas->recorder()->loadRecording();
    ASSERT_TRUE(advanceUntil([&] { return !recording().isAnalysing(); }));
    EXPECT_EQ(storedTypes(), written);
    EXPECT_EQ(recording().totalTime(), length);
    EXPECT_EQ(history().getLatest(), nullptr);
    playToTheEnd();
    EXPECT_EQ(states().size(), 1u);
}

TEST_F(Recordings, AReplayFromTheStartDrawsWhatWasDrawnLive) {
    record();
    line(100);
    canvas->action()->setColor(0x2266AA, 0.5);
    stroke({{120, 300}, {300, 330}, {480, 260}, {600, 380}});
    canvas->action()->setEraseMode();
    stroke({{150, 80}, {250, 400}});
    stopRecording();
    const QImage live = picture();
    playToTheEnd();
    EXPECT_EQ(picture(), live);
}

TEST_F(Recordings, ASeekShowsTheRenderStatesOfTheLastStrokeBeforeIt) {
    record();
    line(100);
    advance(500ms);
    canvas->action()->setColor(0x2266AA, 0.5);
    line(200);
    advance(500ms);
    line(300);
    stopRecording();
    const auto strokes = [&] {
        std::vector<Ref<DrawVectorMacro>> found;
        for (const auto& command : recording().commands())
            if (const auto stroke = as<DrawVectorMacro>(command))
                found.push_back(stroke);
        return found;
    }();
    ASSERT_EQ(strokes.size(), 3u);
    // A stroke's states include those of the strokes before it: the second of three holds two.
    EXPECT_EQ(strokes[1]->renderStates()->size(), 2u);

    // Between the second and third stroke.
    const auto secondStamp =
        std::ranges::find_if(recording().timeStamps(), [&](const auto& stamp) { return stamp.command == strokes[1]; });
    // The 500 ms pause after the stroke leaves room for these 200 ms, so the target lies past its
    // end and before the third stroke.
    const Millis between = secondStamp->startTime + strokes[1]->totalTime() + 200ms;
    canvas->setPosition(between);
    const QImage sought = picture();
    // Draws the second stroke's states straight onto the same canvas, so the sought picture has to
    // be taken first.
    vector().drawFromRenderStates(*strokes[1]->renderStates());
    EXPECT_EQ(sought, picture());
    EXPECT_EQ(recording().position(), between);
}

TEST_F(Recordings, ASeekIntoAStrokeStandsAtTheTargetAndPlaysOnFromThere) {
    record();
    line(100);
    advance(300ms);
    stroke({{100, 300}, {150, 320}, {200, 340}, {250, 320}, {300, 300}, {350, 320}});
    stopRecording();
    const QImage live = picture();
    const auto stamp = std::ranges::find_if(recording().timeStamps(), [](const auto& stamp) {
        const auto stroke = as<DrawVectorMacro>(stamp.command);
        return stroke && stamp.startTime > 0ms;
    });
    ASSERT_NE(stamp, recording().timeStamps().end());
    const Millis length = as<DrawVectorMacro>(stamp->command)->totalTime();
    // Half the stroke has to outlast the frames advanced after play. With a start at 400 ms and a
    // length of 100 ms, the seek goes to 450 ms, and the position after those frames must be at
    // least 450 and below 500 ms.
    ASSERT_GT(length, 60ms);

    const Millis inside = stamp->startTime + length / 2;
    canvas->setPosition(inside);
    EXPECT_EQ(recording().position(), inside);
    canvas->action()->play();
    advanceFrames();
    EXPECT_GE(recording().position(), inside);
    EXPECT_LT(recording().position(), inside + length / 2);
    ASSERT_TRUE(advanceUntil([&] { return !canvas->isPlaying(); }));
    EXPECT_EQ(picture(), live);
}

TEST_F(Recordings, KeepsAStrokeThatTheHistoryLetsGo) {
    record();
    line(100);
    press(Key::Z, {.control = true});
    // A new stroke empties the redo list, which held the first.
    line(200);
    canvas->clear(true);
    line(300);
    stopRecording();
    // The undone stroke, the one before the clear and the one after it are all counted: the
    // recording holds on to commands that the history has dropped.
    EXPECT_EQ(storedTypes().count("DrawVectorMacro"), 3);
    for (const auto& command : recording().commands())
        EXPECT_FALSE(command->isDisposed()) << command->className().toStdString();
}

TEST_F(Recordings, SeeksDoNotPileUpReplayedCommandsInTheHistory) {
    record();
    canvas->action()->setBackgroundColor(0x102030);
    line(100);
    advance(300ms);
    line(200);
    stopRecording();
    const Millis end = recording().totalTime();
    for (int i = 0; i < 3; ++i) {
        canvas->setPosition(end);
        // Only the background colour is replayed into the history; the strokes are drawn from
        // their states. If each seek added its command again, the count would reach 3 on the last
        // pass.
        EXPECT_EQ(canvas->history()->countUndoables(), 1);
    }
    for (const auto& command : recording().commands())
        EXPECT_FALSE(command->isDisposed());
    // Past the last stamp the position is the target, up to the length.
    canvas->setPosition(end - 1ms);
    EXPECT_EQ(recording().position(), end - 1ms);
    canvas->setPosition(end + 5s);
    EXPECT_EQ(recording().position(), end);
}

TEST_F(Recordings, ResumingAfterASeekPlaysNothingTwice) {
    record();
    line(100);
    advance(200ms);
    canvas->action()->setBackgroundColor(0x102030);
    advance(400ms);
    line(200);
    stopRecording();
    const auto colour = std::ranges::find_if(
        recording().timeStamps(), [](const auto& stamp) { return bool(as<CMDBackgroundColor>(stamp.command)); });
    // Falls in the 400 ms pause after the colour, so the colour lies before the target and the
    // second line after it.
    canvas->setPosition(colour->startTime + 100ms);
    EXPECT_EQ(canvas->history()->countUndoables(), 1);
    canvas->action()->play();
    ASSERT_TRUE(advanceUntil([&] { return !canvas->isPlaying(); }));
    // The colour once, and the stroke after it; the one before the seek was drawn, not replayed.
    EXPECT_EQ(recording().commandHistory()->countUndoables(), 2);
}

TEST_F(Recordings, AStrokeJoinsTheTickListOnceWhenItIsDue) {
    record();
    advance(1s);
    line(100);
    stopRecording();
    auto& player = dynamic_cast<TimedMacroTimelineStrategy3&>(*recording().timelineController());
    canvas->action()->play();
    for (int i = 0; i < 5; ++i) {
        advanceFrames();
        EXPECT_EQ(player.tickListSize(), 0u);
    }
    ASSERT_TRUE(advanceUntil([&] { return player.tickListSize() > 0; }));
    advanceFrames(3);
    // Still one after three more frames: a stroke already in the list is not added again on a
    // later tick.
    EXPECT_EQ(player.tickListSize(), 1u);
}

TEST_F(Recordings, ASeekFirstLetsTheOverlayTakeAwayItsShapes) {
    record();
    line(100);
    stopRecording();
    int calls = 0;
    recording().beforeSeek = {Owner::none(), [&] { ++calls; }};
    canvas->setPosition(10ms);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace lm::drawcanvas
