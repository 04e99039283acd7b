/*
 * Follows the program from launch to the first module, and through closing and starting again over
 * the same storage folder. Tests of the start launch without finishing it, interfere with the
 * disk, the device or the list of steps, and then let the start run to its end. The results are
 * read from the stored files, the visible texts, the log and the exit code. The splash and its
 * progress bar are also tested alone, on the native stage, with pictures written for the purpose.
 * A last test covers the rounding of colours.
 */
#include "dialogs/modals/modal.h"
#include "entry/main_entry.h"
#include "foundation/util/color_util.h"
#include "model/config/config.h"
#include "model/records/user.h"
#include "platform/core/frames.h"
#include "platform/display/text/text_field.h"
#include "platform/runtime/device.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/graphics.h"
#include "services/lang/language.h"
#include "services/lang/term.h"
#include "shell/lumetra.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/navigation/screen_manager.h"
#include "shell/stage/gpu_stage_handler.h"
#include "shell/startup/splash.h"
#include "support/files.h"
#include "support/find.h"
#include "support/shell/sample_module.h"
#include "support/shell/shell_harness.h"

namespace lm::test {
namespace {

using namespace testing;
using runtime::Application;

class StartUp : public ShellHarness {
public:
    // Begins the start without completing it, so a test can add steps or fill the disk before it
    // calls finishStartUp() or advance().
    Main& launchSample() { return launch(describe(moduleClass<SampleModule>()), false); }
    // Gives "missing" for a file that cannot be read, so that a comparison fails with a readable
    // text.
    QString stored(const QString& file) { return runtime::tryReadText(storagePath(file)).value_or("missing"); }

    // A second run over the files that the first one left in storage.
    void startAgain() {
        restart();
        startWith<SampleModule>();
    }
};

/// Does what it is given, and notes its name.
template <class Kind>
class Scripted final : public Kind {
public:
    // The log is held by reference and must outlive the step, so tests declare it before they
    // launch. The work has to complete or cancel the step, because init() does nothing else to end
    // it.
    Scripted(const QString& name, QStringList& log, std::function<void(Initializer&)> work)
        : Kind(name), _log(log), _work(std::move(work)) {}

private:
    void init() override {
        // The suffix records whether the GPU was ready at the moment this step ran, which shows
        // its place in the start.
        _log << this->name() + (GpuStageHandler::IS_READY() ? " with the GPU" : "");
        _work(*this);
    }

