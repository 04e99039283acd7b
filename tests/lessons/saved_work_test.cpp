#include "animator/codec/animation_data.h"
#include "animator/codec/animation_encoder.h"
#include "animator/controller/scene_animation.h"
#include "animator/data/lpl_data.h"
#include "animator/labels/label_controller.h"
#include "animator/labels/label_editor_ui.h"
#include "animator/project/lpl_project.h"
#include "animator/recorder/scene_animation_recorder.h"
#include "animator/records/label_data.h"
#include "animator/records/lesson_bounds.h"
#include "animator/records/object_vectors.h"
#include "animator/records/slide_data.h"
#include "animator/structure/element_model.h"
#include "controls/text/lm_text_area.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/globals/path.h"
#include "lessons/view/main_ui.h"
#include "lessons/view/player_switch.h"
#include "model/config/config.h"
#include "model/monitoring/network_monitor.h"
#include "platform/codec/amf3.h"
#include "platform/codec/compression.h"
#include "platform/codec/json.h"
#include "platform/core/property_table.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"
#include "platform/engine/primitives.h"
#include "platform/engine/text_sprite.h"
#include "platform/engine/view.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/runtime/background_work.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/settings.h"
#include "player/bar/lpl_player_controller.h"
#include "player/bar/player_ui.h"
#include "player/bar/slides_slot.h"
#include "player/buttons/player_button.h"
#include "player/panels/recorder/recorder_button.h"
#include "player/recorder/lpl_recorder_controller.h"
#include "player/recorder/recorder_ui.h"
#include "player/subtitles/subtitle_editor.h"
#include "player/switch/player_recorder_controller.h"
#include "praxel_program.h"
#include "projects/flows/open_commands.h"
#include "projects/flows/save_flow.h"
#include "projects/format/file_refusal.h"
#include "projects/format/project_serializer.h"
#include "projects/project_handler.h"
#include "services/kiln_zephyr_wrappers/main_window.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/navigation/screen_manager.h"
#include "slides/list/slide_item_renderer.h"
#include "slides/panel/slides_list_panel.h"
#include "support/fake_machine.h"
#include "support/files.h"
#include "support/find.h"
#include "support/local_service.h"
#include "viewmanager/cameracontroller/lm_camera_controller.h"
#include "viewmanager/view_3d_layer.h"
#include "viewmanager/view_3d_manager.h"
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
using testing::UnorderedElementsAre;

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

const auto bySlides = [](const auto& info) { return std::to_string(info.param.slides); };
INSTANTIATE_TEST_SUITE_P(Slides, SavedLesson, testing::Values(Size{8, 8}, Size{30, 6}), bySlides);
/// At the sizes where saved files once began to be refused, and the largest: minutes under the sanitizers.
INSTANTIATE_TEST_SUITE_P(FullSizeSlides, SavedLesson, testing::Values(Size{403, 403}, Size{404, 404}, Size{1600, 40}),
                         bySlides);

/// More slides than a lesson file holds, whether by their count or by what their pictures take: the user hears so
/// before anything is written, and the lesson stays unsaved.
struct RefusedLesson : SavedWork {
    void expectRefused(int count) {
        addSlides(10);
        auto slides = player().slides();
        for (int index = 10; index < count; ++index)
            slides.push_back(slides[std::size_t(index % 10)]->clone());
        player().setSlides(slides);
        player().setDirty(true);
        const QString name = QString("lesson-%1").arg(count);
        EXPECT_EQ(saveAs(name), "failed");
        ASSERT_TRUE(Modal::current());
        EXPECT_EQ(test::visibleTexts(*Modal::current()).value(0), tooLargeToSave(*praxel().projectFile()));
        EXPECT_FALSE(QFileInfo::exists(runtime::desktopPath(name)));
        EXPECT_FALSE(QFileInfo::exists(runtime::desktopPath(name + ".smp")));
        EXPECT_TRUE(praxel().needsSaveBeforeExit());
    }
};

TEST_F(RefusedLesson, OneSlideMoreThanALessonHoldsIsRefusedBeforeAnythingIsWritten) {
    expectRefused(animator::LessonBounds::MaxSlides + 1);
}

/// Its state past the 256 MiB that it holds: minutes under the sanitizers.
using FullSizeRefusedLesson = RefusedLesson;

