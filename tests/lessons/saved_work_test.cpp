#include "animator/recorder/scene_animation_recorder.h"
#include "animator/records/slide_data.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/globals/path.h"
#include "lessons/view/main_ui.h"
#include "lessons/view/player_switch.h"
#include "model/config/config.h"
#include "model/monitoring/network_monitor.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"
#include "platform/engine/primitives.h"
#include "platform/runtime/background_work.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/settings.h"
#include "player/bar/player_ui.h"
#include "player/bar/slides_slot.h"
#include "player/buttons/player_button.h"
#include "player/panels/recorder/recorder_button.h"
#include "player/recorder/lpl_recorder_controller.h"
#include "player/recorder/recorder_ui.h"
#include "praxel_program.h"
#include "projects/flows/save_flow.h"
#include "projects/format/file_refusal.h"
#include "projects/project_handler.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "support/fake_machine.h"
#include "support/files.h"
#include "support/find.h"
#include "support/local_service.h"
#include "webapi/current/account_commands.h"
#include "webapi/current/download_commands.h"
#include "webapi/current/file_commands.h"
#include "webapi/legacy/file_commands.h"
#include "webapi/legacy/session_commands.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <iostream>

namespace lm::lessons {
namespace {

using animator::SlideData;
using testing::IsEmpty;

/// The atom in the whole program, where a teacher adds slides by the panel's add button, saves the lesson to the
/// desktop through the save flow and opens it again through the open flow.
struct SavedWork : PraxelProgram<> {
    using PraxelProgram::PraxelProgram;

    PraxelModule& praxel() { return module<PraxelModule>(); }
    IPlayerRecorderController& player() { return *praxel().mainUI()->player(); }
    player::PlayerUI* bar() {
        const auto bars = test::findAll<player::PlayerUI>(stage());
        return bars.empty() ? nullptr : bars.front().get();
    }

    /// Opens the slides panel, whose first slide comes with it, and adds slides by its add button until it holds
    /// `count`, each a capture of the view.
    void addSlides(int count) {
        NotificationCenter::dispatchEvent({}, NotificationCenter::OPEN_SLIDES_PANEL, -1);
        ASSERT_TRUE(advanceUntil([&] { return bar() && bar()->slidesPanel() && slideCount() == 1; }, 10s));
        while (slideCount() < count) {
            const int before = slideCount();
            click(*bar()->btnAddSlide());
            ASSERT_TRUE(advanceUntil([&] { return slideCount() == before + 1; }, 5s)) << "slide " << before + 1;
        }
        advance(500ms);
    }
    int slideCount() {
        const auto panel = bar() ? bar()->slidesPanel() : nullptr;
        return panel && panel->slides() ? int(panel->slides()->size()) : 0;
    }

    /// Saves to a new file on the desktop, as the file menu's save as does, and tells how it ended. The file's path is
    /// then the project's.
    QString saveAs(const QString& name) {
        test::fakeDesktop().choices = {runtime::desktopPath(name)};
        QString outcome;
        ProjectHandler::saveLocalAs(praxel().projectFile(), {Owner::none(), [&] { outcome = "saved"; }},
                                    {Owner::none(), [&] { outcome = "failed"; }},
                                    {Owner::none(), [&] { outcome = "cancelled"; }});
        EXPECT_TRUE(advanceUntil([&] { return !outcome.isEmpty(); }, 120s));
        return outcome;
    }

    QString savedPath() { return praxel().projectFile()->localFilePath(); }

    /// Opens a file through the open flow, and answers the alerts that it raised.
    QStringList open(const QString& path) {
        bool ended = false;
        ProjectHandler::openFile(path, {Owner::none(), [&] { ended = true; }}, {Owner::none(), [&] { ended = true; }});
        EXPECT_TRUE(advanceUntil([&] { return ended && !BusyIndicator::isOpen(); }, 120s));
        advance(2s);
        QStringList alerts;
        while (Modal::current() && test::findButton(stage(), "OK") && alerts.size() < 3) {
            alerts << test::visibleTexts(*Modal::current()).value(0);
            click(*test::findButton(stage(), "OK"));
            advance(1s);
        }
        // A refused file leaves the model chooser up, as after a model that did not load.
        LPLModelChooser::close();
        advance(1s);
        return alerts;
    }

