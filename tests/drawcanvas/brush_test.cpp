/*
 * Checks colour arithmetic, brush settings, keyboard shortcuts and the mouse pointer. The colour
 * cases are plain function calls, while the other tests run on a DrawCanvas that the fixture shows
 * before the test and closes after it. Keys, mouse moves, actions or a peer's command change the
 * brush, the history or the shared pointer, and the test reads the result back from there.
 */
#include "canvas_harness.h"

#include "drawcanvas/p2p/pipe.h"
#include "foundation/util/color_util.h"

namespace lm::drawcanvas {
namespace {

struct Brush : test::CanvasHarness {};

TEST(BrushColours, DarkenAndBrightenByShares) {
    struct Case {
        std::uint32_t color;
        double percent;
        std::uint32_t darker, brighter;
    };
    // The percentage is the share of the way to black or white, rounded per channel. At 50, 0x35
    // (53) darkens to 26.5, so 27 (0x1B), and brightens to 53 + 101 = 154 (0x9A). NaN leaves the
    // colour as it is, and 150 counts as 100.
    for (const auto& [color, percent, darker, brighter] :
         {Case{0x003569, 50, 0x001B35, 0x809AB4}, Case{0x003569, 80, 0x000B15, 0xCCD7E1},
          Case{0xFFCC33, 50, 0x80661A, 0xFFE699}, Case{0xFFCC33, 80, 0x33290A, 0xFFF5D6},
          Case{0x123456, std::nan(""), 0x123456, 0x123456}, Case{0x123456, 150, 0x000000, 0xFFFFFF}}) {
        EXPECT_EQ(ColorUtil::darkenColor(color, percent), darker) << percent;
        EXPECT_EQ(ColorUtil::brightenColor(color, percent), brighter) << percent;
    }
}

TEST_F(Brush, SettingsTravelWithoutTheirSizeFactor) {
    *DrawCanvas::UI_SCALE = 1;
    brush().setSize(7);
    const auto settings = brush().settings();
    EXPECT_DOUBLE_EQ(settings->sizeFactor, 0.1);
    EXPECT_FALSE(settings->toObject().contains("sizeFactor"));
    settings->size = 10;
    settings->color = 0x003569;
    settings->alpha = 1;
    settings->blendMode = "normal";
    // The colour is written in hex without leading zeros, so 0x003569 reads #3569.
    EXPECT_EQ(settings->toString(), "BrushSettings>> size:10, color:#3569, alpha:1.00, blendMode:normal");
    EXPECT_DOUBLE_EQ(settings->sizeFactor, 0.1);
}

TEST_F(Brush, ShortcutsStepTheSizeWithinItsLimitsAndUndoAndRedo) {
    // At the default scale the brush spans 1 to 35.
    canvas->action()->setBrushSize(34);
    // A step is 2, cut off at the limit: 34 goes to 35 instead of 36, stays there, and the step
    // down then gives 33.
    press(Key::RightBracket, {.control = true});
    EXPECT_EQ(brush().size(), 35);
    press(Key::RightBracket, {.control = true});
    EXPECT_EQ(brush().size(), 35);
    press(Key::LeftBracket, {.control = true});
    EXPECT_EQ(brush().size(), 33);
    EXPECT_EQ(canvas->action()->setBrushSize(0.2)->size, 1);

    line(100);
    press(Key::Z, {.control = true});
    EXPECT_EQ(history().countRedoables(), 1);
    press(Key::Z, {.control = true, .shift = true});
    EXPECT_EQ(history().countUndoables(), 1);
    press(Key::Space);
    EXPECT_FALSE(canvas->isPlaying());
}

TEST_F(Brush, ThePointerOutlinesTheOwnBrushAndMarksOthersWithADisc) {
    auto* pointer = CanvasMousePointer::getInstance();
    canvas->action()->setColor(0x003569);
    mouseMove({290, 200});
    mouseMove({300, 200});
    EXPECT_FALSE(pointer->isRemotePointer());
    EXPECT_EQ(pointer->shape().position(), QPointF(300, 200));
    EXPECT_NEAR(pointer->shape().width(), 2 * brush().size() + 2, 1);

    Pipe::receiveCommand(R"({"type":"CMDMousePointerMove","x":50,"y":60})");
    EXPECT_TRUE(pointer->isRemotePointer());
    EXPECT_EQ(pointer->shape().position(), QPointF(50, 60));
    EXPECT_NEAR(pointer->shape().width(), 2 * 40 * *DrawCanvas::UI_SCALE, 1);

    // With the content fitted at half size and moved 100 right, canvas points land where they show.
    resize(1280, 720);
    canvas->setViewPortSizeReference(2560, 1440);
    EXPECT_EQ(canvas->contentScale(), 0.5);
    // The fit is 1280 / 2560 = 0.5, so (200, 300) shows at (100, 150).
    pointer->move(200, 300);
    EXPECT_EQ(pointer->shape().position(), QPointF(100, 150));
}

TEST_F(Brush, WhileRecordingThePointerSendsMovesInCanvasUnits) {
    resize(1280, 720);
    canvas->setViewPortSizeReference(2560, 1440);
    canvas->action()->record();
    mouseMove({100, 100});
    mouseMove({200, 150});
    canvas->action()->stop();
    ASSERT_TRUE(advanceUntil([&] { return !canvas->recorder()->actualRecording()->isAnalysing(); }));
    std::vector<QPointF> moves;
    for (const auto& stamp : canvas->recorder()->actualRecording()->timeStamps())
        if (const auto move = as<CMDMousePointerMove>(stamp.command))
            moves.emplace_back(move->x, move->y);
    ASSERT_FALSE(moves.empty());
    // The last mouse position is divided by the content scale: (200, 150) / 0.5 = (400, 300).
    EXPECT_EQ(moves.back(), QPointF(400, 300));
}

} // namespace
} // namespace lm::drawcanvas