TEST_F(FullSizeRefusedLesson, ALessonOfMoreSlidesThanItsFileHoldsIsRefusedBeforeAnythingIsWritten) {
    expectRefused(2000);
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

    /// Lets each held work run as it comes, until the save has told how it ended.
    bool runHeldUntilEnded(const QString& outcome) {
        return advanceUntil(
            [&] {
                runtime::BackgroundWork::runHeld();
                return !outcome.isEmpty();
            },
            10s);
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

    // The pictures, then the lesson's state joined around them, then the file's compression.
    runtime::BackgroundWork::runHeld();
    ASSERT_TRUE(advanceUntil([] { return runtime::BackgroundWork::heldCount() == 1; }, 10s));
    EXPECT_TRUE(BusyIndicator::isOpen());
    EXPECT_THAT(test::namesIn(runtime::desktopPath()), IsEmpty());
    ASSERT_TRUE(runHeldUntilEnded(outcome));
    EXPECT_EQ(outcome, "saved");
    advance(1s);
    EXPECT_FALSE(BusyIndicator::isOpen());
    player().reset();
    player().setDirty(false);
    EXPECT_EQ(open(savedPath()), QStringList());
    EXPECT_EQ(player().slides().size(), 3u);
}

/// The lesson as its file holds it.
Ref<animator::LPLProject> lessonIn(const QString& path) {
    const auto file = ProjectSerializer::deserialize(runtime::readFile(path));
    return file && file->projectFile->serialized
               ? animator::LPLProjectSerializer().deserialize(*file->projectFile->serialized)
               : nullptr;
}

TEST_F(SavingWork, KeysAndChangesWhileASaveRunsGoIntoTheNextSaveOnly) {
    addSlides(3);
    player().setSubtitles({make<animator::Subtitle>("At the press", 0, 60)});
    auto* panel = bar()->slidesPanel().get();
    // The add button has the keyboard's focus, as after a Tab to it.
    kit::FocusManager::active()->setFocus(bar()->btnAddSlide().get(), kit::FocusCause::Keyboard);
    press(Key::Space);
    ASSERT_TRUE(advanceUntil([&] { return slideCount() == 4; }, 5s));
    advance(500ms);
    QStringList namesAtPress;
    for (const auto& slide : player().slides())
        namesAtPress << slide->name();
    const int selectedAtPress = player().selectedSlideIndex();
    ASSERT_NE(selectedAtPress, 0);

    test::fakeDesktop().choices = {runtime::desktopPath("lesson")};
    QString outcome;
    ProjectHandler::saveLocalAs(praxel().projectFile(), {Owner::none(), [&] { outcome = "saved"; }},
                                {Owner::none(), [&] { outcome = "failed"; }},
                                {Owner::none(), [&] { outcome = "cancelled"; }});
    for (const auto& [key, modifiers] : std::vector<std::pair<Key, Modifiers>>{
             {Key::Space, {}}, {Key::Enter, {}}, {Key::Right, {}}, {Key::Delete, {}}, {Key::Z, {.control = true}}}) {
        press(key, modifiers);
        advance(100ms);
    }
    ASSERT_TRUE(advanceUntil([] { return runtime::BackgroundWork::heldCount() == 1; }, 10s));
    press(Key::Space);
    click(centreOf(*bar()->btnAddSlide()));
    advance(1s);
    EXPECT_EQ(slideCount(), 4) << "neither a key nor a press reaches the panel";
    // Changes by ways that nothing holds: a slide renamed, the subtitle edited, another slide selected.
    panel->slides()->front()->setName("Renamed meanwhile");
    player().subtitles().front()->text = "Edited meanwhile";
    panel->setSelectedIndex(0);
    player().setDirty(true);

    ASSERT_TRUE(runHeldUntilEnded(outcome));
    ASSERT_EQ(outcome, "saved");
    advance(1s);
    EXPECT_TRUE(player().isDirty()) << "what changed meanwhile is still to save";
    const auto saved = lessonIn(savedPath());
    ASSERT_TRUE(saved);
    QStringList savedNames;
    for (const auto& slide : saved->slides.value_or(std::vector<Ref<SlideData>>{}))
        savedNames << slide->name();
    EXPECT_EQ(savedNames, namesAtPress);
    EXPECT_EQ(saved->currentSlide, selectedAtPress);
    ASSERT_TRUE(saved->subtitles && saved->subtitles->size() == 1u);
    EXPECT_EQ(saved->subtitles->front()->text, "At the press");
}

/// While a take records, the lesson's own labels, which the take does not keep, are out of view; once the recorder
/// has gone, they show as the player's labels toggle says, and the window is named after the lesson again rather than
/// the take saved.
TEST_F(SavedWork, ATakeShowsOnlyTheLabelsItKeepsAndTheLessonComesBackUnderItsOwnTitle) {
    const auto lesson = praxel().appController()->lplController()->currentAni()->labels();
    const auto shown = [&] {
        return lesson->isVisible() &&
               std::ranges::all_of(lesson->labels(), [](const auto& label) { return label->visible(); });
    };
    ASSERT_FALSE(lesson->labels().empty());
    ASSERT_TRUE(shown());
    const QString title = MainWindow::title();

    praxel().startRecordModus();
    advance(600ms);
    const auto recorder = test::findAll<animator::SceneAnimationRecorder>(stage()).front();
    EXPECT_FALSE(lesson->isVisible());
    EXPECT_TRUE(std::ranges::none_of(lesson->labels(), [](const auto& label) { return label->visible(); }));
    recorder->uiController()->callbackStartRecord();
    for (int tick = 0; tick < 10; ++tick)
        praxel().pre_tick();
    recorder->uiController()->callbackStopRecord();
    closeRecorderKeepingTheTake(*recorder, "take1.lpl");
    EXPECT_TRUE(shown());
    EXPECT_EQ(MainWindow::title(), title);

    ASSERT_THAT(open(runtime::desktopPath("take1.lpl")), IsEmpty());
    ASSERT_TRUE(praxel().isShowingRecording());
    EXPECT_THAT(praxel().appController()->lplController()->currentAni()->labels()->labels(), IsEmpty())
        << "none showed, and the take holds none";
}

/// A short take of the atom, saved by the recorder's own save and opened again from its file.
struct SavedRecording : SavedWork {
    void SetUp() override {
        recordShortTake("orbit.lpl");
        ASSERT_EQ(open(runtime::desktopPath("orbit.lpl")), QStringList());
        ASSERT_TRUE(praxel().isShowingRecording());
    }
};

/// Slides added by the panel and copies of them, saved with the recording and opened again.
void expectSlidesOpenAgainWhole(SavedRecording& test, int added, int count);

TEST_F(SavedRecording, WithSlidesOfOneViewItOpensAgainWhole) {
    expectSlidesOpenAgainWhole(*this, 6, 60);
}

/// A thousand slides: minutes under the sanitizers.
using FullSizeRecording = SavedRecording;

TEST_F(FullSizeRecording, WithAThousandSlidesOfOneViewItOpensAgainWhole) {
    expectSlidesOpenAgainWhole(*this, 40, 1000);
}

void expectSlidesOpenAgainWhole(SavedRecording& test, int added, int count) {
    auto& player = test.player();
    const int frames = player.totalFrames();
    test.addSlides(added);
    auto slides = player.slides();
    for (int index = added; index < count; ++index)
        slides.push_back(slides[std::size_t(index % added)]->clone());
    player.setSlides(slides);
    const auto made = test.pictures();
    ASSERT_EQ(made.size(), std::size_t(count));
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(test.saveAs(QString("atom-%1").arg(count)), "saved");
    EXPECT_FALSE(Modal::current());
    const QString path = test.savedPath();
    const qint64 saved = clock.restart();

    player.reset();
    player.setDirty(false);
    ASSERT_TRUE(player.slides().empty());
    EXPECT_EQ(test.open(path), QStringList());
    EXPECT_TRUE(test.praxel().isShowingRecording());
    EXPECT_EQ(player.totalFrames(), frames);
    const auto opened = test.pictures();
    ASSERT_EQ(opened.size(), made.size());
    for (std::size_t index = 0; index < made.size(); ++index)
        ASSERT_TRUE(opened[index] == made[index]) << "slide " << index + 1;
    std::cout << "[ measure ] a recording of " << count << " slides: saved in " << saved << " ms, opened in "
              << clock.elapsed() << " ms\n";
}

/// The slides of an opened recording are the player's alone: neither the opening nor a save leaves a list of them in
/// the recording's record, so that a slide deleted afterwards takes its picture with it.
TEST_F(SavedRecording, SlidesDeletedAfterItOpensAreLetGoAndASaveKeepsNoCopies) {
    addSlides(3);
    ASSERT_EQ(saveAs("three.lpl"), "saved");
    player().reset();
    player().setDirty(false);
    ASSERT_EQ(open(savedPath()), QStringList());
    const auto recording = praxel().appController()->lplController()->currentAni();
    EXPECT_THAT(recording->getSlides(), IsEmpty()) << "the player holds them";

    NotificationCenter::dispatchEvent({}, NotificationCenter::OPEN_SLIDES_PANEL, -1);
    ASSERT_TRUE(advanceUntil([&] { return slideCount() == 3; }, 10s));
    std::vector<Weak<SlideData>> shown;
    for (const auto& slide : *bar()->slidesPanel()->slides())
        shown.emplace_back(slide);
    auto* panel = dynamic_cast<slides::SlidesListPanel*>(&bar()->slidesPanel()->view());
    ASSERT_TRUE(panel);
    while (slideCount() > 0) {
        panel->deleteItemAt(0);
        advanceFrames(1);
    }
    advance(1s);
    for (std::size_t index = 0; index < shown.size(); ++index)
        EXPECT_FALSE(shown[index]) << "slide " << index + 1;

    click(*bar()->btnAddSlide());
    ASSERT_TRUE(advanceUntil([&] { return slideCount() == 1; }, 5s));
    ASSERT_EQ(saveAs("one.lpl"), "saved");
    EXPECT_THAT(recording->getSlides(), IsEmpty()) << "the save keeps no copies";
    player().reset();
    player().setDirty(false);
    ASSERT_EQ(open(runtime::desktopPath("one.lpl")), QStringList());
    EXPECT_EQ(player().slides().size(), 1u) << "the file has its slide";
}

/// The scene part of a recording file.
QByteArray sceneIn(const QString& path) {
    const auto file = ProjectSerializer::deserialize(runtime::readFile(path));
    return animator::LPLData(file->projectFile->serialized->bytes()).awdData;
}

/// Played, stepped, seen through its own camera and through the viewer's again, then saved, the take holds its scene
/// byte for byte as it was read: no object's scale or the scene camera's pose as playing left them.
TEST_F(SavedRecording, SavedAgainItHoldsItsSceneAsItWasRead) {
    const QByteArray read = sceneIn(runtime::desktopPath("orbit.lpl"));
    ASSERT_FALSE(read.isEmpty());
    auto& bars = dynamic_cast<player::PlayerRecorderController&>(player());
    bars.setPauseButton();
    for (int tick = 0; tick < 8; ++tick)
        praxel().pre_tick();
    bars.callbackCameraLock(true);
    advance(500ms);
    bars.updatePlayhead(3, false);
    bars.callbackCameraLock(false);
    advance(500ms);
    ASSERT_EQ(saveAs("orbit again.lpl"), "saved");
    EXPECT_TRUE(sceneIn(savedPath()) == read);
}

/// A recording of one slide more than a recording holds, which no writer of ours makes: put together from the take
/// saved before, its animation part written again without the writer's bounds. Opened over the take, which now has
/// slides and a subtitle of its own, it is refused by its name, and the take stays shown as it was, with its slide,
/// its subtitle and its unsaved work.
TEST_F(SavedRecording, ThatNoReaderTakesBackIsToldByItsNameAndLeavesTheTakeShownAsItWas) {
    const auto file = AnimationSerializer::deserialize(runtime::readFile(runtime::desktopPath("orbit.lpl")));
    ASSERT_TRUE(file);
    animator::LPLData payload(file->serialized->bytes());
    const auto record = animator::readAnimationRecord(payload.aniData).asObject<animator::AnimationData>();
    ASSERT_TRUE(record);
    record->slides.emplace();
    for (int slide = 0; slide <= animator::LessonBounds::MaxSlides; ++slide)
        record->slides->push_back(make<SlideData>());
    payload.aniData = codec::compress(codec::encodeAmf3(record), codec::Compression::Lzma);
    file->serialized->data = payload.getConsolidatedData();
    const QString path = runtime::desktopPath("crowded.lpl");
    runtime::writeFile(path, AnimationSerializer::serialize(*file));

    const auto slide = make<SlideData>();
    slide->setName("Everything at once");
    player().setSlides(IPlayerRecorderController::Slides{slide});
    player().setSubtitles({make<animator::Subtitle>("Round it goes", 1, 8)});

    const auto take = praxel().currentLPL();

    EXPECT_EQ(open(path), QStringList{FileRefusal::tooLarge(path)});
    EXPECT_TRUE(praxel().isShowingRecording());
    EXPECT_EQ(praxel().currentLPL(), take);
    ASSERT_EQ(player().slides().size(), 1u);
    EXPECT_EQ(player().slides().front()->name(), "Everything at once");
    ASSERT_EQ(player().subtitles().size(), 1u);
    EXPECT_EQ(player().subtitles().front()->text, "Round it goes");
}

} // namespace
} // namespace lm::lessons

