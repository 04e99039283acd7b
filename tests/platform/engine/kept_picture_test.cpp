#include "platform/display/filters.h"
#include "platform/display/quad.h"
#include "platform/display/shape.h"
#include "platform/display/text/text_field.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh.h"
#include "platform/engine/primitives.h"
#include "platform/engine/shared_context.h"
#include "platform/engine/view.h"
#include "support/harness.h"

namespace lm::engine {
namespace {

/// A lit, tilted cube in a 200 × 200 window, with a small 2D square that moves on its own and a still, translucent one
/// over the cube's edges, which blends with each of their samples.
class KeptPicture : public test::Harness {
protected:
    KeptPicture() {
        resize(200, 200);
        context = make<SharedContext>(nativeStage());
        context->setBackgroundColor(0x102030);
        context->on(SharedContext::ENTER_FRAME, Owner::none(), [this] { view->render(); });
        view = nativeStage().addChild(make<View>());
        view->setContext(context);
        view->setShareContext(true);
        view->camera()->setZ(-10);
        sun = make<DirectionalLight>(Vector3(0.3, -0.6, 0.8));
        material = make<ColorMaterial>(0x806040);
        material->setLightPicker(make<LightPicker>(std::vector<Ref<Light>>{sun}));
        cube = make<Mesh>(make<CubeGeometry>(CubeShape{4, 4, 4}), material);
        cube->setRotationY(30);
        cube->setRotationX(20);
        view->scene()->addChild(cube);
        square = show(make<display::Quad>(10, 10, 0xFFFF00));
        veil = show(make<display::Quad>(100, 60, 0xFFFFFF));
        veil->setAlpha(0.5);
        veil->setX(50);
        veil->setY(20);
    }

    /// One frame with the 2D square moved along, painted.
    QImage frameWithSquareAt(double x) {
        square->setX(x);
        advanceFrames();
        return capture();
    }
    /// Until the 3D picture is kept, and then once more, which shows it again.
    QImage settle() {
        frameWithSquareAt(0);
        frameWithSquareAt(20);
        const std::int64_t shownBefore = context->shownAgainCount();
        QImage shown = frameWithSquareAt(0);
        EXPECT_EQ(context->shownAgainCount(), shownBefore + 1);
        return shown;
    }

