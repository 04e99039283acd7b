/*
 * Feeds the image loader addresses, raw bytes, bitmaps and textures, and checks which picture ends
 * up shown and what the cache keeps. The helper `load` puts a loader on the stage and waits until
 * it holds a picture, so it suits loads that succeed; tests of failed or interrupted loads drive a
 * loader themselves. The number of requests at the test server tells a cached picture from a new
 * download, and the colour of one pixel tells which picture it is.
 */
#include "lists/images/lm_image_loader.h"
#include "lists/images/small_shadow_image.h"
#include "lists/list_fixture.h"
#include "model/events/list_events.h"
#include "platform/codec/images.h"
#include "platform/runtime/files.h"
#include "platform/runtime/http_loader.h"
#include "webapi/cache/cache_handler.h"

#include <QBuffer>

namespace lm::test {
namespace {

struct ImageLoaderTest : ListFixture {
    Ref<LMImageLoader> load(const QString& address, int corner = 0, int minutes = 30) {
        const auto loader = show(make<LMImageLoader>(corner, minutes));
        loader->setSource(address);
        EXPECT_TRUE(waitUntil([&] { return loader->isLoaded(); }));
        return loader;
    }
    // The point (100, 100) lies well clear of rounded corners, so it gives the plain picture
    // colour.
    static Rgb colorIn(const Ref<LMImageLoader>& loader) { return colorOf(loader->texture()->toImage(), 100, 100); }
};

TEST_F(ImageLoaderTest, ADownloadIsCachedWithItsCornersUntilItIsRemoved) {
    const QString address = server.url("/red");
    // With -1 minutes the picture is not stored, so the second load has to ask the server again.
    // The third, also with -1, still reads what the second one stored.
    load(address, 0, -1);
    load(address, 40);
    EXPECT_THAT(server.requests(), SizeIs(2));

    const QImage restored = load(address, 0, -1)->texture()->toImage();
    EXPECT_THAT(server.requests(), SizeIs(2));
    // The third loader asked for square corners, so the clear pixel comes from the stored picture.
    // A corner of 40 rounds with a radius of 20: at (20, 1) the arc has ended and the red is
    // solid.
    EXPECT_EQ(restored.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(restored.pixelColor(20, 1), QColor(Red));

    server.answer("/red", {.body = picture(Blue)});
    // The server's answer turned blue just before, so blue proves a new download and red would be
    // the old entry.
    LMImageLoader::removeFromCache(address);
    EXPECT_EQ(colorIn(load(address)), Blue);
}

TEST_F(ImageLoaderTest, AnUnreadableCacheEntryAndALocalFileAreReadAfresh) {
    CacheHandler::store(CacheHandler::imageKey(server.url("/red")), "no picture", 30);
    EXPECT_EQ(colorIn(load(server.url("/red"))), Red);

    // The same path holds red first and blue second; a cached local file would still show red on
    // the second pass.
    for (const Rgb color : {Red, Blue}) {
        runtime::writeFile(storagePath("thumb.png"), picture(color));
        EXPECT_EQ(colorIn(load(storagePath("thumb.png"))), color);
    }
}

TEST_F(ImageLoaderTest, EveryNewSourceEndsTheDownloadAndTheDecodeBeforeIt) {
    const std::function<void(LMImageLoader&)> changes[] = {
        [](LMImageLoader& loader) { loader.setSource(QString()); },
        [](LMImageLoader& loader) { loader.setSource(display::Texture::fromColor(4, 4)); },
        [](LMImageLoader& loader) { loader.setBitmap({}); },
        [](LMImageLoader& loader) { loader.setJpeg("no picture"); }};
    server.answer("/slow", {.body = picture(Red), .delivery = TestServer::Delivery::Stalls});
    const auto loader = show(make<LMImageLoader>());
    loader->addListener(LMImageLoader::COMPLETE, note("complete"));
    double progress = 0;
    loader->on(FileEvent::PROGRESS, loader, [&](const FileEvent& event) { progress = event.bytesLoaded(); });

    for (const auto& change : changes) {
        progress = 0;
        loader->setSource(server.url("/slow"));
        // Some bytes must have arrived, or the change would meet a download that had not really
        // begun.
        ASSERT_TRUE(waitUntil([&] { return progress > 0; }));
        change(*loader);
        EXPECT_EQ(runtime::HttpLoader::activeCount(), 0);

        // The same change now follows a decode just started. Two frames give a late result time to
        // report itself, and a single COMPLETE in either half would show up in `calls`.
        loader->setJpeg(picture(Blue));
        change(*loader);
        advanceFrames(2);
    }
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(ImageLoaderTest, BytesThatAreNoPictureOrOneTooLargeToShowLeaveTheOneShown) {
    // One bit a pixel in the file, 128 MiB once shown.
    QImage wide(5790, 5790, QImage::Format_Mono);
    wide.fill(0);
    QBuffer wideFile;
    wide.save(&wideFile, "PNG");
    const auto loader = show(make<LMImageLoader>());
    // The good picture goes first, because the two bad ones are judged by whether it is still
    // there after them.
    for (const QByteArray& bytes : {picture(Blue), QByteArray("no picture"), wideFile.data()}) {
        loader->setJpeg(bytes);
        advanceFrames();
        EXPECT_EQ(colorIn(loader), Blue);
    }
    // Empty bytes are not treated as a bad picture: they clear the loader.
    loader->setJpeg({});
    EXPECT_FALSE(loader->isLoaded());
}

TEST_F(ImageLoaderTest, APictureShownAloneMayBeAsLargeAsAScreenshotOfTheLargestScreen) {
    // A screenshot is as large as the window in device pixels: 7680 × 4320 on an 8K screen, 127 MiB once shown.
    QImage shot(7680, 4320, QImage::Format_Mono);
    shot.fill(1);
    QBuffer shotFile;
    shot.save(&shotFile, "PNG");
    server.answer("/shot", {.body = shotFile.data()});

    const auto among = show(make<LMImageLoader>(0, -1));
    bool failed = false;
    among->on(LMImageLoader::FAILED, among, [&] { failed = true; });
    among->setSource(server.url("/shot"));
    EXPECT_TRUE(waitUntil([&] { return failed; }));
    EXPECT_FALSE(among->isLoaded());

    const auto alone = show(make<LMImageLoader>(0, -1));
    // The limit has to be raised before the source is set, since it decides whether the arriving
    // picture is accepted.
    alone->setPictureLimit(codec::LargestPictureBytes);
    alone->setSource(server.url("/shot"));
    ASSERT_TRUE(waitUntil([&] { return alone->isLoaded(); }));
    EXPECT_EQ(alone->texture()->toImage().size(), shot.size());
}

TEST_F(ImageLoaderTest, AShadowedImageGivenItsBitmapEarlyShowsItOnTheStage) {
    const auto framed = make<SmallShadowImage>();
    QSizeF frame;
    // Set before the bitmap, so that the size reported for it is not missed.
    framed->resizeCallback = {framed, [&](double width, double height) { frame = {width, height}; }};
    framed->setBitmap(QImage::fromData(picture(Blue)));
    show(framed);
    advanceFrames();
    // The frame adds 8 to the picture's width of 484 and 10 to its height of 242.
    EXPECT_EQ(frame, QSizeF(492, 252));
    EXPECT_THAT(colorAt({9, 9}), IsColor(Blue));
}

} // namespace
} // namespace lm::test