    /// Each slide's picture, as the player holds them.
    std::vector<QImage> pictures() {
        std::vector<QImage> result;
        for (const auto& slide : player().slides())
            result.push_back(slide->bitmapData().convertToFormat(QImage::Format_RGB32));
        return result;
    }
};

struct Size {
    int slides;
    /// How many of them are captures by the add button; the others take those pictures over, as slides of one view.
    int captured;
};

void PrintTo(const Size& size, std::ostream* out) {
    *out << size.slides << " slides, " << size.captured << " captured";
}

/// A lesson at the sizes where saved files began to be refused, and the largest that a lesson file holds: its state is
/// one AMF3 byte array, of at most 256 MiB, which some 1,620 slides with their pictures fill.
class SavedLesson : public SavedWork, public testing::WithParamInterface<Size> {};

TEST_P(SavedLesson, OpensAgainWholeWithEverySlideAndPicture) {
    const auto [count, captured] = GetParam();
    QElapsedTimer clock;
    clock.start();
    addSlides(captured);
    if (count > captured) {
        auto slides = player().slides();
        for (int index = captured; index < count; ++index)
            slides.push_back(slides[std::size_t(index % captured)]->clone());
        player().setSlides(slides);
    }
    const auto made = pictures();
    ASSERT_EQ(int(made.size()), count);
    ASSERT_FALSE(made.back().isNull());
    ASSERT_EQ(saveAs(QString("lesson-%1").arg(count)), "saved");
    EXPECT_FALSE(Modal::current());
    const QString path = savedPath();
    const qint64 saved = clock.restart();

    // A new project first, so that all that shows afterwards comes from the file.
    ProjectHandler::newProject();
    player().reset();
    player().setDirty(false);
    advance(1s);
    ASSERT_TRUE(player().slides().empty());
    EXPECT_EQ(open(path), QStringList());
    const auto opened = pictures();
    ASSERT_EQ(opened.size(), made.size());
    for (std::size_t index = 0; index < made.size(); ++index)
        ASSERT_TRUE(opened[index] == made[index]) << "slide " << index + 1;
    std::cout << "[ measure ] " << count << " slides: added and saved in " << saved << " ms, opened in "
              << clock.elapsed() << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Slides, SavedLesson, testing::Values(Size{403, 403}, Size{404, 404}, Size{1600, 40}),
                         [](const auto& info) { return std::to_string(info.param.slides); });

/// More slides than a lesson file holds: the user hears so before anything is written, and the lesson stays unsaved.
TEST_F(SavedWork, ALessonOfMoreSlidesThanItsFileHoldsIsRefusedBeforeAnythingIsWritten) {
    addSlides(10);
    auto slides = player().slides();
    for (int index = 10; index < 2000; ++index)
        slides.push_back(slides[std::size_t(index % 10)]->clone());
    player().setSlides(slides);
    player().setDirty(true);
    EXPECT_EQ(saveAs("lesson-2000"), "failed");
    ASSERT_TRUE(Modal::current());
    EXPECT_EQ(test::visibleTexts(*Modal::current()).value(0), tooLargeToSave(*praxel().projectFile()));
    EXPECT_FALSE(QFileInfo::exists(runtime::desktopPath("lesson-2000")));
    EXPECT_FALSE(QFileInfo::exists(runtime::desktopPath("lesson-2000.smp")));
    EXPECT_TRUE(praxel().needsSaveBeforeExit());
}

TEST_F(SavedWork, ALessonThatWouldNotOpenAgainIsNotWrittenAndTheEarlierFileStays) {
    addSlides(2);
    ASSERT_EQ(saveAs("lesson"), "saved");
    const QString path = savedPath();
    const QByteArray earlier = runtime::readFile(path);
    // A picture larger than any capture, as a slide of another program might bring.
    auto slides = player().slides();
    QImage large(2000, 1000, QImage::Format_RGB32);
    large.fill(Qt::darkCyan);
    slides.back()->setBitmapData(large);
    player().setSlides(slides);
    player().setDirty(true);

    QString outcome;
    ProjectHandler::saveLocal(praxel().projectFile(), {Owner::none(), [&] { outcome = "saved"; }},
                              {Owner::none(), [&] { outcome = "failed"; }});
    ASSERT_TRUE(advanceUntil([&] { return !outcome.isEmpty(); }, 60s));
    EXPECT_EQ(outcome, "failed");
    ASSERT_TRUE(Modal::current());
    EXPECT_EQ(test::visibleTexts(*Modal::current()).value(0), tooLargeToSave(*praxel().projectFile()));
    EXPECT_EQ(runtime::readFile(path), earlier) << "the earlier file, byte for byte";
    EXPECT_TRUE(praxel().needsSaveBeforeExit());
}

/// A teacher saves while the byte work of the save is still to do (tests decide when it ends): the overlay is up from
/// the first moment, the window goes on drawing under it, and it takes the presses, so that nothing the save has
/// taken changes meanwhile; once the work is done, the save goes on to its file.
struct SavingWork : SavedWork {
    void SetUp() override { runtime::BackgroundWork::setModeForTests(runtime::BackgroundWork::Mode::Held); }