    Ref<SharedContext> context;
    Ref<View> view;
    Ref<DirectionalLight> sun;
    Ref<ColorMaterial> material;
    Ref<Mesh> cube;
    Ref<display::Quad> square;
    Ref<display::Quad> veil;
};

TEST_F(KeptPicture, WhileOnlyThe2DStageMovesThe3DPictureIsShownAgainToThePixel) {
    const QImage drawn = frameWithSquareAt(0);
    frameWithSquareAt(30);
    EXPECT_EQ(context->drawnFrameCount(), 2) << "an unchanged frame is drawn twice before it is kept";
    for (const double x : {60.0, 90.0, 120.0})
        frameWithSquareAt(x);
    const QImage shownAgain = frameWithSquareAt(0);
    EXPECT_EQ(context->drawnFrameCount(), 2);
    EXPECT_EQ(context->shownAgainCount(), 4);
    // The cube's shaded, multisampled edges come back as they were drawn, and so does the square over them.
    EXPECT_EQ(shownAgain, drawn);
    EXPECT_EQ(test::colorOf(shownAgain, 5, 5), 0xFFFF00U);
    EXPECT_NE(test::colorOf(shownAgain, 100, 100), 0x102030U) << "the cube is there";
}

TEST_F(KeptPicture, PuttingThePictureBackOnlyWhereThe2DStagePaintedGivesTheWholeFrameToThePixel) {
    // Each draws beyond a plain rectangle of its own: round ends of a thick stroke, a glow, letters.
    const auto stroke = show(make<display::Shape>());
    QPainterPath line(QPointF(0, 0));
    line.lineTo(60, 25);
    stroke->stroke(line, 9, 0x20C040);
    const auto glowing = show(make<display::Quad>(20, 20, 0xC02040));
    glowing->setFilter(make<display::GlowFilter>(0xFFFFFF, 1, 6));
    const auto words = show(make<display::TextField>("Wolfram", display::TextFormat{.size = 20}));
    const auto reference = [&] {
        context->setReusesPicture(false);
        const QImage whole = capture();
        context->setReusesPicture(true);
        // Kept again, and shown again once, so that the next frame may put back only a part.
        frameWithSquareAt(square->x());
        frameWithSquareAt(square->x());
        return whole;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> moves{
        {"all move over the cube's edges",
         [&] {
             veil->setX(70);
             stroke->setPosition(80, 90);
             glowing->setPosition(120, 60);
             words->setPosition(60, 130);
         }},
        {"they move on",
         [&] {
             veil->setY(50);
             stroke->setPosition(20, 150);
             glowing->setPosition(90, 120);
             words->setPosition(100, 20);
         }},
        {"the veil goes", [&] { veil->removeFromParent(); }},
        {"the stroke hides", [&] { stroke->setVisible(false); }},
        {"the glow grows", [&] { glowing->setScale(2); }},
    };
    settle();
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        frameWithSquareAt(square->x() + 7);
        const std::int64_t drawn = context->drawnFrameCount(), inPart = context->shownInPartCount();
        move();
        const QImage partly = frameWithSquareAt(square->x() + 13);
        EXPECT_EQ(context->drawnFrameCount(), drawn);
        EXPECT_EQ(context->shownInPartCount(), inPart + 1);
        EXPECT_EQ(partly, reference());
    }
}

// Where only some objects change and the camera, the lights and the views stand still, only where they were and are
// is drawn again, with what the 2D stage had painted over the last frame; the frame is the same as one drawn whole.
TEST_F(KeptPicture, AChangeOfSomeObjectsIsDrawnOnlyWhereTheyWereAndAreToThePixel) {
    // The view keeps its size in the upper left quarter of a larger window.
    resize(400, 400);
    const auto paint = make<ColorMaterial>(0x40C080);
    paint->setLightPicker(material->lightPicker());
    const auto small = make<Mesh>(make<CubeGeometry>(CubeShape{1, 1, 1}), paint);
    small->setPosition(Vector3(3.5, 3.5, 0));
    view->scene()->addChild(small);
    // A translucent pane in front of it all, blended once to the sample up to the edges of what is drawn again.
    const auto pane = make<Mesh>(make<PlaneGeometry>(PlaneShape{.width = 20, .height = 20, .yUp = false}),
                                 make<ColorMaterial>(0x3060C0, 0.4));
    pane->setZ(-6);
    view->scene()->addChild(pane);
    // Over where it moves, 2D that Qt's painter draws through its stencil: a round clip and a curved fill.
    const auto round = show(make<display::Shape>());
    QPainterPath ring;
    ring.addEllipse(QRectF(0, 0, 70, 50));
    ring.addEllipse(QRectF(20, 15, 30, 20));
    round->fill(ring, 0x8040C0);
    round->setPosition(120, 10);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, 60, 60));
    round->setClipPath(circle);
    const auto whole = [&] {
        context->setReusesPicture(false);
        const QImage picture = capture();
        context->setReusesPicture(true);
        return picture;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"it moves", [&] { small->setX(3); }},
        {"it turns", [&] { small->setRotationZ(25); }},
        {"its colour", [&] { paint->setColor(0xC04080); }},
        {"it moves in front of the large cube's edge", [&] { small->setPosition(Vector3(1.8, 1.8, -2.5)); }},
        // The nearest object sets how the depths are spread, which a frame drawn in part takes up where it draws.
        {"it comes nearer than the large cube", [&] { small->setPosition(Vector3(2.5, 2.5, -4)); }},
        {"and nearer still", [&] { small->setZ(-4.5); }},
        {"and back behind the square and the veil", [&] { small->setPosition(Vector3(-3.2, 3.8, 0)); }},
        {"the veil moves over it as well",
         [&] {
             small->setY(3.4);
             veil->setPosition(0, 0);
         }},
        {"it hides", [&] { small->setVisible(false); }},
        {"it shows again", [&] { small->setVisible(true); }},
    };
    frameWithSquareAt(0);
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const QImage before = frameWithSquareAt(square->x() + 7);
        const std::int64_t inPart = context->drawnInPartCount();
        change();
        const QImage partly = frameWithSquareAt(square->x() + 13);
        EXPECT_EQ(context->drawnInPartCount(), inPart + 1);
        EXPECT_NE(partly, before);
        EXPECT_EQ(partly, whole());
    }
    // A change of the camera reaches every pixel.
    const std::int64_t inPart = context->drawnInPartCount();
    view->camera()->setX(0.2);
    EXPECT_EQ(frameWithSquareAt(0), whole());
    EXPECT_EQ(context->drawnInPartCount(), inPart);
}

