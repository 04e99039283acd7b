/*
 * Checks what the stage really draws: the backgrounds, the place of the 3D view, screenshots and
 * the error console. Tests open a module, let frames pass and then compare pixels or bounds.
 * Screenshot requests are answered through callbacks once frames have run, and the fixture
 * collects the pictures in the order of the requests.
 */
#include "foundation/designpatterns/notification_center.h"
#include "model/config/config.h"
#include "platform/runtime/files.h"
#include "shell/hosting_harness.h"
#include "shell/stage/screenshot.h"
#include "support/fake_machine.h"

namespace lm::test {
namespace {

using namespace testing;
using Picture = Screenshot::Picture;

using MainView = HostingHarness;

// OnlyOwn decides whether the module's red and green replace the shell's backgrounds or join them.
template <bool OnlyOwn>
struct WithBackgrounds final : SampleModule {
    bool useOnlyCustomBackgroundSwitchers() const override { return OnlyOwn; }
    BackgroundSwitches backgroundSwitches() override {
        return {{this, [this] { view->setBackgroundColor(0xFF0000); }},
                {this, [this] { view->setBackgroundColor(0x00FF00); }}};
    }
};

TEST_F(MainView, TheBackgroundButtonGoesRoundWithTheModulesOwn) {
    // Clicks the button the given number of times and samples the bottom left of the 720 pixel
    // high stage after each click, once the frames have drawn the new background.
    const auto nextColors = [this](int count) {
        std::vector<Rgb> colors;
        while (count-- > 0) {
            click(bar().btnSwitchBgr());
            advanceFrames();
            colors.push_back(colorAt({5, 719}));
        }
        return colors;
    };
    open<WithBackgrounds<false>>();
    // The module's red and green follow the shell's own colours before the round reaches 0xB9C3CE.
    EXPECT_THAT(nextColors(6),
                ElementsAre(IsColor(0x16263C), 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, IsColor(0xB9C3CE)));
    open<WithBackgrounds<true>>();
    // The first click already gives green, the second of the two, so the round starts as if red
    // were current.
    EXPECT_THAT(nextColors(3), ElementsAre(0x00FF00, 0xFF0000, 0x00FF00));

    Deep3DView& view = *open().view3D();
    // Index 4 is not kept, and the view reports 0 afterwards.
    view.setCurrentBackground(4);
    EXPECT_EQ(view.currentBackground(), 0);
    view.reloadBackground();
    // Reloading hides the sky at first. It returns only when time advances, so the check is made
    // on both sides of the 10 ms.
    EXPECT_FALSE(view.showSky());
    advance(10ms);
    EXPECT_TRUE(view.showSky());
}

TEST_F(MainView, OffsetsPlaceItOnAStageOfAnySize) {
    Deep3DView& view = *open().view3D();
    view.setLeftOffset(300);
    resize(1024, 768);
    // The left offset is taken from the stage width: 1024 - 300 = 724.
    EXPECT_EQ(std::pair(view.x(), view.width()), std::pair(300.0, 724.0));
    view.setLeftOffset(-20);
    // A negative offset widens the view by 20 to 1044 but does not move it past the left edge.
    EXPECT_EQ(std::pair(view.x(), view.width()), std::pair(0.0, 1044.0));
    view.setRightOffset(2000);
    // 1044 - 2000 would be negative, so the width stops at 1.
    EXPECT_EQ(view.width(), 1);
}

class Screenshots : public HostingHarness {
public:
    Callback<Picture> keep() {
        return {Owner::none(), [this](const Picture& picture) { pictures.push_back(picture); }};
    }

