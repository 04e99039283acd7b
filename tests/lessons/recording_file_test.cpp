#include "animator/lang/locale.h"
#include "animator/large_scenes.h"
#include "animator/recorder/scene_animation_recorder.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "lessons/view/main_ui.h"
#include "lessons/view/player_switch.h"
#include "platform/engine/node.h"
#include "platform/runtime/folders.h"
#include "praxel_program.h"
#include "projects/format/project_serializer.h"
#include "projects/project_handler.h"
#include "services/lang/word.h"
#include "support/fake_machine.h"
#include "support/find.h"
#include "viewmanager/cameracontroller/lm_camera_controller.h"
#include "viewmanager/view_3d_layer.h"
#include "viewmanager/view_3d_manager.h"

namespace lm::lessons {
namespace {

using animator::SceneAnimationRecorder;

/// The atom recorded for 40 ticks while one of its parts moves a unit a tick and the camera turns, saved into a file
/// on the desktop by the recorder's own save, and the recorder closed again.
struct RecordingFile : PraxelProgram<> {
    void SetUp() override {
        auto& praxel = module<PraxelModule>();
        praxel.startRecordModus();
        advance(600ms);
        const auto recorders = test::findAll<SceneAnimationRecorder>(stage());
        ASSERT_EQ(recorders.size(), 1u);
        const auto recorder = recorders.front();
        const auto bar = recorder->uiController();
        part = praxel.appController()->lplController()->currentAni()->sceneContainer()->children().front();
        partName = part->name();
        startX = part->x();
        bar->callbackStartRecord();
        for (int tick = 0; tick < 40; ++tick) {
            part->setX(part->x() + 1);
            praxel.cameraController()->rotateBy({0, 40, 0});
            praxel.pre_tick();
            seen.push_back(View3DManager::rootLayer()->camera()->position());
        }
        bar->callbackStopRecord();
        frames = bar->totalFrames();
        ASSERT_GT(frames, 30);

        bar->callbackSaveFile();
        advance(600ms);
        test::fakeDesktop().choices = {runtime::desktopPath("orbit.lpl")};
        click(test::findButton(stage(), Word::SAVE_LOCAL()));
        advance(600ms);
        ASSERT_FALSE(Modal::current());
        recorder->onCloseRequest();
        advance(2s);
        ASSERT_TRUE(test::findAll<SceneAnimationRecorder>(stage()).empty()) << "saved, it closes unasked";
        praxel.on(LPLEvent::LPL_LOADED, Owner::none(), [this](const Ref<Object>& model) { shown = model; });
    }

    PraxelModule& praxel() { return module<PraxelModule>(); }
    IPlayerRecorderController& player() { return *praxel().mainUI()->player(); }
    /// The recorded part in the lesson shown, at any depth.
    Ref<engine::Node> partShown() {
        return animator::test::nodeNamed(praxel().appController()->lplController()->currentAni()->sceneContainer(),
                                         partName);
    }
    bool opened() {
        return advanceUntil([this] { return shown && !BusyIndicator::isOpen(); }, 20s) && (advance(1s), true);
    }
    bool captionShows(const QString& text) {
        advance(1s);
        return test::visibleTexts(stage()).contains(text);
    }

