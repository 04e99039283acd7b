/*
 * Draws lines, boxes and circles into sprites and checks the geometry, the rendered pixels and the
 * saved pictures. A shape holds its own settings and leaves marks on a sprite only when draw() is
 * called, so changes are made before that call. Where pixels matter, the sprite is put on the
 * stage and its colours are read at points chosen from its position. The helper tests work on
 * sprites too: they recolour, reorder, capture, save or drag them.
 */
#include "nembrel/graphics/graphic.h"
#include "nembrel/util/color_util.h"
#include "nembrel/util/display_object_util.h"
#include "platform/display/shape.h"
#include "platform/display/text/text_field.h"
#include "platform/display/vector_sprite.h"
#include "support/fake_machine.h"
#include "support/harness.h"

namespace lm::nembrel {
namespace {

using display::VectorSprite;
using test::IsColor;
using testing::ElementsAre;

class Shapes : public test::Harness {
protected:
    // A fixed size and a white stage make untouched pixels predictable, which the colour checks
    // below rely on.
    Shapes() {
        resize(300, 200);
        nativeStage().setColor(0xFFFFFF);
    }
};

TEST_F(Shapes, DashedLinesCountTheirDashesAndNeverLoop) {
    Line line;
    auto dashes = line.dashes();
    ASSERT_EQ(dashes.size(), 18u);
    for (const auto& [from, to] : dashes)
        EXPECT_NEAR(std::hypot(to.x() - from.x(), to.y() - from.y()), 5, 1e-9);
    // A dash of 5 and a gap of 3 repeat every 8 units, so the eighteenth dash starts 17 * 8 = 136
    // along the line. At 45 degrees that is 136 / sqrt(2), about 96.2, in x and in y.
    EXPECT_EQ(dashes.back().first, QPointF(17 * 8 / std::sqrt(2.0), 17 * 8 / std::sqrt(2.0)));

    Line shortLine(0, 0, 3, 0);
    ASSERT_EQ(shortLine.dashes().size(), 1u);
    // The line is shorter than one dash, so the dash is cut at its end and does not run on to 5.
    EXPECT_EQ(shortLine.dashes()[0].second, QPointF(3, 0));

    // A pattern whose period is 0 or less would step backwards for ever: the line is drawn solid.
    for (auto [width, space] : {std::pair{5, -5}, {-2, 1}, {-3, -3}}) {
        Line odd(0, 0, 100, 0, 0, 0x666666, 1, width, space);
        EXPECT_THAT(odd.dashes(), ElementsAre(std::pair{QPointF(0, 0), QPointF(100, 0)})) << width << " " << space;
    }
}

TEST_F(Shapes, ASolidLineIgnoresTheLineSwitchAndADashedOneDoesNot) {
    auto solid = make<VectorSprite>();
    // The last argument, a gap of 0, is what makes this line solid.
    Line line(0, 0, 100, 0, 2, 0xFF0000, 1, 5, 0);
    line.showLines(false);
    line.draw(*solid);
    EXPECT_TRUE(solid->hasGraphics());

    auto dashed = make<VectorSprite>();
    // The same line becomes dashed, and the switch turned off earlier now takes effect, so nothing
    // is drawn.
    line.setDashSpace(3);
    line.draw(*dashed);
    EXPECT_FALSE(dashed->hasGraphics());
}

TEST_F(Shapes, BoxesDrawTheirFillAndRadiiAndAnnounceChangesInOrder) {
    auto sprite = nativeStage().addChild(make<VectorSprite>());
    sprite->setPosition(10, 10);
    Box box;
    box.draw(*sprite);
    // Hinted, the hairline lies on the centres of the edge pixels.
    EXPECT_EQ(sprite->graphicsBounds().toAlignedRect(), QRect(0, 0, 101, 101));
    // The sprite stands at (10, 10), so this point is (50, 50) inside the box, well away from its
    // outline.
    EXPECT_THAT(colorAt({60, 60}), IsColor(0x999999));

    QStringList updates;
    box.on(GraphicEvent::UPDATE, Owner::none(),
           [&](const GraphicEvent& event) { updates.append(event.changedProperty()); });
    // Changing one corner is announced under that corner's name and leaves the common radius at 0.
    box.setTopLeftRadius(5);
    EXPECT_EQ(box.radius(), 0);
    box.setDimension({40, 30, 8});
    // Setting the dimension announces width, height and radius in this order. The corners follow
    // the new radius without an announcement of their own.
    EXPECT_EQ(updates, QStringList({"topLeftRadius", "width", "height", "_radius"}));
    EXPECT_EQ(box.topLeftRadius(), 8);

    // Fractions are cut off, not rounded: 2.7 becomes 2 and 1.5 becomes 1.
    box.setX(2.7);
    box.setLineThickness(1.5);
    EXPECT_EQ(box.x(), 2);
    EXPECT_EQ(box.lineThickness(), 1);

    // A target without a drawing surface gets nothing, and no error.
    display::TextField text;
    box.draw(text);
}

TEST_F(Shapes, PixelHintingPutsThinOutlinesOnWholePixels) {
    const auto drawBox = [&](bool hinting, double y, double thickness) {
        auto sprite = nativeStage().addChild(make<VectorSprite>());
        sprite->setPosition(10, y);
        Box box(40, 20, thickness, 0x000000, 1, 0xFFFFFF, 1);
        box.setPixelHinting(hinting);
        box.draw(*sprite);
    };
    // The boxes are 20 high and start 40 apart, so they do not touch. Rows 20, 60 and 100 each run
    // through the middle of one, far from its corners.
    drawBox(true, 10, 0);
    drawBox(false, 50, 0);
    drawBox(true, 90, 2);
    // Hinted, the left edge fills one column; unhinted it smears over two.
    EXPECT_THAT(colorAt({10, 20}), IsColor(0x000000));
    EXPECT_THAT(colorAt({9, 20}), IsColor(0xFFFFFF));
    EXPECT_THAT(colorAt({10, 60}), testing::Not(IsColor(0x000000, 40)));
    EXPECT_THAT(colorAt({9, 60}), testing::Not(IsColor(0xFFFFFF, 40)));
    // An even stroke lies between pixels and covers two whole columns.
    EXPECT_THAT(colorAt({9, 100}), IsColor(0x000000));
    EXPECT_THAT(colorAt({10, 100}), IsColor(0x000000));
    EXPECT_THAT(colorAt({8, 100}), IsColor(0xFFFFFF));
}

TEST_F(Shapes, ACircleIsAsWideAsItsRadius) {
    auto sprite = make<VectorSprite>();
    Circle circle(10, 0, 0, 1, 0, 1);
    // The outline would widen the bounds, so it is switched off to measure the fill alone.
    circle.showLines(false);
    circle.draw(*sprite);
    // The size given, 10, is the full width of the drawn circle, whose bounds begin at its point
    // and are not centred on it.
    EXPECT_EQ(sprite->graphicsBounds(), QRectF(0, 0, 10, 10));
    EXPECT_EQ(circle.point(), QPointF(0, 0));
}

TEST_F(Shapes, ColourTransformsChannelsAndTexts) {
    const auto tint = *ColorUtil::getColorTransform(0xFFCC00, 0.5);
    // A tint sets the colour factors to 0 and supplies the colour as offsets: 0xCC is 204, and an
    // alpha of 0.5 gives 127.5, rounded to 128.
    EXPECT_EQ(tint, (display::ColorTransform{0, 0, 0, 0, 255, 204, 0, 128}));
    const auto multiply = *ColorUtil::getColorTransform(0xFFCC00, 1, -1);
    // With -1 the channels become factors instead: 204 / 255 is 0.8 for green, and the offsets
    // stay 0. A mode of 2 gives no transform.
    EXPECT_EQ(multiply, (display::ColorTransform{1, 0.8, 0, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(ColorUtil::getColorTransform(0xFFCC00, 1, 2));

    // Leading zeros are kept so that the text has a fixed length: six digits without alpha, eight
    // with it.
    EXPECT_EQ(ColorUtil::getHexString(0xFFCC00, false), "0xffcc00");
    EXPECT_EQ(ColorUtil::getHexString(0xFFCC00), "0x00ffcc00");
    EXPECT_EQ(ColorUtil::getHexString(0x0000FF, false), "0x0000ff");
    // Each colour channel is taken from 255, so 0x99 becomes 0x66, and the alpha byte is dropped.
    EXPECT_EQ(ColorUtil::getComplementaryColor(0xFF999999), 0x666666u);

    auto red = nativeStage().addChild(make<VectorSprite>());
    // The box starts out blue, so a red pixel afterwards proves that the tint replaced the fill
    // and did not mix with it.
    Box(50, 50, 0, 0, 1, 0x0000FF).draw(*red);
    ColorUtil::tint(*red, 0xFF0000);
    EXPECT_THAT(colorAt({25, 25}), IsColor(0xFF0000));
    EXPECT_EQ(display::colorTransformOf(*red).redOffset, 255);
}

TEST_F(Shapes, SwappingKeepsTheOthersInOrder) {
    const auto order = [](const display::Container& parent) {
        QString names;
        for (const auto& child : parent.children())
            names += child->name();
        return names;
    };
    // The object is taken out and put in at the index, and the others close up. A plain exchange
    // of E and B would give AECDB instead of AEBCD.
    for (auto [object, index, expected] : {std::tuple{'E', 1, "AEBCD"}, {'B', 3, "ACDBE"}}) {
        auto parent = make<VectorSprite>();
        for (const char* name : {"A", "B", "C", "D", "E"})
            parent->addChild(make<VectorSprite>())->setName(name);
        DisplayObjectUtil::swapTo(*parent->childByName(QString(QChar(object))), index);
        EXPECT_EQ(order(*parent), expected);
    }
}

TEST_F(Shapes, StagePositionsSumTheParentsAndCapturesScale) {
    auto outer = nativeStage().addChild(make<VectorSprite>());
    outer->setX(100);
    outer->setScale(2);
    auto inner = outer->addChild(make<VectorSprite>());
    inner->setX(10);
    // The positions are simply added, 100 + 10; the parent's scale of 2 does not count, as it
    // would give 120.
    EXPECT_EQ(DisplayObjectUtil::getStageX(*inner), 110);

    auto sprite = make<VectorSprite>();
    Box box(50, 20, 0, 0, 1, 0x00FF00, 1);
    box.showLines(false);
    box.draw(*sprite);
    // An empty section means the whole drawing, so 50 by 20 at scale 2 gives 100 by 40. The
    // outline is off because it would enlarge the bounds.
    const QImage twice = DisplayObjectUtil::getBitmapData(*sprite, {}, 2);
    EXPECT_EQ(twice.size(), QSize(100, 40));
    EXPECT_EQ(DisplayObjectUtil::getBitmapData(*sprite, {}, 0.5).size(), QSize(25, 10));
    // Where nothing is drawn, a capture is transparent and not white.
    EXPECT_EQ(qAlpha(DisplayObjectUtil::getBitmapData(*make<VectorSprite>(), QRectF(0, 0, 4, 4)).pixel(1, 1)), 0);

    QImage jpeg;
    ASSERT_TRUE(jpeg.loadFromData(DisplayObjectUtil::getJPEG(*sprite)));
    // JPEG loses some precision, so the colour is compared with a tolerance.
    EXPECT_THAT(jpeg.pixelColor(10, 10).rgb() & 0xFFFFFF, IsColor(0x00FF00, 8));
}

TEST_F(Shapes, ASavedPictureTakesItsSectionScaleAndBackground) {
    auto sprite = make<VectorSprite>();
    Box box(50, 20, 0, 0, 1, 0xFF0000, 0.5);
    box.showLines(false);
    box.draw(*sprite);
    int saved = 0;
    // The dialogs take these paths in order, so the PNG has to be saved first.
    test::fakeDesktop().choices = {storagePath("part.png"), storagePath("part.jpg")};
    // The section of 20 by 10 at scale 2 makes a picture of 40 by 20.
    DisplayObjectUtil::saveAsPNG(*sprite, "part.png", {Owner::none(), [&] { ++saved; }}, {}, QRectF(10, 0, 20, 10), 2);
    // JPEG stores no transparency, so the half transparent red has to be laid over a background
    // colour before it is written.
    DisplayObjectUtil::saveAsJPEG(*sprite, "part.jpg", {Owner::none(), [&] { ++saved; }}, {}, 90, QRectF(0, 0, 10, 10),
                                  1, 0x0000FF);
    advanceFrames(2);
    ASSERT_EQ(saved, 2);
    const QImage png(storagePath("part.png"));
    EXPECT_EQ(png.size(), QSize(40, 20));
    EXPECT_NEAR(qAlpha(png.pixel(5, 5)), 128, 2) << "the picture keeps its transparency";
    const QImage jpeg(storagePath("part.jpg"));
    EXPECT_EQ(jpeg.size(), QSize(10, 10));
    // Half red over the blue background.
    EXPECT_THAT(jpeg.pixelColor(5, 5).rgb() & 0xFFFFFF, IsColor(0x800080, 12));
}

TEST_F(Shapes, ASpriteIsMadeDraggableOnce) {
    auto sprite = nativeStage().addChild(make<VectorSprite>());
    Box(40, 40).draw(*sprite);
    DisplayObjectUtil::makeDragAble(sprite.get());
    // A second call on the same sprite must not register it again, as the count of 1 shows.
    DisplayObjectUtil::makeDragAble(sprite.get(), true);
    EXPECT_EQ(DisplayObjectUtil::draggableCount(), 1);
    EXPECT_TRUE(sprite->useHandCursor());
    // The drag starts inside the 40 by 40 box and moves by (50, 30), which is where the sprite
    // ends up, since it began at the origin.
    drag({20, 20}, {70, 50});
    EXPECT_EQ(sprite->position(), QPointF(50, 30));
    EXPECT_THROW(DisplayObjectUtil::makeDragAble(nullptr), std::exception);
}

} // namespace
} // namespace lm::nembrel
