/*
 * Checks what a drawing canvas holds and shows: part names, stroke bounds, render states, undo,
 * live drawing, erasing, fitting, mementos and export. Strokes go in as mouse input, pass through
 * the history as macros and end up as geometry in render states and as pixels in the canvas
 * texture. The tests compare these against each other, for example the frame-by-frame picture with
 * the same mesh drawn in one go. Pictures kept for a later comparison are copied first, since
 * later drawing changes the texture.
 */
#include "canvas_harness.h"

#include <cmath>
#include <set>

namespace lm::drawcanvas {
namespace {

using testing::Each;
using testing::ElementsAre;

struct Canvas : test::CanvasHarness {};

TEST_F(Canvas, NamesItsPartsAfterItsCanvasId) {
    EXPECT_EQ(canvas->remoteId(), "DrawCanvas_1");
    EXPECT_EQ(canvas->canvas()->remoteId(), "mainCanvas_1");
    EXPECT_EQ(canvas->canvas()->name(), "canvas_1");
    EXPECT_EQ(brush().remoteId(), "mainBrush_1");
    EXPECT_EQ(RemoteManager::getRemoteObjectById("mainCanvas_1").get(), canvas->canvas());
    EXPECT_EQ(canvas->background()->width(), 2048);
    EXPECT_EQ(canvas->ownHistory()->undoLevels(), 10);

    // Closing must empty the registry of creatable types and the shared instances, or the next
    // canvas would meet leftovers of this one. The canvas shown afterwards is closed by the
    // fixture's destructor.
    closeCanvas();
    EXPECT_FALSE(RemoteManager::createRemoteInstance("CMDUndo"));
    EXPECT_FALSE(CanvasCommandManager::getInstance());
    EXPECT_FALSE(CanvasMousePointer::getInstance());
    canvas = show(make<DrawCanvas>(1024, "B"));
    EXPECT_EQ(canvas->remoteId(), "DrawCanvas_B");
    EXPECT_EQ(brush().remoteId(), "mainBrush_B");
    EXPECT_EQ(canvas->background()->width(), 1024);
}

TEST_F(Canvas, AStrokeIsBoundedByItsPointsAndTheBrush) {
    stroke({{100, 100}, {200, 125}, {300, 150}});
    // This local hides the harness method of the same name, which is why the second stroke is
    // drawn through this->.
    const auto stroke = as<DrawVectorMacro>(history().getLatest());
    ASSERT_TRUE(stroke);
    // The margin is 30 on each side: x from 100 - 30 = 70 to 300 + 30 = 330 gives a width of 260,
    // and y from 70 to 180 gives 110.
    EXPECT_EQ(*stroke->drawedBounds(), QRectF(70, 70, 260, 110));
    EXPECT_THAT(stroke->positions(), ElementsAre(100, 100, 200, 125, 300, 150));
    EXPECT_EQ(stroke->startPosition(), QPointF(100, 100));

    // Near the corner the margin stops at 0 while the far side keeps it.
    this->stroke({{5, 8}, {40, 20}});
    EXPECT_EQ(*as<DrawVectorMacro>(history().getLatest())->drawedBounds(), QRectF(0, 0, 70, 50));
}

TEST_F(Canvas, OpaqueStrokesShareOneStateAndTranslucentOnesHaveTheirOwn) {
    for (const double y : {100, 150, 200})
        line(y);
    ASSERT_EQ(states().size(), 1u);
    EXPECT_EQ(states()[0].id, 0u);
    // Opaque ink is stored with alpha 0.999 instead of 1, so a test for exactly 1 would not find
    // it. Erasing states do carry 1.
    EXPECT_EQ(states()[0].alpha, 0.999);

    canvas->clear(true);
    line(100);
    canvas->action()->setColor(0x3366CC, 0.5);
    line(150);
    canvas->action()->setColor(0x3366CC, 1);
    line(200);
    // Only neighbours can share a state. The translucent stroke in the middle keeps the two opaque
    // ones apart, because merging them would change the order in which the ink is laid down.
    ASSERT_EQ(states().size(), 3u);
    EXPECT_THAT(std::vector<double>({states()[0].alpha, states()[1].alpha, states()[2].alpha}),
                ElementsAre(0.999, 0.5, 0.999));
    EXPECT_EQ(states()[2].id, 2u);

    canvas->action()->setEraseMode();
    line(120);
    line(180);
    // Both erasing strokes went into one new state, so the count rises from three to four.
    EXPECT_EQ(states().size(), 4u);
    EXPECT_EQ(states()[3].blendMode, "erase");
    EXPECT_EQ(states()[3].alpha, 1);
}

TEST_F(Canvas, ElevenStrokesKeepTenStepsOfUndoAndRedoBringsThemBack) {
    for (int i = 0; i < 11; ++i)
        line(60 + 40 * i);
    // The copy keeps this picture apart from the texture, which the undos and redos below draw
    // anew.
    const QImage all = vector().canvasTexture().pixels().copy();
    for (int i = 0; i < 11; ++i)
        press(Key::Z, {.control = true});
    // Eleven presses meet only ten steps, so the last one finds nothing to undo and must change
    // nothing.
    EXPECT_EQ(history().countUndoables(), 0);
    EXPECT_EQ(history().countRedoables(), 10);
    // The first stroke fell out of the history, so it stays.
    EXPECT_EQ(vector().renderStates().size(), 1u);
    EXPECT_EQ(vector().renderStates().back().indexCount() > 0, true);
    for (int i = 0; i < 10; ++i)
        press(Key::Y, {.control = true});
    EXPECT_EQ(vector().canvasTexture().pixels(), all);
}

TEST_F(Canvas, StrokesComeBackAfterANewGpuContextButStampsDoNot) {
    line(200);
    // This draws straight onto the canvas without a stroke macro. No render state keeps it, so
    // nothing can draw it again.
    canvas->canvas()->drawFromTo({100, 400}, {300, 400}, brush().brushShape());
    const auto drawn = vector().canvasTexture().pixels();
    EXPECT_NE(qAlpha(drawn.pixel(200, 400)), 0);
    window().dispatch(runtime::Window::CONTEXT_CREATED);
    vector().canvasTexture().clear();
    // The redraw comes 10 ms after the event: at 9 ms the texture is still empty, and one more
    // millisecond brings the stroke back.
    advance(9ms);
    EXPECT_EQ(qAlpha(vector().canvasTexture().pixels().pixel(200, 200)), 0);
    advance(1ms);
    EXPECT_NE(qAlpha(vector().canvasTexture().pixels().pixel(200, 200)), 0);
    EXPECT_EQ(qAlpha(vector().canvasTexture().pixels().pixel(200, 400)), 0);
}

/// A mesh drawn whole, at once, into a clear texture of the canvas's size.
QImage drawnAtOnce(const display::TriangleMesh& mesh) {
    const auto texture = make<display::RenderTexture>(2048, 2048, true, 1);
    texture->drawObject(mesh, {}, 1, 0);
    return texture->pixels();
}

TEST_F(Canvas, AStrokeDrawnFrameByFrameIsTheSameAsItsMeshDrawnAtOnce) {
    struct Case {
        const char* name;
        std::vector<QPointF> points;
        double size, alpha;
    };
    std::vector<QPointF> wave, loop, zigzag, crawl;
    for (int i = 0; i < 60; ++i)
        wave.emplace_back(100 + 9 * i, 300 + 40 * std::sin(i / 6.0));
    // The angle runs to 40 / 6 = 6.67 radians, a little more than a full turn, so the loop crosses
    // itself.
    for (int i = 0; i <= 40; ++i)
        loop.emplace_back(400 + 150 * std::cos(i / 6.0) + 4 * i, 400 + 150 * std::sin(i / 6.0));
    for (int i = 0; i < 16; ++i)
        zigzag.emplace_back(200 + 25 * i, i % 2 ? 200 : 320);
    zigzag.emplace_back(zigzag.back() - QPointF(200, 0));
    for (int i = 0; i < 30; ++i)
        crawl.emplace_back(300 + 3 * i, 500 + (i % 3));
    for (const auto& [name, points, size, alpha] :
         std::vector<Case>{{"a long wave", wave, 10, 1},
                           {"a translucent loop", loop, 10, 0.5},
                           {"a thick zigzag turning back", zigzag, 30, 0.5},
                           {"points closer than the mesh keeps", crawl, 6, 1}}) {
        SCOPED_TRACE(name);
        canvas->clear(true);
        brush().setSize(size);
        canvas->action()->setColor(0x3366CC, alpha);
        // What the last frames drew does not grow with the stroke.
        std::size_t lastFramesDrew = 0, triangles = 0;
        // A failed ASSERT leaves only the callback, not the test. HasFatalFailure() therefore
        // skips the remaining points here and ends the test after the stroke.
        stroke(points, 33ms, [&](std::size_t i) {
            if (HasFatalFailure())
                return;
            // Every frame shows the mesh as it is then, not what earlier frames drew of its changing end.
            ASSERT_EQ(vector().strokeTexture().pixels(), drawnAtOnce(vector().drawingShape())) << "point " << i;
            // Only the second half of the stroke counts, when the mesh is long enough for a full
            // redraw to stand out from drawing just its end.
            if (i > points.size() / 2)
                lastFramesDrew = std::max(lastFramesDrew, vector().strokePicture().lastDrawnCount());
            triangles = vector().drawingShape().triangleCount();
        });
        if (HasFatalFailure())
            return;
        // Short meshes are left out, as their changing end may be a large part of the whole.
        if (triangles > 200)
            EXPECT_LT(lastFramesDrew, triangles / 2);
        if (alpha == 1)
            continue;
        // The live picture is the one drawn again from the stroke's kept geometry, and a translucent stroke that
        // crosses itself is no darker where it does.
        const QImage live = vector().canvasTexture().pixels().copy();
        vector().restoreFromMemento(vector().getFullMemento());
        EXPECT_EQ(vector().canvasTexture().pixels(), live);
        std::set<int> alphas;
        for (int y = 0; y < live.height(); ++y)
            for (int x = 0; x < live.width(); ++x)
                if (const int a = qAlpha(live.pixel(x, y)))
                    alphas.insert(a);
        // A single alpha value among all inked pixels means that no crossing added up, and also
        // that the stroke has no softer edge pixels.
        EXPECT_EQ(alphas.size(), 1u);
    }
}

TEST_F(Canvas, AnEraserTakesOutEveryPassOfItsStroke) {
    for (int y = 180; y <= 420; y += 12)
        line(y, 100, 700);
    const QImage before = vector().canvasTexture().pixels().copy();
    canvas->action()->setEraseMode();
    // What the eraser covered in any of its frames: before, each frame erased its whole mesh again.
    const auto covered = make<display::RenderTexture>(2048, 2048, true, 1);
    const auto cover = [&] {
        // The mesh is rebuilt from the current lists in every frame, and the covered texture is
        // never cleared, so it gathers the area of all frames together.
        const auto mesh = make<display::TriangleMesh>();
        mesh->setVertices(vector().drawingShape().vertexList());
        mesh->setIndices(vector().drawingShape().indexList());
        covered->drawObject(*mesh, {}, 1, 0);
    };
    std::vector<QPointF> points;
    for (int i = 0; i < 30; ++i)
        points.emplace_back(150 + 17 * i, 300 + 90 * std::sin(i / 3.0));
    stroke(points, 33ms, [&](std::size_t) { cover(); });
    const QImage& after = vector().canvasTexture().pixels();
    int erased = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const bool isCovered = qAlpha(covered->pixels().pixel(x, y)) != 0;
            erased += isCovered && qAlpha(before.pixel(x, y)) != 0;
            // ASSERT stops at the first wrong pixel; EXPECT could report millions of them.
            ASSERT_EQ(after.pixel(x, y), isCovered ? 0u : before.pixel(x, y)) << x << ", " << y;
        }
    // Guards against an empty success: without this, an eraser that touched no ink would pass the
    // pixel comparison too.
    EXPECT_GT(erased, 1000);
}

TEST_F(Canvas, FitsARecordingOfAnotherSizeAndRealignsOnReset) {
    resize(1280, 800);
    canvas->setViewPortSizeReference(1920, 1080);
    // The smaller ratio wins: 1280 / 1920 = 2/3 against 800 / 1080 = 0.74. The content is then 720
    // high, and half of the remaining 80 becomes the vertical offset of 40.
    EXPECT_DOUBLE_EQ(canvas->contentScale(), 2.0 / 3);
    EXPECT_EQ(canvas->contentXOffset(), 0);
    EXPECT_EQ(canvas->contentYOffset(), 40);
    EXPECT_DOUBLE_EQ(canvas->canvas()->scale(), 2.0 / 3);
    // Added after the fit, the container must still take on the current scale, and it must follow
    // the reset below.
    const auto shapes = canvas->addChild(make<ShapeContainer>());
    EXPECT_DOUBLE_EQ(shapes->scale(), 2.0 / 3);

    resize(1920, 1080);
    canvas->setViewPortSizeReference(1024, 768);
    // Here the height decides: 1080 / 768 = 1.40625. The width becomes 1440, which leaves (1920 -
    // 1440) / 2 = 240 on either side.
    EXPECT_DOUBLE_EQ(canvas->contentScale(), 1.40625);
    EXPECT_EQ(canvas->contentXOffset(), 240);
    EXPECT_EQ(canvas->contentYOffset(), 0);

    canvas->resetViewportReference();
    EXPECT_EQ(canvas->contentScale(), 1);
    EXPECT_EQ(canvas->canvas()->scale(), 1);
    EXPECT_EQ(canvas->canvas()->position(), QPointF());
    EXPECT_EQ(shapes->scale(), 1);
    // Pointer and ink meet again.
    line(300);
    EXPECT_EQ(CanvasMousePointer::getInstance()->shape().position(), QPointF(300, 300));
}

struct Mementos : test::CanvasHarness {};

TEST_F(Mementos, AMementoKeepsItsPictureWhateverComesAfter) {
    canvas->action()->setColor(0x2266AA, 0.5);
    line(100);
    line(200);
    const auto memento = as<CanvasMemento>(vector().getMemento());
    line(300);
    ASSERT_TRUE(memento->renderStates);
    EXPECT_EQ(memento->renderStates->size(), 2u);
    EXPECT_EQ(memento->bounds, QRectF(0, 0, 2048, 2048));

    const QImage before = vector().canvasTexture().pixels().copy();
    vector().clear();
    EXPECT_TRUE(vector().isEmpty());
    vector().restoreFromMemento(memento);
    EXPECT_TRUE(vector().isEmpty());
    EXPECT_EQ(vector().renderStates().size(), 2u);
    // The picture before the clear also held the third stroke, which the memento does not know, so
    // the two must differ.
    EXPECT_NE(vector().canvasTexture().pixels(), before);

    // Two opaque neighbours of one blend mode come back as one.
    RenderState opaque;
    opaque.alpha = 0.999;
    opaque.blendMode = "normal";
    // A vertex takes nine numbers, so these 27 make three vertices and one triangle.
    opaque.add({10, 10, 0, 1, 0, 0, 1, 10, 10, 90, 10, 0, 1, 0, 0, 1, 90, 10, 10, 90, 0, 1, 0, 0, 1, 10, 90},
               {0, 1, 2});
    auto twice = make<CanvasMemento>();
    twice->renderStates = RenderStateList({opaque, opaque});
    vector().restoreFromMemento(twice);
    ASSERT_EQ(vector().renderStates().size(), 1u);
    // Merging appends the second triangle's vertices and moves its indices on by three, from 0, 1,
    // 2 to 3, 4, 5. Unmoved, they would draw the first triangle twice.
    EXPECT_EQ(vector().renderStates().back().indices(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(Mementos, TheExportIsTheStageAreaFromCanvasZeroWithoutTheStrokeInProgress) {
    line(100);
    mouseMove({50, 500});
    mouseDown({50, 500});
    mouseMove({400, 500});
    // Lets the open stroke be processed before the export, so that its absence there means
    // something.
    advanceFrames();
    const QImage exported = canvas->getBitmapData();
    EXPECT_EQ(exported.size(), QSize(1280, 720));
    EXPECT_NE(qAlpha(exported.pixel(200, 100)), 0);
    EXPECT_EQ(qAlpha(exported.pixel(200, 500)), 0);
    mouseUp({400, 500});
}

} // namespace
} // namespace lm::drawcanvas