    QStringList& _log;
    std::function<void(Initializer&)> _work;
};

TEST_F(StartUp, RunsSevenStepsBehindTheSplashAndEndsInTheModule) {
    // Drops the harness's window size, so the program picks its own, which is 1024 × 700.
    windowSize.reset();
    std::vector<double> sevenths;
    nativeStage().on(ProgressEvent::PROGRESS, Owner::none(), [&](double fraction) {
        // Turns the fraction into sevenths with one decimal: 0.4714 × 70 rounds to 33 and gives
        // 3.3. Repeated values are dropped, and so is anything between 1 and 2, where the number
        // of reports depends on the assets.
        const double value = std::round(fraction * 70) / 10;
        // The copy of the assets reports file by file.
        if ((value <= 1 || value >= 2) && (sevenths.empty() || sevenths.back() != value))
            sevenths.push_back(value);
    });
    Millis initTime{};
    nativeStage().on(Lumetra::ON_APP_INIT, Owner::none(), [&] { initTime = Clock::now(); });

    launchSample();
    EXPECT_TRUE(window().visible());
    EXPECT_EQ(window().size(), QSize(1024, 700));
    advance(2s);
    EXPECT_THAT(colorAt({450, 200}), IsColor(0x2F7AC6)) << "the title's tile";
    // Three sevenths of 1024 is about 439, so the bar covers x = 400 but not x = 500.
    EXPECT_THAT(colorAt({400, 697}), IsColor(0xB3D3EB)) << "three sevenths of the bar";
    EXPECT_THAT(colorAt({500, 697}), Not(IsColor(0xB3D3EB)));
    saveShot("splash");
    finishStartUp();

    // The fourth step reports parts of its own, 3.3 and 3.6, while the others appear as whole
    // sevenths.
    EXPECT_THAT(sevenths, ElementsAre(1, 2, 3, 3.3, 3.6, 4, 5, 6, 7));
    EXPECT_THAT(initTime.count(), AllOf(Ge(4110), Le(4300)));
    EXPECT_EQ(frames().rate(), 30);
    EXPECT_EQ(window().title(), "Lumetras : Sample");
    EXPECT_EQ(ScreenManager::actualScreen(), ScreenData::APPLICATION());
    // A program launched straight into a module has no page to go back to, and the tab bar stays
    // closed.
    EXPECT_THAT(ScreenManager::getInstance().history(), IsEmpty());
    EXPECT_FALSE(LumetraTabBar::isOpen());
    EXPECT_THAT(colorAt({512, 350}), IsColor(0x00C000));
    saveShot("sample");

    EXPECT_EQ(stored("version.txt"), "1.5.892");
    const QStringList lines = stored("inf.txt").split('\n');
    // The text starts with a line break, hence the empty first line. The remaining lines are all
    // as long as the last one, so they form a block of even width.
    EXPECT_EQ(lines.front(), "");
    EXPECT_THAT(lines.mid(1), Each(Property(&QString::size, lines.back().size())));
    // The headings have to appear in this order, though not next to each other.
    EXPECT_THAT(stored("inf.txt").toStdString(),
                AllOf(ContainsRegex("LUMETRAS INSTALLATION.*STANDALONE.*Theme Settings.*UIScale.*Hardware Settings"),
                      Not(HasSubstr("Assets"))));
}

TEST_F(StartUp, ReopensWhereItWasClosedAndInTheLanguageChosen) {
    windowSize.reset();
    // On the first run, with nothing stored, the device's language decides. The user's own choice
    // below must outweigh it on the next run, where the device still says "de".
    runtime::device().language = "de";
    startWith<SampleModule>();
    EXPECT_EQ(User::getInstance().language()->abbreviation, "de");
    User::getInstance().setLanguageByAbbreviation("es");
    window().setBounds({30, 40, 900, 600});
    // The bounds are set before closing, so that the next run can find them in storage.
    window().requestClose();
    EXPECT_EQ(Application::exitCode(), 0);

    startAgain();
    EXPECT_EQ(window().bounds(), QRect(30, 40, 900, 600));
    EXPECT_EQ(User::getInstance().language()->abbreviation, "es");
}

TEST_F(StartUp, CopiesAgainTheAssetsThatDifferFromTheInstalledOnesAndThoseOfAnotherVersion) {
    // The first file is damaged in each round. The second is never touched and shows that whole
    // files are left alone.
    const QString help = storagePath("help/help_en.pdf"), otherHelp = storagePath("help/help_de.pdf");
    startWith<SampleModule>();
    const QByteArray whole = runtime::readFile(help);
    const auto modified = runtime::fileFacts(otherHelp).modified;
    // Emptied, cut, and the same size with other bytes.
    for (const QByteArray& damaged : {QByteArray(), whole.chopped(100), QByteArray(whole).replace("%PDF", "%PDQ")}) {
        // The third variant keeps the size and changes only "%PDF" to "%PDQ", so comparing sizes
        // would not be enough to find it.
        runtime::writeFile(help, damaged);
        startAgain();
        EXPECT_EQ(runtime::readFile(help), whole) << damaged.size();
    }
    // An unchanged modification time shows that the file was not even rewritten with the same
    // bytes.
    EXPECT_EQ(runtime::fileFacts(otherHelp).modified, modified) << "a whole file stays as it is";

    // A version other than the program's own has the assets copied again, and the file then names
    // the current version.
    runtime::writeFile(storagePath("version.txt"), "1.4.0");
    startAgain();
    EXPECT_EQ(runtime::readFile(help), whole);
    EXPECT_EQ(stored("version.txt"), "1.5.892");
}

TEST_F(StartUp, KeepsTheOldVersionWhenAnAssetCouldNotBeCopied) {
    // The older version makes the start copy its assets, which is the work that the full disk
    // interrupts.
    runtime::writeFile(storagePath("version.txt"), "1.4.0");
    launchSample();
    {
        // The limit ends with this block, so version.txt could be written afterwards. That it
        // still says 1.4.0 is therefore a result of the failed copy, and the next start will see
        // an old version again.
        const FullDisk disk(2000);
        advance(1s);
    }
    finishStartUp();
    EXPECT_EQ(stored("version.txt"), "1.4.0");
}

TEST_F(StartUp, FoldersInTheirFilesPlacesAreSetAsideAndSaidSo) {
    for (const char* file : {"version.txt", "settings/store.key", "help/help_en.pdf", "screen"})
        runtime::makeDirectory(storagePath(file) + "/inside");
    // The module starts in spite of the four folders standing where files belong.
    EXPECT_TRUE(startWith<SampleModule>().cubes);
    const QString notice = visibleTexts(stage()).join(' ');
    // These two are moved aside under the name with ".damaged", and the notice gives that path so
    // the user can find the content.
    for (const char* file : {"version.txt", "settings/store.key"}) {
        EXPECT_TRUE(runtime::isDirectory(storagePath(file) + ".damaged/inside")) << file;
        EXPECT_TRUE(notice.contains(storagePath(file) + ".damaged")) << file;
    }
    EXPECT_EQ(stored("version.txt"), "1.5.892");
    // The copy of another version's assets makes their folders anew.
    EXPECT_TRUE(runtime::readFile(storagePath("help/help_en.pdf")).startsWith("%PDF"));
    // With the old key file set aside, a new key of 32 hexadecimal digits takes its place.
    EXPECT_THAT(stored("settings/store.key").toStdString(), MatchesRegex("[0-9a-f]{32}"));
    press(Key::Enter);
    EXPECT_FALSE(Modal::current());

    // Closing writes the "screen" file, which cannot succeed while a folder of that name is in the
    // way.
    window().requestClose();
    EXPECT_TRUE(runtime::readFile(storagePath("screen")).startsWith("{"));
    startAgain();
    EXPECT_FALSE(Modal::current()) << "nothing is left to set aside";
}

TEST_F(StartUp, ADiskThatRunsFullIsToldOnceInTheUsersLanguage) {
    runtime::device().language = "de";
    launchSample();
    {
        // Room for the probe of the folder, but for no help file.
        const FullDisk disk(4500);
        // The whole start runs under the limit, so several writes may fail, yet one notice is
        // expected.
        finishStartUp();
    }
    const QString told = term("STORAGE_NOT_WRITABLE_$", runtime::storagePath());
    // Comparing with term() alone would pass in any language, so the beginning is checked to be
    // German.
    EXPECT_TRUE(told.startsWith("Lumetras kann")) << told.toStdString();
    EXPECT_THAT(visibleTexts(stage()), Contains(told));
    press(Key::Enter);
    EXPECT_FALSE(Modal::current());
    {
        const FullDisk disk(1);
        // Changing the setting causes another write, which fails with so little room. The second
        // given to it lets that write happen before the check.
        Config::setAutoLogin(true);
        advance(1s);
    }
    EXPECT_FALSE(Modal::current()) << "once a run";
}

TEST_F(StartUp, AWriteThatFailsAfterTheStartIsToldToo) {
    startWith<SampleModule>();
    // No notice has appeared so far, so the one below must come from the later write.
    EXPECT_FALSE(Modal::current());
    // This limit lasts until the test ends, unlike the blocks in the test before.
    const FullDisk disk(1);
    Config::setAutoLogin(true);
    advance(1s);
    EXPECT_THAT(visibleTexts(stage()), Contains(term("STORAGE_NOT_WRITABLE_$", runtime::storagePath())));
    EXPECT_TRUE(term("STORAGE_NOT_WRITABLE_$").startsWith("Lumetras cannot"));
}

TEST_F(StartUp, RunsAddedStepsInTheirPlacesAndSurvivesOneThatFails) {
    QStringList log;
    launchSample();
    // Added before the plain step but run after it: the kind of step sets the place, not the order
    // of adding.
    Lumetra::addInitializer(make<Scripted<PostAppInitializer>>("post", log, &Initializer::completeWithSuccess));
    // An error completes the step all the same, so it is logged and the start goes on to the
    // module.
    Lumetra::addInitializer(
        make<Scripted<AppInitializer>>("plain", log, [](Initializer& step) { step.completeWithError("no luck"); }));
    finishStartUp();
    EXPECT_THAT(log, ElementsAre("plain", "post with the GPU"));
    EXPECT_TRUE(stored("log/log.txt").contains("plain no luck"));
    EXPECT_TRUE(module<SampleModule>().cubes);
}

TEST_F(StartUp, ACancelledStepEndsTheProgramWithAFailure) {
    QStringList log;
    launchSample();
    // Cancelling, unlike completing with an error, ends the program with exit code 1.
    Lumetra::addInitializer(
        make<Scripted<AppInitializer>>("licence", log, [](Initializer& step) { step.cancelWithError("expired"); }));
    // Time is advanced by hand, as this start never arrives at a module.
    advance(10s);
    EXPECT_EQ(Application::exitCode(), 1);
    EXPECT_FALSE(GpuStageHandler::getInstance());
    EXPECT_TRUE(stored("log/log.txt").contains("licence expired"));
}

TEST_F(StartUp, WithoutOpenGLItSaysSoAndFails) {
    runtime::simulateMissingGraphics();
    launchSample();
    finishStartUp();
    EXPECT_THAT(takeUncaughtErrors(), SizeIs(1));
    // The message is looked for on the native stage, which can show text without OpenGL.
    EXPECT_TRUE(visibleTexts(nativeStage()).join(' ').contains("does not offer OpenGL 3.3"));
    // The program stays open so the message can be read. The failure becomes the exit code when
    // the window is closed.
    EXPECT_EQ(Application::exitCode(), std::nullopt);
    saveShot("no-opengl");
    window().requestClose();
    EXPECT_EQ(Application::exitCode(), 1);
}

TEST_F(StartUp, StartsWithoutItsInstallationFolder) {
    // Points to a folder that does not exist. The module must come up nevertheless.
    runtime::folders().installation = storagePath("nowhere");
    EXPECT_TRUE(startWith<SampleModule>().cubes);
}

TEST_F(StartUp, ClosingWithUnsavedWorkAsksFirst) {
    startWith<SampleModule>().countUp();
    int saves = 0;
    // The hook just counts and never reports a finished save, so "Yes" alone must not close the
    // program.
    shellHooks().saveProject = {Owner::none(), [&] { ++saves; }};
    const auto closeAnd = [this](const QString& answer) {
        window().requestClose();
        // An empty answer stands for the Escape key.
        answer.isEmpty() ? press(Key::Escape) : click(findButton(stage(), answer));
        advance(100ms);
        EXPECT_FALSE(Modal::current());
    };
    for (const char* answer : {"", "Cancel", "Yes"})
        closeAnd(answer);
    // Of the three answers, just "Yes" asks for a save, and none of them ends the program.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Application::exitCode(), std::nullopt);
    closeAnd("No");
    EXPECT_EQ(Application::exitCode(), 0);
}

class SplashScreen : public Harness {
public:
    /// The section's images may name "wide.png", which is 1000 × 500, and "es_small.png" or "en_small.png", 100 × 50.
    Ref<Splash> showSplash(const QByteArray& section) {
        runtime::writeFile(storagePath("splash/inf.json"), "{\"desktop\":" + section + "}");
        // No picture is written for any language but English, and "missing.png" is never written.
        for (const auto& [name, width] : {std::pair{"wide", 1000}, {"en_small", 100}}) {
            QImage picture(width, width / 2, QImage::Format_RGB32);
            picture.fill(Qt::red);
            picture.save(storagePath(QString("splash/%1.png").arg(name)));
        }
        const auto splash = nativeStage().addChild(make<Splash>(storagePath("splash")));
        // Gives the splash time to load its pictures before a test reads their places.
        advance(200ms);
        return splash;
    }
};

TEST_F(SplashScreen, PlacesItsImagesInAWindowOfItsOwn) {
    // There is no French picture, so the localized "small.png" has to fall back to "en_small.png".
    runtime::device().language = "fr";
    const auto splash = showSplash(R"({"width": 580, "height": 370, "images": [
        {"file": "wide.png", "objectFit": "cover"},
        {"file": "wide.png", "objectFit": "fit", "xOffset": 7},
        {"file": "wide.png"},
        {"file": "small.png", "localized": true, "top": 0, "left": 10, "right": 20},
        {"file": "small.png", "localized": true, "top": 5, "bottom": 30},
        {"file": "missing.png"}]})");
    std::vector<QRectF> places;
    for (const auto& image : splash->images())
        places.push_back(image->bounds());
    // "cover" scales 1000 × 500 by 0.74 to 740 × 370 and centres it at x = -80, which is also the
    // default. "fit" scales by 0.58 to 580 × 290, giving y = 40, and the offset moves x to 7. For
    // the small picture right wins over left, 580 - 100 - 20 = 460, and bottom over top, 370 - 50
    // - 30 = 290. A top of 0 leaves it centred at 160. A missing picture has an empty place.
    EXPECT_THAT(places, ElementsAre(QRectF(-80, 0, 740, 370), QRectF(7, 40, 580, 290), QRectF(-80, 0, 740, 370),
                                    QRectF(460, 160, 100, 50), QRectF(240, 290, 100, 50), QRectF()));