    /// That the window draws the overlay's dots going round, with the saving title, while the work waits.
    void expectTheWindowGoesOn() {
        ASSERT_TRUE(BusyIndicator::isOpen());
        EXPECT_EQ(runtime::BackgroundWork::heldCount(), 1);
        EXPECT_TRUE(test::visibleTexts(stage()).contains(term("SAVING_PROJECT")));
        advanceFrames(2);
        const QImage earlier = capture();
        advanceFrames(10);
        EXPECT_TRUE(capture() != earlier) << "the frames go on";
    }
};

TEST_F(SavingWork, TheRecordersOwnSaveShowsTheOverlayAtThePressAndPacksTheTakeAwayFromTheWindow) {
    praxel().startRecordModus();
    advance(600ms);
    const auto recorder = test::findAll<animator::SceneAnimationRecorder>(stage()).front();
    auto* bar = dynamic_cast<player::LPLRecorderController*>(recorder->uiController().get());
    ASSERT_TRUE(bar);
    bar->callbackStartRecord();
    for (int tick = 0; tick < 10; ++tick)
        praxel().pre_tick();
    bar->callbackStopRecord();
    advance(1s);
    const int frames = bar->totalFrames();

    click(*bar->ui()->btnSave());
    EXPECT_TRUE(BusyIndicator::isOpen()) << "from the press";
    expectTheWindowGoesOn();
    const unsigned status = recorder->status();
    click(centreOf(*bar->ui()->btnPlay()));
    advanceFrames(5);
    EXPECT_EQ(recorder->status(), status) << "the overlay takes the press";
    EXPECT_FALSE(test::findButton(stage(), Word::SAVE_LOCAL())) << "asked where only once the take is packed";

    runtime::BackgroundWork::runHeld();
    advance(600ms);
    test::fakeDesktop().choices = {runtime::desktopPath("take.lpl")};
    click(test::findButton(stage(), Word::SAVE_LOCAL()));
    ASSERT_TRUE(advanceUntil([] { return runtime::BackgroundWork::heldCount() == 1; }, 10s)) << "the file's own";
    EXPECT_TRUE(BusyIndicator::isOpen());
    EXPECT_FALSE(runtime::exists(runtime::desktopPath("take.lpl")));
    runtime::BackgroundWork::runHeld();
    ASSERT_TRUE(advanceUntil([] { return runtime::exists(runtime::desktopPath("take.lpl")); }, 10s));
    advance(1s);
    EXPECT_FALSE(Modal::current());
    EXPECT_FALSE(BusyIndicator::isOpen());
    recorder->onCloseRequest();
    advance(2s);
    EXPECT_TRUE(test::findAll<animator::SceneAnimationRecorder>(stage()).empty()) << "saved, it closes unasked";

    EXPECT_EQ(open(runtime::desktopPath("take.lpl")), QStringList());
    ASSERT_TRUE(praxel().isShowingRecording());
    EXPECT_EQ(player().totalFrames(), frames + 1);
}

TEST_F(SavingWork, ALessonsFileIsCompressedAwayFromTheWindowAndItsSlidesStayAsTheyWereTaken) {
    addSlides(3);
    test::fakeDesktop().choices = {runtime::desktopPath("lesson")};
    QString outcome;
    ProjectHandler::saveLocalAs(praxel().projectFile(), {Owner::none(), [&] { outcome = "saved"; }},
                                {Owner::none(), [&] { outcome = "failed"; }},
                                {Owner::none(), [&] { outcome = "cancelled"; }});
    ASSERT_TRUE(advanceUntil([] { return runtime::BackgroundWork::heldCount() == 1; }, 10s));
    expectTheWindowGoesOn();
    click(centreOf(*bar()->btnAddSlide()));
    advanceFrames(5);
    EXPECT_EQ(slideCount(), 3) << "the overlay takes the press";
    EXPECT_THAT(test::namesIn(runtime::desktopPath()), IsEmpty());

    runtime::BackgroundWork::runHeld();
    ASSERT_TRUE(advanceUntil([&] { return !outcome.isEmpty(); }, 10s));
    EXPECT_EQ(outcome, "saved");
    advance(1s);
    EXPECT_FALSE(BusyIndicator::isOpen());
    player().reset();
    player().setDirty(false);
    EXPECT_EQ(open(savedPath()), QStringList());
    EXPECT_EQ(player().slides().size(), 3u);
}

/// A short take of the atom, saved by the recorder's own save and opened again from its file.
struct SavedRecording : SavedWork {
    void SetUp() override {
        auto& praxel = module<PraxelModule>();
        praxel.startRecordModus();
        advance(600ms);
        const auto recorder = test::findAll<animator::SceneAnimationRecorder>(stage()).front();
        const auto bar = recorder->uiController();
        bar->callbackStartRecord();
        for (int tick = 0; tick < 10; ++tick)
            praxel.pre_tick();
        bar->callbackStopRecord();
        bar->callbackSaveFile();
        advance(600ms);
        test::fakeDesktop().choices = {runtime::desktopPath("orbit.lpl")};
        click(test::findButton(stage(), Word::SAVE_LOCAL()));
        advance(600ms);
        recorder->onCloseRequest();
        advance(2s);
        ASSERT_EQ(open(runtime::desktopPath("orbit.lpl")), QStringList());
        ASSERT_TRUE(praxel.isShowingRecording());
    }
};

TEST_F(SavedRecording, WithAThousandSlidesOfOneViewItOpensAgainWhole) {
    const int frames = player().totalFrames();
    addSlides(40);
    auto slides = player().slides();
    for (int index = 40; index < 1000; ++index)
        slides.push_back(slides[std::size_t(index % 40)]->clone());
    player().setSlides(slides);
    const auto made = pictures();
    ASSERT_EQ(made.size(), 1000u);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(saveAs("atom-1000"), "saved");
    EXPECT_FALSE(Modal::current());
    const QString path = savedPath();
    const qint64 saved = clock.restart();

    player().reset();
    player().setDirty(false);
    ASSERT_TRUE(player().slides().empty());
    EXPECT_EQ(open(path), QStringList());
    EXPECT_TRUE(praxel().isShowingRecording());
    EXPECT_EQ(player().totalFrames(), frames);
    const auto opened = pictures();
    ASSERT_EQ(opened.size(), made.size());
    for (std::size_t index = 0; index < made.size(); ++index)
        ASSERT_TRUE(opened[index] == made[index]) << "slide " << index + 1;
    std::cout << "[ measure ] a recording of 1000 slides: saved in " << saved << " ms, opened in " << clock.elapsed()
              << " ms\n";
}

/// Given a slide whose picture is larger than any capture, no reader takes the recording back: either the save says
/// so before it writes, or the file it wrote is refused, by its name, and leaves nothing of itself behind.
TEST_F(SavedRecording, ThatNoReaderTakesBackIsToldByItsNameAndLeavesNothingBehind) {
    const auto slide = make<SlideData>();
    slide->setName("Everything at once");
    QImage huge(8000, 1100, QImage::Format_RGB32);
    huge.fill(Qt::white);
    slide->setBitmapData(huge);
    player().setSlides(IPlayerRecorderController::Slides{slide});
    player().setSubtitles({make<animator::Subtitle>("Round it goes", 1, 8)});
    const QByteArray earlier = runtime::readFile(runtime::desktopPath("orbit.lpl"));

    const QString outcome = saveAs("huge");
    if (outcome == "failed") {
        // The writer knows the reader's bounds: nothing is written, and the user hears why.
        ASSERT_TRUE(Modal::current());
        EXPECT_EQ(test::visibleTexts(*Modal::current()).value(0), tooLargeToSave(*praxel().projectFile()));
        EXPECT_FALSE(runtime::exists(runtime::desktopPath("huge.lpl")) ||
                     runtime::exists(runtime::desktopPath("huge.smp")));
        EXPECT_EQ(runtime::readFile(runtime::desktopPath("orbit.lpl")), earlier);
        return;
    }
    ASSERT_EQ(outcome, "saved");
    const QString path = savedPath();
    EXPECT_EQ(open(path), QStringList{FileRefusal::tooLarge(path)});
    EXPECT_TRUE(player().slides().empty()) << "no slide of the refused file stays";
    EXPECT_TRUE(player().subtitles().empty());
    EXPECT_FALSE(praxel().isShowingRecording());
    const auto current = praxel().currentLPL();
    EXPECT_TRUE(!current || current->id() != praxel().projectFile()->name());
    EXPECT_FALSE(praxel().needsSaveBeforeExit());
}

} // namespace
} // namespace lm::lessons