    std::vector<Picture> pictures;
};

TEST_F(Screenshots, EveryRequestIsServedWithItsOwnLayersAndWithoutTheMenuBar) {
    // A point 10 pixels inside the button, used below to tell whether the 2D layer is in a
    // picture.
    const QPoint button = open().button->boundsIn(nullptr).topLeft().toPoint() + QPoint(10, 10);
    const QImage before = capture();
    // The throwing receiver comes first to show that it does not keep the later requests from
    // being served. It accounts for the single uncaught error at the end.
    Screenshot::takePicture({}, [] { throw Error("a faulty receiver"); });
    // The requests with false as last argument stay silent. The one sound expected below comes
    // from the first request, which leaves it out.
    Screenshot::takePicture({}, keep(), Screenshot::JPEG, false);
    Screenshot::takePictureFrom2D({}, keep(), Screenshot::BITMAPDATA, false);
    Screenshot::takePictureFrom3D({}, keep(), Screenshot::PNG, false);
    EXPECT_THAT(pictures, IsEmpty());
    advanceFrames();

    ASSERT_THAT(pictures, SizeIs(3));
    const QImage &both = pictures[0].bitmap, &flat = pictures[1].bitmap, &scene = pictures[2].bitmap;
    EXPECT_THAT(colorOf(both, button.x(), button.y()), IsColor(0xFFC200));
    EXPECT_THAT(colorOf(both, 640, 360), IsColor(0x00C000));
    EXPECT_THAT(colorOf(both, 640, 2), IsColor(0xFFFFFF));
    EXPECT_THAT(colorOf(flat, button.x(), button.y()), IsColor(0xFFC200));
    // The flat picture has no scene behind it, so the middle of the stage is transparent there.
    EXPECT_EQ(flat.pixelColor(640, 360).alpha(), 0);
    EXPECT_THAT(colorOf(scene, button.x(), button.y()), Not(IsColor(0xFFC200)));
    // JPEG loses detail, so only the size is compared. PNG must give back the exact pixel.
    EXPECT_EQ(QImage::fromData(pictures[0].bytes, "JPEG").size(), QSize(1280, 720));
    EXPECT_EQ(QImage::fromData(pictures[2].bytes, "PNG").pixel(640, 360), scene.pixel(640, 360));

    // Layers hidden for a picture have to be shown again, otherwise the stage would differ from
    // the capture made before.
    EXPECT_TRUE(capture() == before);
    EXPECT_THAT(fakeMedia().sounds, ElementsAre(Truly([](const QByteArray& file) { return file.startsWith("RIFF"); })));
    EXPECT_THAT(takeUncaughtErrors(), SizeIs(1));
}

TEST_F(Screenshots, AnAreaIsCutInDevicePixelsAndIsTransparentBeyondTheStage) {
    setPixelRatio(2);
    open();
    Screenshot::takePicture(QRectF(1230, 20, 100, 50), keep());
    Screenshot::takePicture(QRectF(10, 10, 0, 0), keep());
    advanceFrames();
    ASSERT_THAT(pictures, SizeIs(2));
    // At a pixel ratio of 2 the area doubles to 2460, 40, 200 × 100. The stage ends at 2560, so
    // columns 0 to 99 lie on it and column 100 is the first beyond.
    EXPECT_EQ(pictures[0].bounds, QRectF(2460, 40, 200, 100));
    EXPECT_EQ(pictures[0].bitmap.pixelColor(99, 0).alpha(), 255);
    EXPECT_EQ(pictures[0].bitmap.pixelColor(100, 0).alpha(), 0);
    // An area without size still gets its answer, with a null bitmap.
    EXPECT_TRUE(pictures[1].bitmap.isNull());
}

struct Stumbling final : SampleModule {
    void tick() override {
        // Throws on every tick while the count is exactly 1, so one countUp() starts the errors
        // and a second one stops them.
        if (count == 1)
            throw Error("stumbled");
    }
};

using UncaughtErrors = ShellHarness;

TEST_F(UncaughtErrors, AreLoggedAndShownToADeveloperWhileTheInterfaceRunsOn) {
    launch(describe(moduleClass<Stumbling>()));
    advance(100ms);
    Config::developer().isDeveloperModus = Config::developer().catchGlobalErrors = true;
    finishStartUp();
    module<Stumbling>().countUp();
    settle();
    EXPECT_THAT(visibleTexts(stage()), Contains("stumbled"));
    EXPECT_TRUE(runtime::readFile(storagePath("log/log.txt")).contains("stumbled"));
    saveShot("console");

    // The count becomes 2 and the ticks stop throwing, so no new error arrives while the console
    // is being closed.
    module<Stumbling>().countUp();
    click(findButton(stage(), "CLOSE"));
    settle();
    EXPECT_FALSE(findButton(stage(), "CLOSE"));
    // How many ticks threw depends on timing, so just the text is checked.
    EXPECT_THAT(takeUncaughtErrors(), Each("stumbled"));
}

} // namespace
} // namespace lm::test