    // The reference is taken before the splash is disposed, so its window can still be asked
    // afterwards.
    const auto own = ref(&splash->images().front()->stage()->window());
    EXPECT_TRUE(own->visible());
    EXPECT_FALSE(window().visible());
    splash->dispose();
    EXPECT_TRUE(own->isDisposed());
}

TEST_F(SplashScreen, TheBarArrivesBeforeItTakesUpTheLatestProgress) {
    Progressbar& bar = showSplash(R"({"isInlineSplash": true, "images": []})")->progressbar();
    bar.setProgress(0.5);
    advanceFrames(2);
    // The bar runs from 1 towards half of 1278, which is 639, so the way is 638 long. After two
    // frames it has covered 0.3 of it.
    EXPECT_NEAR(bar.barWidth(), 1 + 638 * 0.3, 1e-6);
    bar.setProgress(1);
    advanceFrames(17);
    // The new target of 1 arrives while the bar is still moving. It must first finish its way to
    // 639, so it may not be wider yet.
    EXPECT_LE(bar.barWidth(), 639);
    advance(2s);
    resize(1400, 800);
    // The bar follows the bottom edge to 800 - 5 = 795 but keeps the width it had on the 1280 wide
    // stage.
    EXPECT_EQ(bar.bounds(), QRectF(1, 795, 1278, 4));
}

TEST(ColorUtil, RoundsHalvesUpAndClampsThePercentage) {
    // 255 × 0.9 = 229.5 rounds up to 230, or 0xE6. Likewise 127.5 becomes 128, or 0x80, in the
    // next line.
    EXPECT_EQ(ColorUtil::darkenColor(0xFFFFFF, 10), 0xE6E6E6u);
    EXPECT_EQ(ColorUtil::brightenColor(0x000000, 50), 0x808080u);
    // 150 is treated as 100 and gives black, while NaN leaves the colour as it is.
    EXPECT_EQ(ColorUtil::darkenColor(0x123456, 150), 0u);
    EXPECT_EQ(ColorUtil::brightenColor(0x123456, NaN), 0x123456u);
}

} // namespace
} // namespace lm::test