    Ref<engine::Node> part;
    QString partName;
    /// Where the camera stood at each recorded frame.
    std::vector<engine::Vector3> seen;
    double startX = 0;
    int frames = 0;
    Ref<Object> shown;
};

TEST_F(RecordingFile, OpensInTheModuleThatMadeItAndPlaysItsOwnFrames) {
    QStringList outcome;
    ProjectHandler::openFile(runtime::desktopPath("orbit.lpl"), {Owner::none(), [&] { outcome << "opened"; }},
                             {Owner::none(), [&] { outcome << "failed"; }});
    ASSERT_TRUE(opened());
    EXPECT_FALSE(Modal::current()) << "no alert";
    EXPECT_EQ(outcome, QStringList{"opened"});
    EXPECT_EQ(praxel().currentLPL(), shown);
    // Read back, a lesson counts its frames, where the recorder named the last one.
    EXPECT_EQ(player().totalFrames(), frames + 1);

    for (const int frame : {0, 10, 25}) {
        player().updatePlayhead(frame, false);
        advance(100ms);
        ASSERT_TRUE(partShown());
        EXPECT_NEAR(partShown()->x(), startX + 1 + frame, 0.01) << "frame " << frame;
    }

    // Locked, the camera is the one it was recorded from.
    ASSERT_GT(glm::distance(seen.front(), seen.back()), 1) << "the camera turned";
    player().callbackCameraLock(true);
    for (const int frame : {0, 20, 39}) {
        player().updatePlayhead(frame, false);
        advance(100ms);
        EXPECT_LT(glm::distance(View3DManager::rootLayer()->view()->camera()->position(), seen[frame]), 0.05)
            << "frame " << frame;
    }

    // Opened again, it is read anew, and the first reading goes.
    const Weak<animator::SceneAnimation> first = praxel().appController()->lplController()->currentAni();
    shown = nullptr;
    ProjectHandler::openFile(runtime::desktopPath("orbit.lpl"));
    ASSERT_TRUE(opened());
    EXPECT_EQ(player().totalFrames(), frames + 1);
    EXPECT_FALSE(first.get());
}

TEST_F(RecordingFile, OpenedItIsDecodedOnceAndTellsItsLoadAsAModelDoes) {
    QStringList heard;
    const auto note = [&](const QString& what) {
        if (heard.isEmpty() || heard.last() != what)
            heard << what;
    };
    for (const auto& type : {LPLEvent::LPL_LOAD, LPLEvent::LPL_LOADED})
        praxel().on(type, Owner::none(), [&, name = QString::fromUtf8(type.name)](const Ref<Object>& model) {
            note(name + ' ' + as<ILPLAsset>(model)->id());
        });
    for (const auto& type : {LPLEvent::LPL_UNLOAD, LPLEvent::LPL_UNLOADED})
        praxel().on(type, Owner::none(), [&, name = QString::fromUtf8(type.name)] { note(name); });
    praxel().on(LPLEvent::LPL_LOADING, Owner::none(), [&](double) { note("lpl_loading"); });
    praxel().on(LPLEvent::LPL_LOAD_ERROR, Owner::none(), [&](const QString& message) { note("error " + message); });

    const QString path = runtime::desktopPath("orbit.lpl");
    int read = LPLController::FILES_READ();
    ProjectHandler::openFile(path);
    ASSERT_TRUE(opened());
    const QString name = praxel().currentLPL()->id();
    EXPECT_EQ(heard,
              (QStringList{"lpl_unload", "lpl_unloaded", "lpl_load " + name, "lpl_loading", "lpl_loaded " + name}));
    EXPECT_EQ(LPLController::FILES_READ(), read) << "the shell has read the file; the module reads it no more";
    EXPECT_TRUE(praxel().currentLPL()->lplData() ==
                AnimationSerializer::deserialize(runtime::readFile(path))->serialized->bytes())
        << "the payload is taken as it came, not written into a file again";
    EXPECT_EQ(player().totalFrames(), frames + 1);

    // A model of the catalogue comes as a file of its own, read once.
    read = LPLController::FILES_READ();
    shown = nullptr;
    praxel().appController()->loadById("praxel.molecule");
    ASSERT_TRUE(opened());
    EXPECT_EQ(LPLController::FILES_READ(), read + 1);
}

TEST_F(RecordingFile, TheLessonShownUnderTheRecorderKeepsItsWords) {
    // The element rows and the breadcrumb name the atom's parts in the user's language, as before the take.
    const auto& elements = praxel().appController()->lplController()->currentAni()->sceneElements();
    ASSERT_TRUE(elements->model() && elements->systemsGroup());
    const auto trail = elements->systemsGroup()->getElementBreadcrumb(elements->model()->getElement("ShellMiddle"));
    for (const auto& [language, names] : {std::pair<QString, QStringList>{"en", {"Atom", "Shells", "Middle shell"}},
                                          {"pt", {"Átomo", "Camadas", "Camada do meio"}}}) {
        animator::Locale::setLang(language);
        QStringList read;
        for (const auto& step : trail)
            read << step->name();
        EXPECT_EQ(read, names);
    }
}

TEST_F(RecordingFile, SavedAgainItKeepsItsFramesAndTakesItsSubtitles) {
    ProjectHandler::openFile(runtime::desktopPath("orbit.lpl"));
    ASSERT_TRUE(opened());
    player().setSubtitles({make<animator::Subtitle>("Round it goes", 5, 20)});
    const auto state = praxel().serialize();
    ASSERT_TRUE(state);

    // Back to a model of the catalogue, then the state as the shell hands over a project file.
    shown = nullptr;
    praxel().appController()->loadById("praxel.molecule");
    ASSERT_TRUE(opened());
    shown = nullptr;
    auto file = make<ProjectFile>();
    file->setName("orbit");
    file->serialized = state;
    // Saving a project writes the module's version over the state's.
    file->serialized->version = "2.1";
    QStringList outcome;
    praxel()
        .restoreHandler()
        ->restore(file)
        .onComplete({Owner::none(), [&] { outcome << "complete"; }})
        .onError({Owner::none(), [&](const QString& message) { outcome << "error " + message; }});
    ASSERT_TRUE(opened());
    EXPECT_EQ(outcome, QStringList{"complete"});
    EXPECT_EQ(player().totalFrames(), frames + 1);
    player().updatePlayhead(10, false);
    EXPECT_TRUE(captionShows("Round it goes"));
    EXPECT_NEAR(partShown()->x(), startX + 11, 0.01) << "placements are stored in small steps";
    player().updatePlayhead(30, false);
    EXPECT_FALSE(captionShows("Round it goes"));
}

} // namespace
} // namespace lm::lessons

