/*
 * Checks the pictures the program makes: thumbnails of an image, shots of a framed part of the
 * window, and cutouts from an image file or a camera frame. Sources are painted green where the
 * result should come from and red elsewhere, so a wrong crop shows as a wrong colour. The framing
 * tool is driven by drags, clicks and keys, and `settle` lets it finish appearing before the next
 * gesture. `openTools` has to return to 0 on each way out, and `result` keeps what the capturer
 * last handed over.
 */
#include "foundation/globals/globals.h"
#include "foundation/globals/shell_state.h"
#include "platform/codec/images.h"
#include "platform/display/native_stage.h"
#include "projects/pictures/image_capturer.h"
#include "projects/pictures/picture_commands.h"
#include "projects/pictures/print_screen_handler.h"
#include "projects/project_fixture.h"
#include "services/lang/language.h"
#include "services/lang/message.h"
#include "services/lang/word.h"

namespace lm::test {
namespace {

/// Red, with a green part.
QImage banded(QSize size, QRect band) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The painter is a temporary that ends with this statement, so nothing is still painting on
    // the image when it is returned.
    QPainter(&image).fillRect(band, Qt::green);
    return image;
}

struct Pictures : ProjectFixture {
    Pictures() {
        startOffline();
        auto& bus = NotificationCenter::bus();
        bus.on(NotificationCenter::ON_SCREENSHOT_PANEL_OPENING, Owner::none(), [this] { ++openTools; });
        bus.on(NotificationCenter::ON_SCREENSHOT_PANEL_CLOSED, Owner::none(), [this] { --openTools; });
    }

    // The button that takes the picture sits in the middle of the window's width; its distance
    // from the top grows with the interface scale.
    void shoot() { click({window().size().width() / 2.0, 55 * uiScale()}); }
    void openCapturer(bool fromFile, const QString& camera = {}) {
        ImageCapturer::show({Owner::none(), [this](const ImageCapturer::Result& taken) { result = taken; }}, fromFile,
                            camera);
    }