TEST_F(KeptPicture, EveryKindOfChangeIn3DDrawsTheFrameAnew) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"the camera moves", [&] { view->camera()->setX(0.5); }},
        {"the camera turns", [&] { view->camera()->setRotationY(3); }},
        {"the object moves", [&] { cube->setY(0.5); }},
        {"the object turns", [&] { cube->setRotationZ(10); }},
        {"the object is hidden", [&] { cube->setVisible(false); }},
        {"the object shows again", [&] { cube->setVisible(true); }},
        {"the material's colour", [&] { material->setColor(0x4080C0); }},
        {"the material's alpha", [&] { material->setAlpha(0.5); }},
        {"the light's colour", [&] { sun->setColor(0xFF8080); }},
        {"the light turns",
         [&] {
             sun->setDirection({-0.5, -0.2, 0.8});
         }},
        {"the view's size", [&] { view->setSize(150, 200); }},
        {"the background", [&] { context->setBackgroundColor(0x302010); }},
        {"the window's size", [&] { resize(220, 200); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const QImage kept = settle();
        const std::int64_t drawnBefore = context->drawnFrameCount();
        change();
        const QImage changed = frameWithSquareAt(0);
        EXPECT_EQ(context->drawnFrameCount(), drawnBefore + 1);
        EXPECT_NE(changed, kept);
    }
}

// A window that is resized paints at once, before the next frame: its views must show at their new sizes then, and
// not the last frame's picture in a corner of the larger one.
TEST_F(KeptPicture, AResizedWindowPaintsItsViewsAtTheirNewSizesBeforeTheNextFrame) {
    nativeStage().on(display::Stage::RESIZE, Owner::none(),
                     [this] { view->setSize(nativeStage().stageWidth(), nativeStage().stageHeight()); });
    for (const QSize size : {QSize(320, 240), QSize(150, 120), QSize(150, 300)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        settle();
        resize(size.width(), size.height());
        const QImage atOnce = capture();
        advanceFrames();
        EXPECT_EQ(atOnce, capture());
    }
}

TEST_F(KeptPicture, AStillWindowPaintsNothingAndACaptureWithout3DLeavesThePictureAlone) {
    settle();
    const std::int64_t drawn = context->drawnFrameCount(), shown = context->shownAgainCount();
    const std::int64_t painted = window().changedFrameCount();
    advanceFrames(5);
    EXPECT_EQ(window().changedFrameCount(), painted);
    capture(runtime::Window::Only2D);
    const QImage again = frameWithSquareAt(20);
    EXPECT_EQ(context->drawnFrameCount(), drawn);
    EXPECT_EQ(context->shownAgainCount(), shown + 1);
    EXPECT_EQ(test::colorOf(again, 25, 5), 0xFFFF00U);
}

} // namespace
} // namespace lm::engine