namespace lm::lessons {
namespace {

/// A full take as the recorder captures one, over the atom with 500 more objects that move every frame, and 1,000
/// slides in the recorder's bar: the recorder's own capture is called for each frame of its longest take, rather than
/// the render loop, which would take minutes under the sanitizers. Saved by the recorder's save, opened again through
/// the open flow.
TEST_F(SavedWork, AFullTakeOfFiveHundredMovingObjectsWithAThousandSlidesOpensAgainWhole) {
    constexpr int Objects = 500;
    addSlides(20);
    auto slides = player().slides();
    for (int index = 20; index < 1000; ++index)
        slides.push_back(slides[std::size_t(index % 20)]->clone());

    const auto container = praxel().appController()->lplController()->currentAni()->sceneContainer();
    std::vector<Ref<engine::Mesh>> meshes;
    for (int index = 0; index < Objects; ++index) {
        auto mesh = make<engine::Mesh>(make<engine::CubeGeometry>(), make<engine::ColorMaterial>(0x3366CC));
        mesh->setName("Mover");
        container->addChild(mesh);
        meshes.push_back(mesh);
    }
    const auto place = [](engine::Node& mesh, int index, int frame) {
        mesh.setX(std::sin(index + frame * 0.01) * 50);
        mesh.setY(std::cos(index * 0.5 + frame * 0.02) * 50);
    };
    praxel().startRecordModus();
    advance(600ms);
    const auto recorder = test::findAll<animator::SceneAnimationRecorder>(stage()).front();
    auto* bar = dynamic_cast<player::LPLRecorderController*>(recorder->uiController().get());
    ASSERT_TRUE(bar);
    bar->setSlides(std::make_shared<player::SlideList>(slides));
    const int frames = int(recorder->maxRecordingFrames());
    const auto& codec = recorder->animation()->codec();
    for (int frame = 1; frame < frames; ++frame) {
        for (int index = 0; index < Objects; ++index)
            place(*meshes[std::size_t(index)], index, frame);
        codec->saveFrameState(frame, nullptr);
    }
    QElapsedTimer clock;
    clock.start();
    bar->callbackSaveFile();
    advance(600ms);
    test::fakeDesktop().choices = {runtime::desktopPath("take.lpl")};
    click(*test::findButton(stage(), Word::SAVE_LOCAL()));
    ASSERT_TRUE(advanceUntil([&] { return runtime::exists(runtime::desktopPath("take.lpl")); }, 120s));
    advance(1s);
    EXPECT_FALSE(Modal::current());
    const qint64 saved = clock.restart();
    recorder->onCloseRequest();
    advance(2s);

    player().reset();
    player().setDirty(false);
    EXPECT_EQ(open(runtime::desktopPath("take.lpl")), QStringList());
    ASSERT_TRUE(praxel().isShowingRecording());
    EXPECT_EQ(player().totalFrames(), frames);
    const auto opened = pictures();
    ASSERT_EQ(opened.size(), slides.size());
    for (std::size_t index = 0; index < slides.size(); ++index)
        ASSERT_TRUE(opened[index] == slides[index]->bitmapData().convertToFormat(QImage::Format_RGB32))
            << "slide " << index + 1;
    // Every object at a few frames, as far as the stored transform keeps it.
    std::vector<Ref<engine::Node>> shown;
    const std::function<void(const Ref<engine::Node>&)> collect = [&](const Ref<engine::Node>& node) {
        if (node->name().startsWith("Mover"))
            shown.push_back(node);
        for (const auto& child : node->children())
            collect(child);
    };
    collect(praxel().appController()->lplController()->currentAni()->sceneContainer());
    ASSERT_EQ(int(shown.size()), Objects);
    const auto probe = make<engine::Mesh>();
    for (const int frame : {1, frames / 2, frames - 1}) {
        player().updatePlayhead(frame, false);
        advance(100ms);
        for (int index = 0; index < Objects; ++index) {
            place(*probe, index, frame);
            ASSERT_NEAR(shown[std::size_t(index)]->x(), probe->x(), 0.05) << "object " << index << ", frame " << frame;
            ASSERT_NEAR(shown[std::size_t(index)]->y(), probe->y(), 0.05) << "object " << index << ", frame " << frame;
        }
    }
    std::cout << "[ measure ] a take of 500 objects with 1000 slides: saved in " << saved << " ms, opened in "
              << clock.elapsed() << " ms\n";
}

} // namespace
} // namespace lm::lessons

