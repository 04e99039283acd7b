/*
 * Draws strokes, stamps, erasures and clears onto a render texture and checks that the window
 * shows them. The first test compares the capture pixel by pixel with a picture that QPainter
 * paints from the texture's own pixels over the ground colour. Its changes pile up on one canvas,
 * so a later step is checked over what the earlier ones left. The second test scales the image or
 * shifts it by half a pixel, and looks only at the middle of one stroke.
 */
#include "platform/display/image.h"
#include "platform/display/shape.h"
#include "platform/display/texture/render_texture.h"
#include "platform/runtime/window/graphics.h"
#include "support/harness.h"

#include <QPainter>

namespace lm::display {
namespace {

constexpr Rgb Ground = 0x203040;

/// A render texture of several tiles each way, shown where pixel meets pixel, as the drawing canvas shows its own.
class RenderTextureTiles : public test::Harness {
protected:
    RenderTextureTiles() {
        resize(700, 560);
        nativeStage().setColor(Ground);
        image = show(make<Image>(canvas));
        image->setX(10);
        image->setY(20);
        advanceFrames();
    }

    /// What the window must show: the texture's own pixels over the ground.
    QImage expected() {
        QImage picture(window().size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor::fromRgb(Ground));
        // The unnamed painter ends with this statement, so nothing still paints on the picture
        // when it is returned. The offset must equal the image's position set in the constructor.
        QPainter(&picture).drawImage(QPointF(10, 20), canvas->pixels());
        return picture;
    }

    /// The largest difference of a channel between what shows and what should.
    int worstDifference() {
        advanceFrames();
        const QImage shown = capture(), wanted = expected();
        int worst = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = wanted.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        return worst;
    }

    static Ref<Shape> line(QPointF from, QPointF to, double thickness, Rgb color) {
        const auto shape = make<Shape>();
        shape->strokeLine(from, to, thickness, color);
        return shape;
    }

    Ref<RenderTexture> canvas = make<RenderTexture>(600, 520);
    Ref<Image> image;
};

TEST_F(RenderTextureTiles, ShowsEveryChangeWhereverItFallsAmongTheTiles) {
    const auto eraser = make<Shape>();
    eraser->fillCircle({256, 256}, 30, 0xFFFFFF);
    eraser->setBlendMode(BlendMode::Erase);
    const auto dot = make<Shape>();
    dot->fillCircle({0, 0}, 6, 0x00FF00);
    // The order matters: the eraser needs the earlier strokes under it, and the last stroke needs
    // the colour that the clear before it leaves. The functions hold references to the locals, so
    // they may run only within this test.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"a stroke within one tile",
         [&] {
             canvas->drawObject(*line({20, 20}, {120, 60}, 8, 0xFF0000));
         }},
        {"a stroke over the corner of four tiles",
         [&] {
             canvas->drawObject(*line({200, 200}, {320, 310}, 14, 0x0080FF));
         }},
        {"a stroke moved there by the transform",
         [&] {
             canvas->drawObject(*line({0, 0}, {60, 0}, 6, 0xFFFF00), QTransform::fromTranslate(480, 500));
         }},
        {"a stroke half transparent",
         [&] {
             canvas->drawObject(*line({240, 40}, {270, 400}, 10, 0xFFFFFF), {}, 0.5);
         }},
        {"a hole erased across tiles", [&] { canvas->drawObject(*eraser); }},
        {"stamps across the picture",
         [&] {
             // The dot has a radius of 6, so the last stamp reaches down to 521 and is cut by the
             // texture's edge at 520.
             canvas->drawBatch(*dot, {QTransform::fromTranslate(250, 10), QTransform::fromTranslate(510, 260),
                                      QTransform::fromTranslate(590, 515)});
         }},
        {"part of a tile cleared, and the corner of four",
         [&] {
             canvas->clearArea({250, 30, 12, 300});
         }},
        {"any drawing",
         [&] { canvas->drawWith([](QPainter& painter) { painter.fillRect(500, 5, 90, 90, Qt::red); }); }},
        {"cleared", [&] { canvas->clear(); }},
        {"cleared to a colour", [&] { canvas->clear(0x336699, 1); }},
        {"drawn over that",
         [&] {
             canvas->drawObject(*line({10, 500}, {590, 10}, 5, 0x000000));
         }},
    };
    ASSERT_EQ(worstDifference(), 0) << "an empty texture shows nothing";
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        // Blended edges may differ by a rounding step or two, while the untouched texture above
        // must match exactly.
        EXPECT_LE(worstDifference(), 2);
    }
}

TEST_F(RenderTextureTiles, ShowsTheSameWhenScaledOrMovedOffThePixels) {
    canvas->drawObject(*line({20, 20}, {580, 500}, 12, 0xFF0000));
    for (const auto& [scale, x] : {std::pair(1.0, 10.5), {0.5, 10.0}, {1.5, 10.0}}) {
        SCOPED_TRACE(scale);
        image->setScale(scale);
        image->setX(x);
        advanceFrames();
        // The stroke's middle is (300, 260) in the texture. At scale 1.5 it lands at 10 + 450 =
        // 460 and 20 + 390 = 410, still inside the window although the scaled texture is not.
        const Rgb shown = test::colorOf(capture(), toInt(x + 300 * scale), toInt(20 + 260 * scale));
        EXPECT_THAT(shown, test::IsColor(0xFF0000, 40)) << "the middle of the stroke";
    }
}

} // namespace
} // namespace lm::display
