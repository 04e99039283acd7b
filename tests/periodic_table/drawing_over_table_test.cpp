/*
 * Draws on a canvas laid over the periodic table and judges the result by comparing captured
 * pictures pixel by pixel. Tests take a picture, draw strokes with the mouse through the canvas's
 * current colour, brush and mode, and take another. The last test also records its strokes, then
 * replays them and seeks within the recording.
 */
#include "drawcanvas/actions/canvas_actions.h"
#include "drawcanvas/actions/macro/draw_vector_macro.h"
#include "drawcanvas/canvas/vector_render_canvas.h"
#include "drawcanvas/draw_canvas.h"
#include "drawcanvas/io/recording.h"
#include "foundation/designpatterns/notification_center.h"
#include "periodic_table/table_harness.h"

namespace lm::kelvorn {
namespace {

using drawcanvas::DrawCanvas;

/// The drawing canvas laid over the table as the drawing tools lay it, drawn on with the mouse.
struct DrawingOverTable : TableHarness {
    void SetUp() override {
        open();
        rest();
        canvas = show(make<DrawCanvas>());
        // With its background hidden the canvas lets the table show through, which the comparisons
        // with the bare table rely on.
        canvas->hideBackground();
        advanceFrames();
    }
    void TearDown() override {
        canvas->removeFromParent();
        canvas->dispose();
        // Sent after the canvas itself is gone, so that whatever listens for it lets go before the
        // next test.
        NotificationCenter::dispatchEvent({}, drawcanvas::DrawCanvasNotificationType::DISPOSE_ALL);
    }

    /// The shapes of the pictures, without the pointer, which stands where the mouse was.
    QImage picture() {
        // The pointer is parked at one fixed spot for each picture, so hover effects and the
        // pointer cannot make two pictures differ.
        const QPointF away{1270, 710};
        mouseMove(away);
        advanceFrames();
        return capture(runtime::Window::Both2DAnd3D);
    }
    /// How much of the colour a pixel took on, from what lay there before: 0 is none, 1 all of it.
    static double coverage(const QImage& before, const QImage& after, QPoint at, Rgb color) {
        // Works on the red channel alone: from 55 under an ink of 255, a pixel now at 155 gives
        // 100 / 200 = 0.5. The ground's red must differ from the ink's, or this divides by zero.
        const int under = qRed(before.pixel(at)), now = qRed(after.pixel(at));
        const int ink = int((color >> 16) & 0xFF);
        return double(now - under) / double(ink - under);
    }
    // Ignores alpha and walks the first picture's size, so both pictures must be equally large.
    static int differingPixels(const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
        return count;
    }

    Ref<DrawCanvas> canvas;
};

TEST_F(DrawingOverTable, ATranslucentStrokeIsNoDarkerWhereItCrossesItself) {
    const QImage before = picture();
    canvas->action()->setColor(0xFF0000, 0.5);
    canvas->action()->setBrushSize(8);
    // A loop that crosses its own first leg at (400, 300).
    stroke({{300, 300},
            {360, 300},
            {420, 300},
            {480, 300},
            {500, 360},
            {460, 420},
            {400, 420},
            {400, 360},
            {400, 300},
            {400, 240},
            {400, 200}});
    const QImage after = picture();
    saveShot("drawcanvas_translucent_crossing");
    // The point (340, 300) is passed once, (400, 300) twice. Laying the half-transparent colour
    // down twice would give 0.5 + 0.25 = 0.75 at the crossing.
    const double once = coverage(before, after, {340, 300}, 0xFF0000);
    const double crossing = coverage(before, after, {400, 300}, 0xFF0000);
    EXPECT_NEAR(once, 0.5, 0.05);
    EXPECT_NEAR(crossing, once, 0.05);
}

TEST_F(DrawingOverTable, TheEraserShowsTheTableBeneath) {
    const QImage before = picture();
    canvas->action()->setColor(0x22AA44);
    canvas->action()->setBrushSize(20);
    stroke({{200, 200}, {400, 220}, {600, 240}});
    canvas->action()->setEraseMode();
    canvas->action()->setBrushSize(8);
    stroke({{400, 120}, {400, 220}, {400, 320}});
    const QImage after = picture();
    saveShot("drawcanvas_erased_over_table");
    // Proves that the stroke was drawn at all; otherwise the check of the erased pixels would pass
    // on an untouched table.
    EXPECT_NE(after.pixel(300, 210), before.pixel(300, 210));
    for (const int y : {210, 220, 230})
        EXPECT_EQ(after.pixel(400, y), before.pixel(400, y)) << y;
}

TEST_F(DrawingOverTable, AReplayAndASeekDrawWhatTheStrokesDrew) {
    canvas->action()->record();
    stroke({{150, 150}, {300, 200}, {450, 150}});
    // The pauses leave gaps in the recording, and the seek further down aims into the second one.
    advance(400ms);
    canvas->action()->setColor(0x2255EE, 0.5);
    stroke({{200, 400}, {350, 300}, {500, 420}, {650, 300}});
    advance(400ms);
    canvas->action()->setEraseMode();
    stroke({{300, 100}, {300, 500}});
    canvas->action()->stop();
    auto* recording = canvas->recorder()->actualRecording();
    // Stopping does not finish the recording at once. It has to be done with analysing before it
    // is played or its time stamps are read.
    ASSERT_TRUE(advanceUntil([&] { return !recording->isRecording() && !recording->isAnalysing(); }));
    rest();
    EXPECT_FALSE(recording->thumb().isEmpty());
    const QImage live = picture();
    saveShot("drawcanvas_live");

    canvas->action()->play();
    ASSERT_TRUE(advanceUntil([&] { return !canvas->isPlaying(); }));
    rest();
    const QImage replayed = picture();
    saveShot("drawcanvas_replayed");
    // Not one pixel may differ, so the replay has to repeat the strokes exactly and not just
    // closely.
    EXPECT_EQ(differingPixels(live, replayed), 0);

    // Halfway between the second stroke and the eraser: the picture of the first two.
    std::vector<Ref<drawcanvas::DrawVectorMacro>> strokes;
    Millis secondEnd{};
    for (const auto& stamp : recording->timeStamps())
        if (const auto stroke = as<drawcanvas::DrawVectorMacro>(stamp.command)) {
            strokes.push_back(stroke);
            // The second stroke ends at its start plus its own duration.
            if (strokes.size() == 2)
                secondEnd = stamp.startTime + stroke->totalTime();
        }
    ASSERT_EQ(strokes.size(), 3u);
    // The pause before the eraser lasted 400ms, so 200ms past the second stroke falls between the
    // two.
    canvas->setPosition(secondEnd + 200ms);
    const QImage sought = picture();
    saveShot("drawcanvas_sought");
    // Casting to a reference throws if the canvas is of another kind, so the test fails here and
    // does not go on with a null pointer.
    auto& vector = dynamic_cast<drawcanvas::VectorRenderCanvas&>(*canvas->canvas());
    // The states kept with the second stroke must give the picture as it stood after that stroke,
    // with the first one in it.
    vector.drawFromRenderStates(*strokes[1]->renderStates());
    EXPECT_EQ(differingPixels(sought, picture()), 0);
    EXPECT_NE(differingPixels(sought, replayed), 0) << "the eraser's line is not in it";
}

} // namespace
} // namespace lm::kelvorn