namespace lm::lessons {
namespace {

enum class Api { Current, Legacy };

/// Up before the program, which takes the service's address as it starts.
struct RunningService {
    test::LocalService service;
};

/// The lesson saved to the real service through either of its interfaces, as the file menu's save to the cloud does.
struct SavedToTheCloud : RunningService, SavedWork, testing::WithParamInterface<Api> {
    SavedToTheCloud()
        : SavedWork([this] {
              runtime::settings().serviceUrl = service.url();
              Path::setDomainServices(service.url());
          }) {}

    void SetUp() override {
        ASSERT_TRUE(waitUntil(NetworkMonitor::available));
        NetworkMonitor::stop();
        Config::setApiVersion(isLegacy() ? "0" : "1.0");
        bool in = false;
        const Callback<> loggedIn{Owner::none(), [&] { in = true; }};
        if (isLegacy())
            make<WSCMDLogin>(test::LocalService::User, test::LocalService::Password, loggedIn, ErrorHandler{})
                ->execute();
        else
            make<CMDUserLogin>(test::LocalService::User, test::LocalService::Password, loggedIn, ErrorHandler{})
                ->execute();
        ASSERT_TRUE(waitUntil([&] { return in; }));
    }
    static bool isLegacy() { return GetParam() == Api::Legacy; }