namespace lm::lessons {
namespace {

/// A take as the recorder captures one, over the atom with more objects that move every frame, and slides in the
/// recorder's bar, some added by the panel and the rest copies of them: the recorder's own capture is called for each
/// frame of its longest take, rather than the render loop, which would take minutes under the sanitizers. Saved by the
/// recorder's save, opened again through the open flow.
struct SavedTake : SavedWork {
    void expectATakeOpensAgainWhole(int objects, int addedSlides, int slideCount);
};

TEST_F(SavedTake, ALongestTakeOfMovingObjectsWithSlidesOpensAgainWhole) {
    expectATakeOpensAgainWhole(12, 6, 24);
}

/// The same at the size of the largest takes that teachers make: minutes under the sanitizers.
using FullSizeTake = SavedTake;

TEST_F(FullSizeTake, AFullTakeOfFiveHundredMovingObjectsWithAThousandSlidesOpensAgainWhole) {
    expectATakeOpensAgainWhole(500, 20, 1000);
}

void SavedTake::expectATakeOpensAgainWhole(int objects, int addedSlides, int slideCount) {
    addSlides(addedSlides);
    auto slides = player().slides();
    for (int index = addedSlides; index < slideCount; ++index)
        slides.push_back(slides[std::size_t(index % addedSlides)]->clone());

    const auto container = praxel().appController()->lplController()->currentAni()->sceneContainer();
    std::vector<Ref<engine::Mesh>> meshes;
    for (int index = 0; index < objects; ++index) {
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
        for (int index = 0; index < objects; ++index)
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
    ASSERT_EQ(int(shown.size()), objects);
    const auto probe = make<engine::Mesh>();
    for (const int frame : {1, frames / 2, frames - 1}) {
        player().updatePlayhead(frame, false);
        advance(100ms);
        for (int index = 0; index < objects; ++index) {
            place(*probe, index, frame);
            ASSERT_NEAR(shown[std::size_t(index)]->x(), probe->x(), 0.05) << "object " << index << ", frame " << frame;
            ASSERT_NEAR(shown[std::size_t(index)]->y(), probe->y(), 0.05) << "object " << index << ", frame " << frame;
        }
    }
    std::cout << "[ measure ] a take of " << objects << " objects with " << slideCount << " slides: saved in " << saved
              << " ms, opened in " << clock.elapsed() << " ms\n";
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

const auto byApi = [](const auto& run) { return run.param == Api::Legacy ? "Legacy" : "Current"; };

/// More slides than a lesson file holds, by their count or by what their pictures take: the user hears so before
/// anything is uploaded, and the lesson, its cloud file and the project's id and name stay as they were, whether it was
/// saved over that file or as a new one.
struct RefusedInTheCloud : SavedToTheCloud {
    void expectRefused(int count);
};

TEST_P(RefusedInTheCloud, OneSlideMoreThanALessonHoldsIsRefusedBeforeAnythingIsUploaded) {
    expectRefused(animator::LessonBounds::MaxSlides + 1);
}

INSTANTIATE_TEST_SUITE_P(, RefusedInTheCloud, testing::Values(Api::Current, Api::Legacy), byApi);

/// Its state past the 256 MiB that it holds: a minute under the sanitizers.
using FullSizeRefusedInTheCloud = RefusedInTheCloud;

TEST_P(FullSizeRefusedInTheCloud, ALessonTooLargeToOpenAgainIsRefusedBeforeAnythingIsUploaded) {
    expectRefused(2000);
}

INSTANTIATE_TEST_SUITE_P(, FullSizeRefusedInTheCloud, testing::Values(Api::Current, Api::Legacy), byApi);

void RefusedInTheCloud::expectRefused(int count) {
    addSlides(10);
    ASSERT_EQ(saveToCloud(true, "Atoms"), "saved");
    const auto earlier = stored();
    ASSERT_EQ(earlier.size(), 1u);
    ASSERT_FALSE(earlier[0].second.isEmpty());
    const auto& project = *praxel().projectFile();
    const int id = project.id;
    ASSERT_GT(id, 0);

    auto slides = player().slides();
    for (int index = 10; index < count; ++index)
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

namespace lm::lessons {
namespace {

const QString ATOM = "praxel.female.atom", MOLECULE = "praxel.molecule";

/// The atom's lesson with work of its own: two slides, a subtitle, a label of the user's and unsaved changes, and a
/// label that the molecule keeps while it is not shown.
struct LessonWork : SavedWork {
    Ref<animator::SceneAnimation> shown() { return praxel().appController()->lplController()->currentAni(); }
    player::PlayerRecorderController& bars() { return dynamic_cast<player::PlayerRecorderController&>(player()); }

    void makeWork() {
        player().setSubtitles({make<animator::Subtitle>("Round it goes", 1, 8)});
        addSlides(2);
        const auto nucleus = shown()->sceneElements()->model()->getElement("Nucleus")->sceneObject();
        shown()->labels()->createLabel("mine", nucleus, "Mine", 2, {}, std::nullopt, "GEOSTATIC");
        praxel().appController()->modelManager().getAsset(MOLECULE)->extras().set("labels", Value::map({{"kept", 1}}));
        player().setDirty(true);
        camera = praxel().cameraController()->serialize();
    }

    QString writeProject(const QString& name, const QByteArray& state) {
        return writeLessonFile(*praxel().appInfo(), name + ".smp", state);
    }
    QString writeLesson(const QString& name, const Ref<animator::LPLProject>& lesson) {
        return writeProject(name, animator::LPLProjectSerializer().serialize(lesson)->data);
    }
    QStringList openNotSaving(const QString& path) { return openWithoutSaving(*this, path); }
    /// Opens, not saving the work shown, a lesson of the slides shown whose model is `model`, saved at those versions.
    QStringList openLessonOf(const QString& name, const QString& model, std::vector<Ref<VersionData>> versions = {}) {
        auto lesson = make<animator::LPLProject>();
        lesson->currentModelId = model;
        lesson->slides = player().slides();
        if (!versions.empty())
            lesson->versionData = std::move(versions);
        return openNotSaving(writeLesson(name, lesson));
    }

    void choose(const QString& id) {
        bool loaded = false;
        praxel().on(LPLEvent::LPL_LOADED, Owner::none(), [&loaded] { loaded = true; });
        advance(500ms);
        NotificationCenter::dispatchEvent({}, ON_LPL_CHOOSER_SELECT,
                                          Ref<Object>(praxel().appController()->modelManager().getAsset(id)));
        EXPECT_TRUE(advanceUntil([&] { return loaded; }, 20s)) << id.toStdString();
        praxel().offAll(Owner::none());
        LPLModelChooser::close();
        advance(3s);
    }

    std::vector<QString> names(const IPlayerRecorderController::Slides& slides) {
        std::vector<QString> result;
        for (const auto& slide : slides)
            result.push_back(slide->name());
        return result;
    }
    std::vector<QString> panelNames() { return names(*bar()->slidesPanel()->slides()); }
    /// The slides in a file that the module saved, a project or a recording.
    IPlayerRecorderController::Slides savedSlides(const QString& path) {
        const auto file = ProjectSerializer::deserialize(runtime::readFile(path));
        const auto& state = *file->projectFile->serialized;
        if (praxel().isShowingRecording()) {
            const animator::LPLData payload(state.bytes());
            const auto record = animator::readAnimationRecord(payload.aniData).asObject<animator::AnimationData>();
            return record->slides.value_or(IPlayerRecorderController::Slides{});
        }
        return animator::LPLProjectSerializer().deserialize(state)->slides.value_or(
            IPlayerRecorderController::Slides{});
    }
    std::vector<QString> slidesInFile(const QString& path) { return names(savedSlides(path)); }

    /// Where a point of the scene is on the window.
    QPointF onScreen(const engine::Vector3& scenePoint) {
        const auto& view = View3DManager::rootLayer()->view();
        view->render();
        const auto point = view->project(scenePoint);
        return view->localToGlobal({point.x, point.y});
    }

    QString camera;
};

struct Way {
    const char* name;
    /// Takes the lesson from the atom's work into the player another way, and answers what was told.
    QStringList (*into)(LessonWork& test);
    /// What the user is told, when the way is a failed open; null for a way that opens or makes a lesson.
    QString (*told)(const QString& path);
};

void PrintTo(const Way& way, std::ostream* out) {
    *out << way.name;
}

class AnyWayIn : public LessonWork, public testing::WithParamInterface<Way> {};

/// Whatever way the lesson came into the player, the slides that the panel shows are the slides that the file holds;
/// and a failed open leaves the lesson as it was, its slides, subtitles, labels, camera and unsaved work, with only
/// the alert over it.
TEST_P(AnyWayIn, TheFileHoldsTheSlidesThatThePanelShows) {
    const auto& way = GetParam();
    makeWork();
    const auto before = names(player().slides());
    const auto catalogues = praxel().appController()->modelManager().getAsset(ATOM);
    const auto told = way.into(*this);

    if (way.told) {
        ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
        if (const QString expected = way.told(runtime::desktopPath(way.name)); !expected.isEmpty())
            EXPECT_EQ(told.front().toStdString(), expected.toStdString());
        EXPECT_FALSE(LPLModelChooser::current()) << "the model stays shown";
        ASSERT_TRUE(praxel().currentLPL());
        EXPECT_EQ(praxel().currentLPL()->id(), ATOM);
        EXPECT_EQ(names(player().slides()), before);
        EXPECT_EQ(player().subtitles().size(), 1u);
        EXPECT_TRUE(shown()->labels()->getLabelById("mine"));
        EXPECT_TRUE(praxel().needsSaveBeforeExit());
        EXPECT_EQ(praxel().cameraController()->serialize(), camera);
        EXPECT_EQ(praxel().appController()->modelManager().getAsset(MOLECULE)->extras().get("labels")["kept"].toInt(),
                  1)
            << "the labels that the other models keep";
        EXPECT_EQ(praxel().appController()->modelManager().getAsset(ATOM), catalogues)
            << "the catalogue's version, which the next new lesson and the chooser show";
    } else {
        EXPECT_THAT(told, IsEmpty());
    }

    NotificationCenter::dispatchEvent({}, NotificationCenter::OPEN_SLIDES_PANEL, -1);
    ASSERT_TRUE(advanceUntil([&] { return bar() && bar()->slidesPanel() && slideCount() > 0; }, 10s));
    advance(1s);
    const int opened = slideCount();
    const auto held = panelNames();
    for (int added = 1; added <= 3; ++added) {
        click(*bar()->btnAddSlide());
        // A slide changed by the way in is kept first, when the panel asks.
        advance(500ms);
        if (Modal::current())
            press(Key::Enter);
        ASSERT_TRUE(advanceUntil([&] { return slideCount() == opened + added; }, 5s)) << "slide " << added;
    }
    advance(500ms);
    const auto panel = panelNames();
    if (way.told) {
        EXPECT_EQ(std::vector(panel.begin(), panel.begin() + 2), before) << "the slides made before stay";
        // The refused file's slides took no numbers from them.
        for (std::size_t index = 0; index < panel.size(); ++index)
            EXPECT_EQ(panel[index], QString("Slide %1").arg(index + 1));
    }
    // The new slides follow those that the lesson held, which keep their names: no two carry one.
    int highest = 0;
    for (const auto& name : held)
        highest = std::max(highest, name.section(' ', 1).toInt());
    std::vector<QString> added;
    for (const auto& name : panel)
        if (!std::ranges::count(held, name))
            added.push_back(name);
    EXPECT_THAT(added, UnorderedElementsAre(QString("Slide %1").arg(highest + 1), QString("Slide %1").arg(highest + 2),
                                            QString("Slide %1").arg(highest + 3)))
        << "after " << QStringList(held.begin(), held.end()).join(", ").toStdString();

    ASSERT_EQ(saveAs("after"), "saved");
    EXPECT_EQ(slidesInFile(savedPath()), panel);
    std::vector<QString> ids;
    for (const auto& slide : savedSlides(savedPath()))
        ids.push_back(QString("Slide %1").arg(slide->id));
    EXPECT_EQ(ids, panel) << "each slide's id is the number of its name";
    EXPECT_FALSE(praxel().needsSaveBeforeExit());
}

QString notAvailable(const QString&) {
    return LPLTerms::LPL_PROJECT_LOAD_ERROR() + "\n\nModel not available: praxel.gone";
}

QString damagedFile(const QString& path) {
    return FileRefusal::damaged(QFileInfo(path).fileName());
}

/// The loader's own words, which no file gives.
QString anyMessage(const QString&) {
    return {};
}

const Way ways[] = {
    {"new",
     [](LessonWork& test) {
         ProjectHandler::newProject();
         test.advance(1s);
         test.choose(ATOM);
         return QStringList();
     },
     nullptr},
    {"opened",
     [](LessonWork& test) {
         EXPECT_EQ(test.saveAs("lesson"), "saved");
         return test.open(test.savedPath());
     },
     nullptr},
    {"without-slides",
     [](LessonWork& test) {
         auto lesson = make<animator::LPLProject>();
         lesson->currentModelId = ATOM;
         return test.openNotSaving(test.writeLesson("without-slides", lesson));
     },
     nullptr},
    {"recorded",
     [](LessonWork& test) {
         test.recordShortTake("take.lpl");
         return QStringList();
     },
     nullptr},
    {"take",
     [](LessonWork& test) {
         test.recordShortTake("take.lpl");
         return test.openNotSaving(runtime::desktopPath("take.lpl"));
     },
     nullptr},
    {"chosen-again",
     [](LessonWork& test) {
         test.choose(MOLECULE);
         test.choose(ATOM);
         return QStringList();
     },
     nullptr},
    {"missing-model", [](LessonWork& test) { return test.openLessonOf("missing-model", "praxel.gone"); },
     &notAvailable},
    {"missing-model-of-another-version",
     [](LessonWork& test) {
         return test.openLessonOf("missing-model-of-another-version", "praxel.gone", {make<VersionData>(ATOM, 1, 0)});
     },
     &notAvailable},
    {"missing-version",
     [](LessonWork& test) { return test.openLessonOf("missing-version", ATOM, {make<VersionData>(ATOM, 9, 0)}); },
     &anyMessage},
    {"damaged-model", [](LessonWork& test) { return test.openLessonOf("damaged-model", "praxel.truncated"); },
     &anyMessage},
    {"damaged-state",
     [](LessonWork& test) { return test.openNotSaving(test.writeProject("damaged-state", "garbage")); },
     [](const QString& path) { return damagedFile(path + ".smp"); }},
    {"damaged-take",
     [](LessonWork& test) {
         test.recordShortTake("orbit.lpl");
         const auto file = AnimationSerializer::deserialize(runtime::readFile(runtime::desktopPath("orbit.lpl")));
         animator::LPLData payload(file->serialized->bytes());
         payload.awdData = "no scene at all";
         file->serialized->data = payload.getConsolidatedData();
         runtime::writeFile(runtime::desktopPath("damaged-take.lpl"), AnimationSerializer::serialize(*file));
         return test.openNotSaving(runtime::desktopPath("damaged-take.lpl"));
     },
     [](const QString& path) { return damagedFile(path + ".lpl"); }},
    {"damaged-take-of-slides",
     [](LessonWork& test) {
         test.recordShortTake("orbit.lpl");
         const auto file = AnimationSerializer::deserialize(runtime::readFile(runtime::desktopPath("orbit.lpl")));
         animator::LPLData payload(file->serialized->bytes());
         // Its slides are read, and take numbers, before its scene fails.
         const auto record = animator::readAnimationRecord(payload.aniData).asObject<animator::AnimationData>();
         record->slides = test.player().slides();
         payload.aniData = animator::packAnimationRecord(animator::writeAnimationRecord(record));
         payload.awdData = "no scene at all";
         file->serialized->data = payload.getConsolidatedData();
         runtime::writeFile(runtime::desktopPath("damaged-take-of-slides.lpl"), AnimationSerializer::serialize(*file));
         return test.openNotSaving(runtime::desktopPath("damaged-take-of-slides.lpl"));
     },
     [](const QString& path) { return damagedFile(path + ".lpl"); }},
};

INSTANTIATE_TEST_SUITE_P(Ways, AnyWayIn, testing::ValuesIn(ways),
                         [](const auto& info) { return QString(info.param.name).replace('-', '_').toStdString(); });

/// A lesson whose selected slide lies beyond its slides, as another program may write it, opens with a slide that
/// exists selected, and its tiles as wide as ever.
/// New leaves each lesson as its first opening showed it: chosen again, the atom has its own labels, shown, and a
/// lesson only chosen has nothing to ask about.
TEST_F(LessonWork, ALessonChosenAfterNewShowsItsOwnLabelsAndAsksNothing) {
    const QString own = codec::jsonText(shown()->labelsData());
    const std::size_t labels = shown()->labels()->labels().size();
    ASSERT_GT(labels, 0u);
    for (const bool withSlides : {false, true}) {
        SCOPED_TRACE(withSlides ? "with slides" : "without slides");
        if (withSlides)
            addSlides(2);
        ProjectHandler::newProject();
        advance(1s);
        choose(ATOM);
        EXPECT_EQ(codec::jsonText(shown()->labelsData()), own);
        EXPECT_EQ(shown()->labels()->labels().size(), labels);
        EXPECT_FALSE(praxel().needsSaveBeforeExit());
    }
}

TEST_F(LessonWork, ASelectedSlideBeyondTheSlidesOpensWithOneThatExists) {
    addSlides(3);
    const auto slides = player().slides();
    for (const int selected : {3, 20'000}) {
        SCOPED_TRACE(selected);
        auto lesson = make<animator::LPLProject>();
        lesson->currentModelId = ATOM;
        lesson->slides = slides;
        lesson->currentSlide = selected;
        player().setDirty(false);
        ASSERT_THAT(open(writeLesson("beyond", lesson)), IsEmpty());
        ASSERT_TRUE(advanceUntil([&] { return bar() && bar()->slidesPanel() && slideCount() == 3; }, 10s));
        advance(2s);
        const int shown = bar()->slidesPanel()->selectedIndex();
        EXPECT_TRUE(shown >= 0 && shown < 3) << shown;
        const auto tiles = test::findAll<slides::SlideItemRenderer>(stage());
        ASSERT_EQ(tiles.size(), 3u);
        for (const auto& tile : tiles)
            EXPECT_GT(tile->width(), 100);
    }
}

/// The atom's labels in edit mode, entered as the user enters it in the bar shown, and then saved.
struct SavedLabels : LessonWork {
    Ref<animator::LabelController> labels() { return shown()->labels(); }
    Ref<animator::Label3DBase> nucleusLabel() { return labels()->getLabelById("label_nucleus"); }
    /// On the nucleus, clear of the electron in front of it and of the nucleus's own label.
    QPointF onNucleus() { return onScreen({-0.8, -0.9, -1.5}); }
    QPointF onText(const Ref<animator::Label3DBase>& label) { return onScreen(label->textSprite()->scenePosition()); }

    void editInThePlayer() {
        bars().playerController()->setAddLabelModeEnabled(true);
        advance(500ms);
    }
    void editInTheRecorder() {
        bars().playerController()->exit();
        ASSERT_TRUE(advanceUntil([&] { return bool(bars().recorderController()); }, 5s));
        advance(1s);
        bars().recorderController()->setLabelEditMode(true);
        advance(500ms);
    }
    /// A tap on the label's text, which opens the editor for it.
    void select(const Ref<animator::Label3DBase>& label) {
        tap(onText(label));
        advance(1s);
        ASSERT_EQ(labels()->selectedLabel(), label);
    }
    /// A drag from the nucleus, which makes a label in edit mode.
    void makeALabel() {
        const std::size_t before = labels()->labels().size();
        drag(onNucleus(), onNucleus() + QPointF(80, -60), 12);
        EXPECT_EQ(labels()->labels().size(), before + 1);
    }
    void saved() {
        ASSERT_TRUE(labels()->isEditMode());
        praxel().notifySave(SaveEvent::SAVED);
        ASSERT_FALSE(praxel().needsSaveBeforeExit());
    }
};

struct Change {
    const char* name;
    void (SavedLabels::*edit)();
    /// Made after the save.
    void (*change)(SavedLabels& test);
};

void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

class ALabelChange : public SavedLabels, public testing::WithParamInterface<Change> {};

/// With no slide selected, or no slide at all, every change of a label after a save is unsaved work, in the player's
/// edit mode as in the recorder's.
TEST_P(ALabelChange, AfterASaveIsUnsavedWork) {
    const auto& [name, edit, change] = GetParam();
    (this->*edit)();
    saved();
    change(*this);
    advance(500ms);
    EXPECT_TRUE(praxel().needsSaveBeforeExit());
}

const Change changes[] = {
    {"made", &SavedLabels::editInThePlayer, [](SavedLabels& test) { test.makeALabel(); }},
    {"made_in_the_recorder", &SavedLabels::editInTheRecorder, [](SavedLabels& test) { test.makeALabel(); }},
    {"moved", &SavedLabels::editInThePlayer,
     [](SavedLabels& test) {
         const QPointF text = test.onText(test.nucleusLabel());
         test.drag(text, text + QPointF(40, 30), 12);
         EXPECT_GT(QLineF(test.onText(test.nucleusLabel()), text).length(), 20);
     }},
    {"resized", &SavedLabels::editInThePlayer,
     [](SavedLabels& test) {
         test.select(test.nucleusLabel());
         const double size = test.nucleusLabel()->textSize();
         test.click(test.labels()->editorUI()->sizeUpButton());
         EXPECT_GT(test.nucleusLabel()->textSize(), size);
     }},
    {"removed", &SavedLabels::editInTheRecorder,
     [](SavedLabels& test) {
         test.select(test.nucleusLabel());
         test.click(test.labels()->editorUI()->trashButton());
         EXPECT_FALSE(test.nucleusLabel());
     }},
    {"toggled", &SavedLabels::editInThePlayer,
     [](SavedLabels& test) {
         const bool opened = test.nucleusLabel()->isOpened();
         test.tap(test.onScreen(test.nucleusLabel()->marker()->scenePosition()));
         EXPECT_NE(test.nucleusLabel()->isOpened(), opened);
     }},
};

INSTANTIATE_TEST_SUITE_P(Labels, ALabelChange, testing::ValuesIn(changes),
                         [](const auto& info) { return std::string(info.param.name); });

/// The bar shown when the lesson is saved or opened.
enum class Bar { Player, Editing };

struct LabelsAt {
    const char* name;
    Bar savedFrom;
    /// What the label button of that bar says at the save.
    bool on;
    Bar openedIn;
};

void PrintTo(const LabelsAt& labels, std::ostream* out) {
    *out << labels.name;
}

/// The atom's labels switched by the label button of the bar shown: the player's labels toggle, or the editing bar's
/// one label button.
class LabelButtons : public SavedLabels, public testing::WithParamInterface<LabelsAt> {
public:
    void show(Bar bar) {
        if (bar == Bar::Editing && bars().playerController()) {
            bars().playerController()->exit();
            ASSERT_TRUE(advanceUntil([&] { return bool(bars().recorderController()); }, 5s));
        } else if (bar == Bar::Player && bars().recorderController()) {
            bars().openPlayerInterface();
            ASSERT_TRUE(advanceUntil([&] { return bool(bars().playerController()); }, 5s));
        }
        advance(1s);
    }
    bool button() {
        if (const auto& bar = bars().playerController())
            return bar->isLabelVisibleEnabled();
        return bars().recorderController()->isLabelEditMode();
    }
    /// As a press of the button does.
    void setButton(bool on) {
        if (const auto& bar = bars().playerController())
            bar->setLabelVisibleEnabled(on);
        else
            bars().recorderController()->setLabelEditMode(on);
        advance(500ms);
        ASSERT_EQ(button(), on);
    }
    /// Every label of the atom is in view and takes touches, or none is.
    std::optional<bool> labelsShown() {
        const auto& all = labels()->labels();
        const bool seen = !all.empty() && std::ranges::all_of(all, [](const auto& label) { return label->visible(); });
        const bool unseen = std::ranges::none_of(all, [](const auto& label) { return label->visible(); });
        if (seen && labels()->isVisible())
            return true;
        if (unseen && !labels()->isVisible())
            return false;
        return std::nullopt;
    }
    /// What the saved lesson says of its labels: in its display state and in the atom's label dump.
    std::pair<Value, Value> labelsInFile(const QString& path) {
        const auto file = ProjectSerializer::deserialize(runtime::readFile(path));
        const auto lesson = animator::LPLProjectSerializer().deserialize(*file->projectFile->serialized);
        const Value states = codec::tryParseJson(lesson->elementStates.toUtf8());
        return {states["models"][0]["labelController"]["isLabelModeOn"],
                lesson->labels["praxel.female.atom"]["showingLabels"]};
    }
};

/// Saved from either bar and opened in either, the lesson shows its labels as the label button of the bar shown at
/// the save said, and the label button of the bar shown at the open says the same, there and back in the player.
TEST_P(LabelButtons, ASavedLessonOpensWithTheLabelsThatTheButtonOfTheBarShownSaid) {
    const auto& [name, savedFrom, on, openedIn] = GetParam();
    show(savedFrom);
    setButton(on);
    EXPECT_EQ(labelsShown(), on) << "as the button says, before the save";
    ASSERT_EQ(saveAs(QString("labels %1.pxl").arg(name)), "saved");
    const QString path = savedPath();
    const auto [mode, showing] = labelsInFile(path);
    const QString said = on ? "true" : "false";
    EXPECT_EQ(codec::jsonText(mode), said) << "the display state";
    EXPECT_EQ(codec::jsonText(showing), said) << "the label dump";

    show(openedIn);
    setButton(!on);
    ASSERT_THAT(openNotSaving(path), IsEmpty());
    EXPECT_EQ(button(), on) << "the button of the bar shown";
    EXPECT_EQ(labelsShown(), on);
    show(openedIn == Bar::Player ? Bar::Editing : Bar::Player);
    EXPECT_EQ(button(), on) << "the other bar's";
    EXPECT_EQ(labelsShown(), on);
}

const LabelsAt labelButtons[] = {
    {"player_on_opened_in_the_editing_bar", Bar::Player, true, Bar::Editing},
    {"player_off_opened_in_the_editing_bar", Bar::Player, false, Bar::Editing},
    {"editing_on_opened_in_the_player", Bar::Editing, true, Bar::Player},
    {"editing_off_opened_in_the_player", Bar::Editing, false, Bar::Player},
    {"editing_on_opened_in_the_editing_bar", Bar::Editing, true, Bar::Editing},
};

INSTANTIATE_TEST_SUITE_P(Labels, LabelButtons, testing::ValuesIn(labelButtons),
                         [](const auto& info) { return std::string(info.param.name); });

/// A teacher pastes a long text into a label's editor, which sets no length, in a lesson and in a take, and into the
/// subtitle prompt of the take, which keeps its two lines of it: the file saved and opened again holds the texts byte
/// for byte.
TEST_F(SavedLabels, TheLongestTextsThatTheirEditorsTakeOpenAgainWhole) {
    QString pasted;
    for (int word = 0; pasted.size() < 1024 * 1024; ++word)
        pasted += QString("électron%1 ").arg(word);
    test::fakeDesktop().clipboard = pasted;
    const auto paste = [this](LMTextArea& field) {
        field.setFocus();
        advance(100ms);
        press(Key::A, {.control = true});
        press(Key::V, {.control = true});
        advance(500ms);
    };

    for (const bool take : {false, true}) {
        SCOPED_TRACE(take ? "a take" : "a lesson");
        QString subtitle;
        if (take) {
            // Subtitles are timed on the frames of a take.
            recordShortTake("take.lpl");
            ASSERT_THAT(openNotSaving(runtime::desktopPath("take.lpl")), IsEmpty());
            editInTheRecorder();
            const auto recorderBar = test::findAll<player::RecorderUI>(stage()).front();
            click(*recorderBar->btnSubtitle());
            advance(1s);
            const auto& prompt = recorderBar->subtitleEditor();
            ASSERT_TRUE(prompt->isOpen() && prompt->model());
            paste(*prompt->input());
            subtitle = prompt->model()->text;
            EXPECT_GT(subtitle.size(), 20) << "the prompt's two lines of it";
            EXPECT_LE(subtitle.count('\n'), 1);
            EXPECT_TRUE(pasted.startsWith(subtitle.trimmed()));
            bars().recorderController()->setLabelEditMode(true);
            advance(500ms);
        } else {
            editInThePlayer();
        }
        makeALabel();
        const auto label = labels()->labels().back();
        const QString id = label->id();
        select(label);
        paste(labels()->editorUI()->textField());
        EXPECT_TRUE(label->text() == pasted) << "the whole text";

        ASSERT_EQ(saveAs(take ? "long texts.lpl" : "long texts.pxl"), "saved");
        ASSERT_THAT(open(savedPath()), IsEmpty());
        EXPECT_EQ(praxel().isShowingRecording(), take);
        if (take) {
            ASSERT_EQ(player().subtitles().size(), 1u);
            EXPECT_TRUE(player().subtitles().front()->text == subtitle) << "the subtitle, byte for byte";
        }
        ASSERT_TRUE(labels()->getLabelById(id));
        EXPECT_TRUE(labels()->getLabelById(id)->text() == pasted) << "the label, byte for byte";
    }
}

/// A lesson written by another program, of three slides, each with a camera of its own and the nucleus's label
/// without a size: each slide shows the label 40 pixels tall in its own view, as a lesson's own label shows, and a
/// save writes every size as a number, which reads back as none.
TEST_F(SavedLabels, LabelsWithoutASizeInSlidesAreSizedByTheirViewAndSavedWithANumber) {
    QString uid;
    Ref<animator::LabelData> nucleus;
    for (const auto& [member, value] : shown()->labelsData().members())
        for (const auto& record :
             animator::objectsFrom<animator::LabelData>(value).value_or(std::vector<Ref<animator::LabelData>>{}))
            if (record->id == "label_nucleus")
                uid = member, nucleus = record;
    ASSERT_TRUE(nucleus);
    // Its members as that program writes them, a sealed record of the same class with no size among them.
    const auto written = make<ValueMap>();
    written->alias = "LabelData";
    for (const char* name : {"id", "base_uid", "text", "origin", "position", "color", "type", "defaultOpened"})
        written->set(name, nucleus->properties().find(name)->get(*nucleus));
    const auto records = make<ValueList>();
    records->type = ValueList::Type::ObjectVector;
    records->elementAlias = "LabelData";
    records->items = {Value(written)};

    std::vector<Ref<SlideData>> slides;
    QStringList cameras;
    for (const double distance : {1.0, 2.0, 3.5}) {
        praxel().cameraController()->fitToObject(shown()->sceneContainer(), distance);
        advance(2s);
        cameras << praxel().cameraController()->serialize();
        slides.push_back(make<SlideData>());
        slides.back()->lplModelId = ATOM;
        slides.back()->cameraSettings = cameras.back();
        slides.back()->labelsData = Value::map({{uid, Value(records)}, {"showingLabels", true}});
    }
    ASSERT_EQ(cameras.removeDuplicates(), 0);
    auto lesson = make<animator::LPLProject>();
    lesson->currentModelId = ATOM;
    lesson->slides = slides;
    lesson->currentSlide = 0;
    player().setDirty(false);
    ASSERT_THAT(open(writeLesson("without sizes", lesson)), IsEmpty());
    ASSERT_TRUE(advanceUntil([&] { return bar() && bar()->slidesPanel() && slideCount() == 3; }, 10s));

    // In the view's pixels, as a label made by a drag is sized.
    const auto tallInTheView = [&](const animator::Label3DBase& label) {
        const auto& view = View3DManager::rootLayer()->view();
        view->render();
        const engine::Vector3 anchor = label.scenePosition();
        const engine::Vector3 half(0, label.textSize() / 2, 0);
        return view->project(anchor - half).y - view->project(anchor + half).y;
    };
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        bar()->slidesPanel()->setSelectedIndex(index);
        advance(3s);
        EXPECT_EQ(praxel().cameraController()->serialize(), cameras[index]);
        const auto label = labels()->getLabelById("label_nucleus");
        ASSERT_TRUE(label);
        EXPECT_TRUE(labels()->isVisible() && label->visible());
        EXPECT_NEAR(tallInTheView(*label), 40, 2) << "as tall as a label made there";
    }

    ASSERT_EQ(saveAs("without sizes again"), "saved");
    const auto saved = savedSlides(savedPath());
    ASSERT_EQ(saved.size(), 3u);
    for (const auto& slide : saved) {
        const auto read = animator::objectsFrom<animator::LabelData>(slide->labelsData[uid]);
        ASSERT_TRUE(read && read->size() == 1u);
        EXPECT_TRUE(std::isfinite(read->front()->size)) << read->front()->size;
    }
    ASSERT_THAT(open(savedPath()), IsEmpty());
    ASSERT_TRUE(advanceUntil([&] { return bar() && bar()->slidesPanel() && slideCount() == 3; }, 10s));
    bar()->slidesPanel()->setSelectedIndex(2);
    advance(3s);
    ASSERT_TRUE(labels()->getLabelById("label_nucleus"));
    EXPECT_TRUE(labels()->getLabelById("label_nucleus")->isSizedByView()) << "read back, it still has none";
}

/// A label made after a save is asked about before the lesson is left in any way: the window closed, another project
/// opened, a new one begun, another screen shown.
TEST_F(SavedLabels, ALabelMadeAfterASaveIsAskedAboutBeforeTheLessonIsLeft) {
    editInThePlayer();
    saved();
    makeALabel();
    advance(500ms);
    const std::pair<QString, std::function<void()>> leavings[] = {
        {term("ASK_SAVE_BEFORE_CLOSING"), [&] { window().requestClose(); }},
        {term("ASK_SAVE_CHANGES"), [] { make<CMDOpenFileChooser>()->execute(); }},
        {Message::ASK_SAVE_BEFORE_CLOSING(), [] { ScreenManager::getInstance().goBack(); }},
        {Message::ASK_SAVE_BEFORE_CREATING_NEW_FILE(), [] { make<CMDCreateNewProject>()->execute(); }},
    };
    for (const auto& [question, leave] : leavings) {
        SCOPED_TRACE(question.toStdString());
        leave();
        advance(1s);
        ASSERT_TRUE(Modal::current());
        EXPECT_EQ(test::visibleTexts(*Modal::current()).value(0), question);
        // Stays, and the lesson with it.
        press(Key::Escape);
        advance(1s);
    }
}

} // namespace
} // namespace lm::lessons
