#include "animator/codec/animation_data.h"
#include "animator/codec/animation_encoder.h"
#include "animator/data/lpl_data.h"
#include "animator/recorder/scene_animation_recorder.h"
#include "animator/records/lesson_bounds.h"
#include "animator/records/slide_data.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/globals/path.h"
#include "lessons/view/main_ui.h"
#include "lessons/view/player_switch.h"
#include "model/config/config.h"
#include "model/monitoring/network_monitor.h"
#include "platform/codec/amf3.h"
#include "platform/codec/compression.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"
#include "platform/engine/primitives.h"
#include "platform/kit/base/focus_manager.h"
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
#include "projects/format/project_serializer.h"
#include "projects/project_handler.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "slides/panel/slides_list_panel.h"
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

/// A recording of one slide more than a recording holds, which no writer of ours makes: put together from the take
/// saved before, its animation part written again without the writer's bounds. Opened over the take, which now has
/// slides and a subtitle of its own, it is refused by its name, after the take was let go: nothing of either stays, so
/// that a later save cannot write a lesson of a model that no catalogue has.
TEST_F(SavedRecording, ThatNoReaderTakesBackIsToldByItsNameAndLeavesNothingBehind) {
    const auto file = AnimationSerializer::deserialize(runtime::readFile(runtime::desktopPath("orbit.lpl")));
    ASSERT_TRUE(file);
    animator::LPLData payload(file->serialized->data);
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

    EXPECT_EQ(open(path), QStringList{FileRefusal::tooLarge(path)});
    EXPECT_TRUE(player().slides().empty()) << "no slide of either stays";
    EXPECT_TRUE(player().subtitles().empty());
    EXPECT_FALSE(praxel().isShowingRecording());
    EXPECT_FALSE(praxel().currentLPL());
    EXPECT_FALSE(praxel().needsSaveBeforeExit());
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