    /// Saves over the cloud's file, or as a new one under that name, and tells how it ended.
    QString saveToCloud(bool asNewFile, const QString& name = {}) {
        QString outcome;
        const auto note = [&](const char* what) {
            return Callback<>{Owner::none(), [&outcome, what] { outcome += what; }};
        };
        (asNewFile ? ProjectHandler::saveAs : ProjectHandler::save)(praxel().projectFile(), note("saved"),
                                                                    note("failed"), note("cancelled"));
        if (asNewFile || praxel().projectFile()->id <= 0) {
            advance(500ms);
            type(name);
            press(Key::Enter);
        }
        EXPECT_TRUE(waitUntil([&] { return !outcome.isEmpty(); }));
        // Once: a second report would come in the same turn or soon after.
        advance(1s);
        return outcome;
    }

    /// The lessons that the service holds, each with the bytes of its file.
    std::vector<std::pair<Ref<ProjectFile>, QByteArray>> stored() {
        ProjectFiles files;
        bool listed = false;
        const Callback<ProjectFiles> into{Owner::none(), [&](const ProjectFiles& got) { files = got, listed = true; }};
        const int type = int(praxel().appInfo()->fileTypeId);
        if (isLegacy())
            make<WSCMDGetFiles>(type, "ASC", into, ErrorHandler{})->execute();
        else
            make<CMDGetFiles>("", type, "ASC", false, Pagination(), 0, into, ErrorHandler{})->execute();
        EXPECT_TRUE(waitUntil([&] { return listed; }));
        std::vector<std::pair<Ref<ProjectFile>, QByteArray>> result;
        for (const auto& file : files) {
            std::optional<QByteArray> bytes;
            make<CMDGetBinary>(file->fileURL,
                               Callback<QByteArray>{Owner::none(), [&](const QByteArray& got) { bytes = got; }},
                               ErrorHandler{})
                ->execute();
            EXPECT_TRUE(waitUntil([&] { return bytes.has_value(); }));
            result.emplace_back(file, bytes.value_or(QByteArray()));
        }
        return result;
    }

