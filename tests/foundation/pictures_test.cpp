/*
 * Checks the scaling and cutting of images, and who owns the display objects made from shared
 * textures. The image tests work on plain QImage data and compare sizes and single pixels. The
 * others put objects on the harness's stage and read back the drawn colour, which shows that a
 * texture is still usable and not merely referenced. They need the asset manager that the fixture
 * sets up with one texture.
 */
#include "foundation/globals/globals.h"
#include "foundation/util/bitmap_util.h"
#include "foundation/util/object_util.h"
#include "foundation/util/texture_manager.h"
#include "platform/display/sprite.h"
#include "platform/kit/base/image_loader.h"
#include "support/harness.h"

namespace lm {
namespace {

QImage filled(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

// With proportions kept, the asked size is a box to fit into: 100x100 in 50x100 gives 50x50.
// 1000x2 in 10x10 would be 0.02 pixels high and is raised to 1.
TEST(BitmapUtil, ResizesToTheSizeAskedFor) {
    struct Case {
        QSize source, asked;
        bool keepProportions;
        QSize expected;
    };
    for (const Case& each : {Case{{100, 100}, {150, 150}, true, {150, 150}}, Case{{100, 100}, {70, 70}, true, {70, 70}},
                             Case{{100, 100}, {50, 100}, true, {50, 50}}, Case{{100, 100}, {50, 100}, false, {50, 100}},
                             Case{{49, 49}, {1, 1}, true, {1, 1}}, Case{{1000, 2}, {10, 10}, true, {10, 1}}}) {
        const QImage result = BitmapUtil::resizeImage(filled(each.source.width(), each.source.height()),
                                                      each.asked.width(), each.asked.height(), each.keepProportions);
        EXPECT_EQ(result.size(), each.expected);
        // The last corner must be fully opaque red, so scaling may leave no blended or unfilled
        // edge.
        EXPECT_EQ(result.pixel(result.rect().bottomRight()), 0xFFFF0000);
    }
    EXPECT_THROW(BitmapUtil::resizeImage(filled(10, 10), 0, 10), Error);
    EXPECT_THROW(BitmapUtil::resizeImage({}, 10, 10), Error);
}

TEST(BitmapUtil, ShrinkingAveragesFineLinesInsteadOfDroppingThem) {
    QImage lines = filled(160, 160);
    // Every fourth column turns blue, so each 16-pixel block that becomes one pixel holds four
    // blue columns. The average is three quarters red and one quarter blue, 0xBF0040; picking
    // single pixels would give pure red or blue.
    for (int x = 0; x < 160; x += 4)
        for (int y = 0; y < 160; ++y)
            lines.setPixel(x, y, 0xFF0000FF);
    EXPECT_THAT(test::colorOf(BitmapUtil::resizeImage(lines, 10, 10), 5, 5), test::IsColor(0xBF0040, 6));
}

TEST(ImageUtil, CoversARectangleOnePixelLowAndCutsDiscs) {
    QImage source = filled(1000, 500);
    // The temporary painter ends with this statement, so the source is no longer being painted on
    // when it is read.
    QPainter(&source).fillRect(0, 0, 500, 500, Qt::blue);
    // Covering 258x160 takes the larger factor, 160 / 500 = 0.32, for a picture of 320x160.
    // Centred, its colours meet at 160 - 31 = 129, between the columns 127 and 130 sampled below.
    // Row 0 stays transparent because the picture sits one pixel low.
    const QImage covered = ImageUtil::fit(source, {0, 0, 258, 160});
    EXPECT_EQ(covered.size(), QSize(258, 160));
    EXPECT_EQ(qAlpha(covered.pixel(100, 0)), 0);
    EXPECT_EQ(covered.pixel(127, 1), 0xFF0000FF);
    EXPECT_EQ(covered.pixel(130, 159), 0xFFFF0000);

    const QImage disc = ImageUtil::roundImage(filled(100, 100), QSizeF(50, 50));
    EXPECT_EQ(disc.size(), QSize(50, 50));
    // The centre is (25, 25) and the radius 25. Pixel (3, 3) lies about 30 away and is cut off,
    // while (48, 25) is just inside.
    EXPECT_EQ(qAlpha(disc.pixel(3, 3)), 0);
    EXPECT_EQ(disc.pixel(48, 25), 0xFFFF0000);
}

struct Pictures : test::Harness {
    Pictures() {
        globals().assets = make<display::AssetManager>();
        assets().addTexture("white", display::Texture::fromColor(20, 20));
    }
};

TEST_F(Pictures, AManagerDisposesItsOwnImagesAndLeavesTheTextureToOthers) {
    const auto first = make<TextureManager>();
    const auto second = make<TextureManager>();
    const auto plain = show(first->getImage("white"));
    const auto sliced = show(first->getScale9Image("white", {5, 5, 10, 10}));
    const auto loader = show(first->getImageLoaderByTextureName("white"));
    EXPECT_EQ(loader->texture(), plain->texture());
    // Tinted and moved aside, this image can be sampled at (110, 10) without the first manager's
    // objects in the way.
    show(second->getImage("white", 0x00FF00))->setX(100);

    first->dispose();

    EXPECT_TRUE(plain->isDisposed() && sliced->isDisposed() && loader->isDisposed());
    // The colour can only still be drawn if disposing the first manager left the shared texture
    // alone.
    EXPECT_THAT(colorAt({110, 10}), test::IsColor(0x00FF00));
}

// Each method has its own answer to an unknown name: null, an unloaded loader or an exception.
// None of these failures is remembered, so the name works once the texture has been added.
TEST_F(Pictures, AnUnknownNameIsAskedForAgainLater) {
    const auto manager = make<TextureManager>();
    EXPECT_EQ(manager->createTexture("late"), nullptr);
    EXPECT_FALSE(manager->getImageLoaderByTextureName("late")->isLoaded());
    EXPECT_THROW(manager->getScale3Image("late", 1, 1), Error);

    assets().addTexture("late", display::Texture::fromColor(4, 4));
    EXPECT_EQ(manager->getImage("late")->width(), 4);
}

TEST_F(Pictures, AProjectionReusesItsChild) {
    const auto target = show(make<display::Sprite>());
    const auto first = ObjectUtil::project(*TextureManager::getColorImage(10, 10, 0xFF0000), *target);
    const auto second = ObjectUtil::project(*TextureManager::getColorImage(10, 10, 0x0000FF), *target, 40, 20);
    EXPECT_EQ(first, second);
    EXPECT_EQ(target->bounds(), QRectF(0, 0, 40, 20));
    // (35, 15) lies outside the first 10x10 picture, so blue here proves that the second one was
    // stretched to 40x20.
    EXPECT_THAT(colorAt({35, 15}), test::IsColor(0x0000FF));
}

} // namespace
} // namespace lm
