/*
 * Renders scenes and checks the resulting pixels, mostly by reading one row of a capture as runs
 * of colour. The Painting tests run once with OpenGL and once without, and both must give the same
 * results. The Redrawing tests count the frames that the window painted anew, to show that changes
 * nobody can see cost nothing. The last test covers textures looked up in a folder.
 */
#include "platform/display/filters.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/shape.h"
#include "platform/display/sliced_image.h"
#include "platform/display/sprite.h"
#include "platform/display/text/text_field.h"
#include "platform/display/texture/asset_manager.h"
#include "platform/display/texture/render_texture.h"
#include "platform/runtime/files.h"
#include "platform/runtime/window/graphics.h"
#include "support/harness.h"

namespace lm::display {
namespace {

using runtime::Window;
using test::colorOf;
using test::IsColor;

constexpr Rgb Black = 0x000000, White = 0xFFFFFF, Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF;

/// 30 × 30: a red border 10 wide around a blue middle.
constexpr const char* Framed = R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30">
    <rect width="30" height="30" fill="#f00"/><rect x="10" y="10" width="10" height="10" fill="#00f"/></svg>)";

/// Runs with OpenGL and without.
class Painting : public test::Harness, public testing::WithParamInterface<bool> {
protected:
    Painting() {
        if (!GetParam())
            runtime::simulateMissingGraphics();
        // Confirms that the wanted way of drawing is in use, so a run named for OpenGL can't pass
        // on the other one.
        EXPECT_EQ(runtime::graphicsInfo().has_value(), GetParam());
        resize(200, 120);
        nativeStage().setColor(Black);
    }