    QStringList takeAlerts() {
        QStringList alerts;
        while (Modal::current() && test::findButton(stage(), "OK") && alerts.size() < 3) {
            alerts << test::visibleTexts(*Modal::current()).value(0);
            click(*test::findButton(stage(), "OK"));
            advance(1s);
        }
        return alerts;
    }
};

INSTANTIATE_TEST_SUITE_P(, SavedToTheCloud, testing::Values(Api::Current, Api::Legacy),
                         [](const auto& run) { return run.param == Api::Legacy ? "Legacy" : "Current"; });

/// More slides than a lesson file holds: the user hears so before anything is uploaded, and the lesson, its cloud file
/// and the project's id and name stay as they were, whether it was saved over that file or as a new one.
TEST_P(SavedToTheCloud, ALessonTooLargeToOpenAgainIsRefusedBeforeAnythingIsUploaded) {
    addSlides(10);
    ASSERT_EQ(saveToCloud(true, "Atoms"), "saved");
    const auto earlier = stored();
    ASSERT_EQ(earlier.size(), 1u);
    ASSERT_FALSE(earlier[0].second.isEmpty());
    const auto& project = *praxel().projectFile();
    const int id = project.id;
    ASSERT_GT(id, 0);

    auto slides = player().slides();
    for (int index = 10; index < 2000; ++index)
        slides.push_back(slides[std::size_t(index % 10)]->clone());
    player().setSlides(slides);
    player().setDirty(true);
    for (const bool asNewFile : {false, true}) {
        SCOPED_TRACE(asNewFile ? "as a new file" : "over its file");
        const auto named = make<ProjectFile>();
        named->setName(asNewFile ? "Atoms 2" : "Atoms");
        EXPECT_EQ(saveToCloud(asNewFile, "Atoms 2"), "failed");
        EXPECT_FALSE(BusyIndicator::isOpen());
        EXPECT_EQ(takeAlerts(), QStringList{tooLargeToSave(*named)});
        EXPECT_EQ(project.id, id);
        EXPECT_EQ(project.name(), "Atoms");
        EXPECT_FALSE(project.serialized);
        EXPECT_TRUE(praxel().needsSaveBeforeExit());
        const auto now = stored();
        ASSERT_EQ(now.size(), 1u) << "nothing new in the cloud";
        EXPECT_EQ(now[0].first->id, id);
        EXPECT_TRUE(now[0].second == earlier[0].second) << "the cloud's file, byte for byte";
    }
}

} // namespace
} // namespace lm::lessons