    int openTools = 0;
    std::optional<ImageCapturer::Result> result;
};

TEST_F(Pictures, AThumbnailIsTheMiddleOfItsSourceAndHasNoBareEdge) {
    // A thumbnail is twice as wide as high, and so is the part cut for it. From 1024 by 700 that
    // is the middle 512 rows, starting at (700 - 512) / 2 = 94; the green starts at 92 and so
    // leaves two rows to spare on either side. The 1279 by 641 source has odd sides, and the last
    // is too narrow for a whole row, which tests the rounding.
    const std::pair<QSize, QRect> cases[] = {{{1024, 700}, {0, 92, 1024, 516}},
                                             {{2000, 500}, {498, 0, 1004, 500}},
                                             {{100, 100}, {0, 24, 100, 52}},
                                             {{1279, 641}, {0, 0, 1279, 641}},
                                             {{1, 4000}, {0, 1990, 1, 20}}};
    for (const auto& [size, middle] : cases) {
        const QImage thumbnail = QImage::fromData(CMDCreateThumbFromImage(banded(size, middle)).execute(), "JPEG");
        ASSERT_EQ(thumbnail.size(), QSize(484, 242));
        // Opposite corners reveal a shifted crop as well as an unpainted last row or column.
        EXPECT_THAT(colorOf(thumbnail, 0, 0), IsColor(0x00FF00)) << size.width();
        EXPECT_THAT(colorOf(thumbnail, 483, 241), IsColor(0x00FF00)) << size.width();
    }
    EXPECT_TRUE(CMDCreateThumbFromImage({}).execute().isNull());
}

TEST_F(Pictures, ThePrintKeySavesTheFramedPartOfTheScreen) {
    const QImage screen = capture();
    const double angle = cameraAngle();
    press(Key::P, {.control = true});
    // The second press must not open a second tool, hence the count of 1 below.
    press(Key::P, {.control = true});
    settle();
    EXPECT_EQ(openTools, 1);
    // The frame starts as the middle half of the window, 320, 180 to 960, 540. Pulling its lower
    // right corner to 900, 560 makes it 580 by 380, and dragging from inside then moves it by 40,
    // 20 to 360, 200.
    drag({960, 540}, {900, 560});
    drag({600, 400}, {640, 420});
    saveShot("screenshot_tool");
    const QRect frame(360, 200, 580, 380);
    EXPECT_EQ(PrintScreenHandler::instance()->selectionArea(), frame);
    EXPECT_EQ(cameraAngle(), angle);

    fakeDesktop().choices = {runtime::desktopPath("shot")};
    shoot();
    EXPECT_TRUE(isIdle());
    EXPECT_EQ(openTools, 0);
    EXPECT_THAT(fakeMedia().sounds, SizeIs(1));
    EXPECT_THAT(fakeDesktop().dialogs.at(0).path.toStdString(),
                testing::ContainsRegex("/Sample [0-9]+-[0-9]+-[0-9]+\\.jpg$"));
    EXPECT_EQ(fakeDesktop().dialogs.at(0).title, Message::TITLE_SAVE_IMAGE());
    const QImage picture(runtime::desktopPath("shot.jpg"));
    ASSERT_EQ(picture.size(), frame.size());
    // JPEG blurs the edges of the cubes, so the pixel counts are compared with a tolerance.
    for (const Rgb cube : {0xC00000, 0x00C000, 0x0000C0})
        EXPECT_NEAR(pixelsOf(picture, cube), pixelsOf(screen.copy(frame), cube), 1500);
    EXPECT_THAT(colorOf(picture, 640 - frame.x(), 360 - frame.y()), IsColor(0x00C000));
    EXPECT_THAT(colorOf(picture, 0, 0), IsColor(colorOf(screen, frame.x(), frame.y()))) << "no trace of the tool";

    drag({600, 400}, {700, 400});
    settle();
    EXPECT_NE(cameraAngle(), angle) << "gestures are back";
}

TEST_F(Pictures, TheToolGivesTheProgramBackWhenCancelledEvenAfterThereWasNothingToCapture) {
    const std::function<void()> ways[] = {[&] { press(Key::Escape); },
                                          [&] {
                                              click({1280 - 65 * uiScale(), 55 * uiScale()});
                                          },
                                          [&] {
                                              // The third way first presses the capture button
                                              // while the frame lies outside the shown area. That
                                              // takes no picture and leaves the tool open, so
                                              // Escape is still needed.
                                              drag({600, 400}, {1279, 400});
                                              PrintScreenHandler::instance()->updateBounds({0, 0, 600, 720});
                                              shoot();
                                              press(Key::Escape);
                                          }};
    for (const auto& leave : ways) {
        PrintScreenHandler::makeScreenShot();
        settle();
        leave();
        EXPECT_TRUE(isIdle());
        EXPECT_EQ(openTools, 0);
        EXPECT_TRUE(stage().touchable());
        EXPECT_FALSE(shellState().blocksUserInteraction);
    }
    EXPECT_THAT(fakeDesktop().dialogs, IsEmpty());
}

TEST_F(Pictures, ASelectionTheWindowNoLongerShowsIsNoPictureAndTheToolStays) {
    PrintScreenHandler::makeScreenShot();
    settle();
    // The frame at the right edge, and then the window narrower than where it begins.
    drag({600, 400}, {1279, 400});
    // At the right edge the 640 wide frame begins at 1280 - 640 = 640, beyond a window of 600.
    // `updateBounds` itself does not move it.
    const QRectF narrower(0, 0, 600, 720);
    PrintScreenHandler::instance()->updateBounds(narrower);
    ASSERT_TRUE((PrintScreenHandler::instance()->selectionArea() & narrower).isEmpty());

    shoot();
    settle();
    ASSERT_NE(PrintScreenHandler::instance(), nullptr);
    EXPECT_EQ(openTools, 1);
    EXPECT_THAT(fakeMedia().sounds, IsEmpty());
    EXPECT_THAT(fakeDesktop().dialogs, IsEmpty());
    const QRectF frame = PrintScreenHandler::instance()->selectionArea();
    // The failed shot put the frame back to half of 600 by 720, centred, so that the next one
    // succeeds.
    EXPECT_EQ(frame, QRectF(150, 180, 300, 360)) << "back in the middle of what is shown";
    EXPECT_FALSE(runtime::tryReadText(storagePath("log/log.txt")).value_or("").contains("ERROR"));

    fakeDesktop().choices = {runtime::desktopPath("shot")};
    shoot();
    EXPECT_TRUE(isIdle());
    EXPECT_EQ(openTools, 0);
    EXPECT_EQ(QImage(runtime::desktopPath("shot.jpg")).size(), frame.size().toSize());
}

TEST_F(Pictures, ASquareFrameStaysSquareAndInsideItsArea) {
    const auto tool = PrintScreenHandler::captureImageInArea({100, 100, 400, 300}, 1);
    // The selection is measured from the area's own corner: 100, 50 here is 200, 150 in the
    // window. The side is half the area's width, 200.
    EXPECT_EQ(tool->selectionArea(), QRectF(100, 50, 200, 200));
    drag({400, 350}, {900, 350}, 1);
    // The pull of 500 to the right is limited by the height: 300 - 50 leaves 250, and the width
    // follows to keep the square.
    EXPECT_EQ(tool->selectionArea(), QRectF(100, 50, 250, 250));
    drag({200, 150}, {900, 700}, 1);
    EXPECT_EQ(tool->selectionArea(), QRectF(100, 50, 250, 250)) << "it neither flips nor vanishes";
    drag({300, 300}, {0, 0}, 1);
    tool->updateBounds({300, 200, 400, 300});
    tool->hide();
    tool->close();
    EXPECT_EQ(tool->selectionArea(), QRectF(0, 0, 250, 250));
    EXPECT_EQ(openTools, 0);
}

TEST_F(Pictures, TheCapturerCutsTheSelectionFromAnImageFile) {
    const QString path = runtime::desktopPath("me.at.sea.png");
    // The green square reaches 310 pixels from the centre each way, and a selection of half the
    // 1200 width reaches 300. An entirely green result therefore means that the cut was centred
    // before it was scaled to 200 by 200.
    runtime::writeFile(path, codec::encodePng(banded({1200, 2000}, {290, 690, 620, 620})));
    fakeDesktop().choices = {path};
    openCapturer(true);
    ASSERT_TRUE(waitUntil([] { return PrintScreenHandler::instance() && !BusyIndicator::isOpen(); }));
    answer(Word::SELECT() + "...");
    settle();
    saveShot("image_capturer");
    answer("OK");
    ASSERT_TRUE(result);
    // Just the last suffix is dropped; the other dots belong to the name.
    EXPECT_EQ(result->fileName, "me.at.sea");
    EXPECT_EQ(result->bitmapData.size(), QSize(200, 200));
    EXPECT_EQ(pixelsOf(result->bitmapData, 0x00FF00), 200 * 200);
    EXPECT_EQ(openTools, 0);

    runtime::writeFile(path, "no picture");
    fakeDesktop().choices = {path};
    openCapturer(true);
    ASSERT_TRUE(waitUntil([] { return !BusyIndicator::isOpen(); }));
    EXPECT_THAT(takeAlerts(), ElementsAre(Message::READ_FILE_ERROR()));

    Language::forAbbreviation("de")->activate();
    openCapturer(true);
    ASSERT_TRUE(waitUntil([] { return !BusyIndicator::isOpen(); }));
    const runtime::FileDialog& dialog = fakeDesktop().dialogs.back();
    EXPECT_EQ(dialog.title, "Bild auswählen");
    EXPECT_EQ(dialog.filters.at(0).description, "Bilder");
}

TEST_F(Pictures, TheCapturerNeverLeavesTheCameraOrItsOverlayOn) {
    openCapturer(false);
    advance(1100ms);
    EXPECT_THAT(takeAlerts(), ElementsAre(Message::COULD_NOT_CONNECT_CAMERA()));

    fakeMedia().cameras = {"Front", "Back"};
    openCapturer(false, "0");
    advance(1100ms);
    // The camera has delivered no frame yet, so the overlay is still waiting. Escape has to end
    // the wait and release the camera.
    EXPECT_TRUE(BusyIndicator::isOpen());
    press(Key::Escape);
    EXPECT_TRUE(isIdle());
    EXPECT_TRUE(fakeMedia().camera->isDisposed());

    openCapturer(false);
    answer("Back");
    EXPECT_EQ(fakeMedia().cameraIndex, 1);
    // The first frame ends the wait: `answer` can press OK only once the overlay is gone.
    fakeMedia().camera->dispatch(runtime::Camera::FRAME, banded({640, 480}, {155, 75, 330, 330}));
    answer("OK");
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->fileName.isNull());
    EXPECT_EQ(pixelsOf(result->bitmapData, 0x00FF00), 200 * 200);
    EXPECT_TRUE(fakeMedia().camera->isDisposed());
    EXPECT_EQ(openTools, 0);
}

} // namespace
} // namespace lm::test