    /// The colours along a row of pixels, as runs: "10 #ff0000, 5 #000000".
    static std::string row(const QImage& image, int y, int width) {
        // A run ends at the last pixel or where the next colour differs. The exchange yields the
        // old start and sets the new one in a single step: a change after x = 9 gives 10 - 0 = 10
        // pixels, and the next run starts at 10. Positions are pixels of the image, not stage
        // units.
        QStringList runs;
        for (int x = 0, start = 0; x < width; ++x)
            if (x + 1 == width || colorOf(image, x, y) != colorOf(image, x + 1, y))
                runs.append(
                    QString("%1 %2").arg(x + 1 - std::exchange(start, x + 1)).arg(QColor(colorOf(image, x, y)).name()));
        return runs.join(", ").toStdString();
    }
};

INSTANTIATE_TEST_SUITE_P(, Painting, testing::Bool(), [](const auto& info) { return info.param ? "Gl" : "Raster"; });

TEST_P(Painting, TheNativeStageLiesAboveAndCapturesChooseTheirLayers) {
    nativeStage().addChild(make<Quad>(10, 10, Red));
    EXPECT_EQ(row(capture(), 5, 30), "10 #ff0000, 20 #000000");

    show(make<Quad>(20, 10, Green));
    setPixelRatio(2);
    // Captures are in device pixels, so at a ratio of 2 the stage of 200 × 120 gives 400 × 240,
    // and each run doubles. Row 5 then lies at 2.5 stage units.
    EXPECT_EQ(capture().size(), QSize(400, 240));
    EXPECT_EQ(row(capture(), 5, 50), "20 #ff0000, 20 #00ff00, 10 #000000");
    EXPECT_EQ(row(capture(Window::Both2DAnd3D), 5, 50), "40 #00ff00, 10 #000000");
    // A layer captured alone is transparent where nothing is drawn, whereas the 3D layer has its
    // opaque black background.
    EXPECT_EQ(capture(Window::Only2D).pixel(45, 5), 0u);
    EXPECT_EQ(capture(Window::Only3D).pixel(5, 5), 0xFF000000u);
}

TEST_P(Painting, AlphaMultipliesAndClipsNest) {
    const auto outer = show(make<Sprite>());
    const auto inner = outer->addChild(make<Sprite>());
    inner->addChild(make<Quad>(100, 100))->setAlpha(0.5);
    outer->setAlpha(0.4);
    outer->setClipRect(QRectF(0, 0, 30, 100));
    inner->setX(5);
    inner->setClipRect(QRectF(5, 0, 100, 100));
    show(make<Quad>(10, 10, Red))->setX(40);
    setPixelRatio(2);
    // The alphas multiply to 0.2, which makes white 0x33. The outer clip ends at 30, and the inner
    // one starts at 5 + 5 = 10, so 10 to 30 remains, or 20 to 60 in pixels. The red quad at 40
    // shows that the clips end with their group.
    EXPECT_EQ(row(capture(), 5, 100), "20 #000000, 40 #333333, 20 #000000, 20 #ff0000");
}

TEST_P(Painting, AClipShapeCutsWithinItsBoxAndHitsFollowIt) {
    const auto group = show(make<Sprite>());
    const auto square = group->addChild(make<Quad>(100, 100, Red));
    // A circle drawn by another shape, as a mask would be.
    const auto mask = make<Shape>();
    mask->fillCircle({50, 50}, 50, White);
    group->setClipPath(mask->coveredArea());
    const auto colors = [&](std::initializer_list<QPoint> points) {
        const QImage shot = capture();
        std::vector<Rgb> found;
        for (const QPoint point : points)
            found.push_back(colorOf(shot, point.x(), point.y()));
        return found;
    };
    // The corner points lie about 62 from the centre, outside the radius of 50 but inside the
    // circle's box. They would be red if the clip used the box alone.
    EXPECT_THAT(colors({{50, 50}, {50, 3}, {3, 50}, {6, 6}, {94, 94}}),
                testing::ElementsAre(IsColor(Red), IsColor(Red), IsColor(Red), IsColor(Black), IsColor(Black)));
    EXPECT_EQ(stage().targetAt({50, 50}), square.get());
    EXPECT_NE(stage().targetAt({6, 94}), square.get());

    // With a rectangle as well, only what lies in both is drawn.
    group->setClipRect(QRectF(0, 0, 50, 100));
    EXPECT_THAT(colors({{40, 50}, {60, 50}}), testing::ElementsAre(IsColor(Red), IsColor(Black)));
    // The reported width follows the clip rectangle, not the quad of 100 inside it.
    EXPECT_EQ(group->width(), 50);
    // An empty path is still a clip and hides everything. Removing the clip takes std::nullopt.
    group->setClipPath(QPainterPath());
    EXPECT_THAT(colors({{40, 50}}), testing::ElementsAre(IsColor(Black)));
    group->setClipPath(std::nullopt);
    group->setClipRect(std::nullopt);
    EXPECT_THAT(colors({{6, 6}, {94, 94}}), testing::ElementsAre(IsColor(Red), IsColor(Red)));
}

TEST_P(Painting, ATopAlignedStageCentresItsContentInAWiderWindow) {
    nativeStage().setAlign("T");
    const auto quad = nativeStage().addChild(make<Quad>(10, 10, Red));
    resize(300, 200);
    EXPECT_EQ(nativeStage().stageWidth(), 300);
    // The window is 100 wider than the 200 set up by the fixture, and half of that moves the
    // content to 50. Pointer input goes the same way back: 55 becomes 5 in the quad.
    EXPECT_EQ(row(capture(), 5, 70), "50 #000000, 10 #ff0000, 10 #000000");
    QPointF seen;
    quad->on(MouseEvent::CLICK, Owner::none(), [&](const MouseEvent& event) { seen = event.localPosition(); });
    click(QPointF(55, 5));
    EXPECT_EQ(seen, QPointF(5, 5));

    nativeStage().setAlign("TL");
    EXPECT_EQ(row(capture(), 5, 20), "10 #ff0000, 10 #000000");
}

TEST_P(Painting, VectorArtStaysSharpAtAnyScale) {
    const auto image = show(make<Image>(Texture::fromSvg(Framed)));
    image->setScale(2);
    image->setX(0.2);
    setPixelRatio(1.5);
    // Scale 2 at a ratio of 1.5 makes 3 pixels of each unit, so the border of 10 becomes exactly
    // 30 with no blended pixels between. The shift of 0.2 comes to 0.3 of a pixel and must not
    // blur the edges.
    EXPECT_EQ(row(capture(), 45, 95), "30 #ff0000, 30 #0000ff, 30 #ff0000, 5 #000000");
    image->setColor(0x8000FF);
    // The tint multiplies each channel: red is halved to 0x80, and blue stays full.
    EXPECT_EQ(row(capture(), 45, 60), "30 #800000, 30 #0000ff");
}

TEST_P(Painting, SlicesKeepTheirEndsAndTilesRepeat) {
    const auto texture = Texture::fromSvg(Framed);
    // At a texture scale of 0.5 the ends of 10 are 5 wide, which leaves 70 of 80 for the stretched
    // middle.
    const auto nine = show(make<Scale9Image>(Scale9Textures{texture, {10, 10, 10, 10}}, 0.5));
    nine->setSize(80, 20);
    const auto three = show(make<Scale3Image>(Scale3Textures{texture, 10, 10}));
    three->setY(20);
    // The ends grow with the height: 60 is twice the texture's 30, so each end is 20 wide and the
    // middle fills the remaining 40.
    three->setSize(80, 60);
    const auto tiles = show(make<TiledImage>(texture));
    tiles->setPosition(3, 80);
    // One and a half tiles fit into 45. The right border of the first meets the left border of the
    // second, which gives the run of 20 red.
    tiles->setWidth(45);

    const QImage shot = capture();
    EXPECT_EQ(row(shot, 10, 81), "5 #ff0000, 70 #0000ff, 5 #ff0000, 1 #000000");
    EXPECT_EQ(row(shot, 50, 80), "20 #ff0000, 40 #0000ff, 20 #ff0000");
    EXPECT_EQ(row(shot, 95, 50), "3 #000000, 10 #ff0000, 10 #0000ff, 20 #ff0000, 5 #0000ff, 2 #000000");
    // Narrower than its two ends together, 5 + 5, so the ends share the 6 and no middle is left.
    nine->setWidth(6);
    EXPECT_EQ(row(capture(), 10, 8), "6 #ff0000, 2 #000000");
}

TEST_P(Painting, AtlasRegionsGetTheirTrimmedMarginsBackAndDoNotBleed) {
    QImage page(8, 4, QImage::Format_RGB32);
    page.fill(Red);
    // The temporary painter is destroyed at the end of this statement, so the drawing is finished
    // before the page is used as a texture.
    QPainter(&page).fillRect(4, 0, 4, 4, Qt::green);
    const auto atlas = make<TextureAtlas>(Texture::fromImage(page, 2), R"(<TextureAtlas><SubTexture name="leaf"
        x="4" y="0" width="4" height="4" frameX="-2" frameY="0" frameWidth="8" frameHeight="4"/></TextureAtlas>)");
    const auto image = show(make<Image>(atlas->getTexture("leaf")));
    EXPECT_EQ(image->width(), 4);
    image->setScale(10);
    // The frame of 8 pixels puts 2 empty ones on either side of the 4 green ones. At a texture
    // scale of 2 it is 4 units wide, and ten times that makes 5 screen pixels of each source
    // pixel: 10, 20 and 10. Red at an edge would come from the neighbouring half of the page.
    EXPECT_EQ(row(capture(), 5, 40), "10 #000000, 20 #00ff00, 10 #000000");
}

TEST_P(Painting, FiltersFollowTheirContent) {
    const auto group = show(make<Sprite>());
    group->setPosition(50, 50);
    const auto quad = group->addChild(make<Quad>(20, 20, Red));
    group->setFilter(make<GlowFilter>(Green));
    QImage shot = capture();
    EXPECT_EQ(colorOf(shot, 50, 60), Red);
    EXPECT_THAT(colorOf(shot, 49, 60), IsColor(0x006600, 12));
    // Pixels 49 and 70 lie directly outside the quad on opposite sides, so an even glow gives them
    // the same colour.
    EXPECT_EQ(colorOf(shot, 49, 60), colorOf(shot, 70, 60));
    EXPECT_EQ(colorOf(shot, 42, 60), Black);

    // The quad now covers 90 to 110. The glow must leave its old place and appear at 89, although
    // the filter itself was not touched.
    quad->setX(40);
    EXPECT_EQ(colorAt({49, 60}), Black);
    EXPECT_THAT(colorAt({89, 60}), IsColor(0x006600, 12));

    // With a distance of 30 at angle 0 and no blur, the shadow covers 120 to 140. Half alpha over
    // black turns blue into 0x80.
    group->setFilter(make<DropShadowFilter>(30, 0, Blue, 0.5, 0));
    EXPECT_THAT(colorAt({130, 60}), IsColor(0x000080));
    group->setFilter(ColorMatrixFilter::saturation(-1));
    EXPECT_THAT(colorAt({100, 60}), IsColor(0x4C4C4C));
}

TEST_P(Painting, ARenderTextureKeepsErasesAndShowsItsDrawing) {
    const auto canvas = make<RenderTexture>(40, 10);
    show(make<Image>(canvas));
    advanceFrames();
    const auto before = window().changedFrameCount();

    // The quad lives until the end of this statement, while its picture remains in the texture.
    canvas->drawObject(*make<Quad>(30, 10, Red));
    const auto eraser = make<Quad>(10, 10);
    eraser->setBlendMode(BlendMode::Erase);
    canvas->drawObject(*eraser, QTransform::fromTranslate(10, 0));
    advanceFrames();
    // Two drawings within the same frame lead to a single repaint, and the image showing the
    // texture notices the change by itself.
    EXPECT_EQ(window().changedFrameCount(), before + 1);
    EXPECT_EQ(row(capture(), 5, 40), "10 #ff0000, 10 #000000, 10 #ff0000, 10 #000000");
}

TEST_P(Painting, RoundedCornersAreEachTheirOwn) {
    // Corners that are not named stay square. The 500 doesn't fit into 60 × 40 and has to be
    // reduced, without cutting into the points tested at the other corners.
    show(make<Shape>())->fillRoundedRect({0, 0, 60, 40}, {.topRight = 20, .bottomLeft = 500}, White);
    const QImage shot = capture();
    EXPECT_THAT((std::array{colorOf(shot, 1, 1), colorOf(shot, 57, 2), colorOf(shot, 2, 37), colorOf(shot, 58, 38),
                            colorOf(shot, 45, 8)}),
                testing::ElementsAre(White, Black, Black, White, White));
}

using Redrawing = test::Harness;

TEST_F(Redrawing, OnlyFramesThatLookDifferentArePainted) {
    const auto panel = show(make<Sprite>());
    const auto label = panel->addChild(make<TextField>("Fe"));
    const auto isPaintedAfter = [&](const std::function<void()>& change) {
        // Paints what is still pending first, so the difference counts what the change alone
        // causes. Several frames follow, to show that one change isn't painted repeatedly.
        advanceFrames();
        const auto before = window().changedFrameCount();
        change();
        advanceFrames(5);
        return window().changedFrameCount() - before;
    };
    EXPECT_EQ(isPaintedAfter([&] { label->setText("Fe"), label->setX(0), mouseMove({5, 5}); }), 0);
    EXPECT_EQ(isPaintedAfter([&] { label->setText("Co"); }), 1);
    // The capture in between neither counts as a painted frame nor uses up the one that is due.
    EXPECT_EQ(isPaintedAfter([&] { label->setX(1), capture(); }), 1);
    EXPECT_EQ(isPaintedAfter([&] { panel->setVisible(false); }), 1);
    // Changes below a hidden parent paint nothing by themselves; they show in the one frame
    // painted when it becomes visible again. An alpha of 0 behaves in the same way.
    EXPECT_EQ(isPaintedAfter([&] { label->setRotation(1), panel->setX(9); }), 0);
    EXPECT_EQ(isPaintedAfter([&] { panel->setVisible(true); }), 1);
    EXPECT_EQ(isPaintedAfter([&] { panel->setAlpha(0); }), 1);
    EXPECT_EQ(isPaintedAfter([&] { label->setRotation(2); }), 0);
    EXPECT_EQ(isPaintedAfter([&] { panel->setAlpha(1); }), 1);
    EXPECT_EQ(isPaintedAfter([&] { label->dispose(); }), 1);
    EXPECT_EQ(isPaintedAfter([&] { resize(300, 200); }), 1);
    EXPECT_EQ(stage().stageSize(), QSizeF(300, 200));
}

TEST_F(Redrawing, WhatIsValidatedShowsInTheSameCapture) {
    const auto quad = show(make<Quad>(10, 10, Red));
    // The listener captures a plain pointer, so it holds no reference to the quad itself. The
    // colour is set during the capture and must be in the picture that it returns.
    stage().on(Stage::VALIDATE, quad, [quad = quad.get()] { quad->setColor(Blue); });
    EXPECT_EQ(colorAt({5, 5}), Blue);
}

using Assets = test::Harness;

TEST_F(Assets, FilesAreFoundByTheEndsOfTheirPathsAndABrokenOneGivesNull) {
    runtime::writeFile(storagePath("art/menu/hint/mouse.svg"), Framed);
    runtime::writeFile(storagePath("art/broken.png"), "no picture");
    const auto assets = make<AssetManager>();
    // The second argument is the textures' scale: the drawing of 30 becomes 15 wide.
    assets->addFolder(storagePath("art"), 2);
    int warnings = 0;
    problems().on(Problems::WARNING, assets, [&] { ++warnings; });

    ASSERT_TRUE(assets->getTexture("hint/mouse"));
    // The same texture object comes back whether the path is given by its last part or by more of
    // it.
    EXPECT_EQ(assets->getTexture("mouse"), assets->getTexture("menu/hint/mouse"));
    EXPECT_EQ(assets->getTexture("mouse")->width(), 15);
    // As each result is null, all three lookups run. The unreadable file warns at its first
    // request and not again, and a name that matches no file doesn't warn.
    EXPECT_FALSE(assets->getTexture("cat") || assets->getTexture("broken") || assets->getTexture("broken"));
    EXPECT_EQ(warnings, 1);
    EXPECT_THROW(make<Image>(assets->getTexture("cat")), Error);
}

} // namespace
} // namespace lm::display