namespace lm::lessons {
namespace {

/// The atom recorded while its own lesson plays, as a teacher records a lesson, kept by the answer Yes on closing.
struct PlayingTake : PraxelProgram<> {
    void SetUp() override {
        player().callbackPlay();
        praxel().startRecordModus();
        advance(600ms);
        const auto recorder = test::findAll<SceneAnimationRecorder>(stage()).front();
        const auto bar = recorder->uiController();
        bar->callbackStartRecord();
        // Each frame records the scene as the frame before left it; the camera has taken a step more by then.
        for (int frame = 0; frame < 40; ++frame) {
            electrons.push_back(named("Electron")->position());
            cameras.push_back(View3DManager::rootLayer()->view()->camera()->position());
            praxel().cameraController()->rotateBy({0, 20, 0});
            advanceFrames(1);
        }
        bar->callbackStopRecord();
        ASSERT_NO_FATAL_FAILURE(closeRecorderKeepingTheTake(*recorder, "take.lpl"));
    }

    PraxelModule& praxel() { return module<PraxelModule>(); }
    IPlayerRecorderController& player() { return *praxel().mainUI()->player(); }
    Ref<engine::Node> named(const QString& name) {
        return animator::test::nodeNamed(praxel().appController()->lplController()->currentAni()->sceneContainer(),
                                         name);
    }
    std::vector<engine::Vector3> electrons, cameras;
};

TEST_F(PlayingTake, PlayedAgainEveryRecordedObjectMovesAsItDid) {
    ASSERT_GT(glm::distance(electrons.front(), electrons.back()), 1) << "the lesson moved the electron";
    ASSERT_GT(glm::distance(cameras.front(), cameras.back()), 1) << "the camera turned";
    Ref<Object> shown;
    praxel().on(LPLEvent::LPL_LOADED, Owner::none(), [&](const Ref<Object>& model) { shown = model; });
    ProjectHandler::openFile(runtime::desktopPath("take.lpl"));
    ASSERT_TRUE(advanceUntil([&] { return shown && !BusyIndicator::isOpen(); }, 20s));
    advance(1s);
    EXPECT_EQ(player().playHead(), 0);

    // Played, not sought: at each frame the electron stands where it stood then, and it goes round.
    const auto play = [&](int ticks, auto check) {
        player().callbackPlay();
        for (int tick = 0; tick < ticks; ++tick) {
            advanceFrames(1);
            const int frame = player().playHead();
            ASSERT_LT(frame, static_cast<int>(electrons.size()));
            check(frame);
        }
        player().callbackPause();
    };
    std::vector<int> frames;
    play(30, [&](int frame) {
        frames.push_back(frame);
        EXPECT_LT(glm::distance(named("Electron")->position(), electrons[frame]), 0.01) << "frame " << frame;
    });
    EXPECT_TRUE(std::ranges::is_sorted(frames));
    EXPECT_GT(glm::distance(electrons[frames.front()], electrons[frames.back()]), 1) << "it moves";

    // Locked, the view is the recorded camera's, which goes its recorded way as the take plays, beside the camera
    // that the recorder saw turn.
    player().callbackCameraLock(true);
    const auto camera = [] { return View3DManager::rootLayer()->view()->camera()->position(); };
    std::vector<engine::Vector3> sought;
    for (int frame = 0; frame < 30; ++frame) {
        player().updatePlayhead(frame, false);
        advance(100ms);
        sought.push_back(camera());
        EXPECT_LT(glm::distance(camera(), cameras[frame]), glm::distance(cameras[frame], cameras[frame + 1]) + 0.3)
            << "frame " << frame;
    }
    EXPECT_GT(glm::distance(sought.front(), sought.back()), 1);
    player().updatePlayhead(0, false);
    advance(100ms);
    play(29, [&](int frame) {
        EXPECT_LT(glm::distance(camera(), sought[frame]), 0.01) << "frame " << frame;
        EXPECT_LT(glm::distance(named("Electron")->position(), electrons[frame]), 0.01) << "frame " << frame;
    });
}

} // namespace
} // namespace lm::lessons
