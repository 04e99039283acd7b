/*
 * Runs a complete lesson module in the shell and checks its start, the choice and loading of
 * models, and the saving and restoring of projects, including those that fail. The fixture stores
 * the sample resources before a module starts, and begin() opens the module, closes the chooser it
 * offers and logs load results in heard. Tests choose a model by sending the chooser's own
 * notification, or hand a serialized project to a restore handler, and step time until the result
 * is logged. Between two choices they let time pass, because the module ignores a choice that
 * follows too soon.
 */
#include "animator/labels/label_3d.h"
#include "animator/labels/label_controller.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/globals/path.h"
#include "foundation/globals/session.h"
#include "lessons/chooser/lpl_model_chooser.h"
#include "lessons/controller/app_controller.h"
#include "lessons/module/praxel_module.h"
#include "lessons/view/main_ui.h"
#include "lessons/view/player_switch.h"
#include "model/config/config.h"
#include "model/events/lpl_event.h"
#include "platform/codec/compression.h"
#include "platform/display/texture/asset_manager.h"
#include "platform/runtime/files.h"
#include "praxel_program.h"
#include "projects/format/file_refusal.h"
#include "projects/format/project_serializer.h"
#include "sample_files.h"
#include "services/lang/term.h"
#include "shell/menubar/ui_main_menubar.h"
#include "shell/navigation/screen_manager.h"
#include "support/find.h"
#include "support/shell/sample_module.h"
#include "support/shell/shell_harness.h"
#include "support/test_server.h"
#include "viewmanager/cameracontroller/lm_camera_controller.h"

namespace lm::lessons {
namespace {

constexpr Notification ON_LPL_CHOOSER_SELECT{"ON_LPL_CHOOSER_SELECT"};

const QString ATOM = "praxel.female.atom", MOLECULE = "praxel.molecule", CRYSTAL = "praxel.crystal";

/// The sample module with its resources stored as if the service had sent them before: no service is set.
struct LessonModules : test::ShellHarness {
    LessonModules() { storeSampleResources(*this); }

    // Starts the module and leaves it with no model shown and no chooser open. The load handlers
    // are attached after the start, so heard holds only what the test itself brings about.
    PraxelModule& begin() {
        auto info = describe(moduleClass<PraxelModule>());
        info->id = "praxel";
        start(info, true);
        auto& praxel = module<PraxelModule>();
        // With nothing to open, the module offers its models.
        EXPECT_TRUE(LPLModelChooser::current());
        LPLModelChooser::close();
        praxel.on(LPLEvent::LPL_LOADED, Owner::none(),
                  [this](const Ref<Object>& model) { heard << "loaded " + as<ILPLAsset>(model)->id(); });
        praxel.on(LPLEvent::LPL_LOAD_ERROR, Owner::none(), [this](const QString&) { heard << "error"; });
        return praxel;
    }
    // Sends what the chooser would send, without its dialog. A chooser that happens to be open is
    // therefore not closed by this and has to be closed separately.
    void choose(const QString& id) {
        NotificationCenter::dispatchEvent(
            {}, ON_LPL_CHOOSER_SELECT,
            Ref<Object>(module<PraxelModule>().appController()->modelManager().getAsset(id)));
    }
    // An error ends the wait early, and the second condition then turns it into false. heard is
    // not emptied here, so an earlier entry for the same id counts as well; clear it before
    // loading the same model again.
    bool loaded(const QString& id) {
        return advanceUntil([&] { return heard.contains("loaded " + id) || heard.contains("error"); }, 20s) &&
               heard.contains("loaded " + id);
    }
    /// A project file as the shell hands one over when it opens it.
    static Ref<ProjectFile> fileOf(const Ref<SerializedObject>& state) {
        auto file = make<ProjectFile>();
        file->serialized = state;
        return file;
    }
    // Closes the modals from the top down and returns the first text of each. The limit of five
    // ends the loop even if closing one keeps bringing up another.
    QStringList takeAlerts() {
        QStringList messages;
        while (Modal::current() && messages.size() < 5) {
            messages << test::visibleTexts(*Modal::current()).value(0);
            Modal::current()->close();
            advance(500ms);
        }
        return messages;
    }

    QStringList heard;
};

TEST_F(LessonModules, PraxelStartsWithTheCatalogueOfItsVersionItsIconsAndItsNotes) {
    auto& praxel = begin();
    const auto& models = praxel.appController()->modelManager().list();
    EXPECT_EQ(models.size(), 6u) << "version 2.1 takes the entry of 2.0.0";
    ASSERT_TRUE(praxel.taxonomyModel());
    EXPECT_TRUE(praxel.taxonomyModel()->getNode(ATOM)->isAvailable());
    EXPECT_TRUE(assets().getTexture("icon_nucleus")) << "the module's atlas is registered";
    EXPECT_FALSE(praxel.moduleAssets()->extras.value(PraxelModule::ABOUT_EXTRA).isEmpty());
    EXPECT_FALSE(BusyIndicator::isOpen());

    ASSERT_TRUE(praxel.mainUI()->switchModelButton());
    EXPECT_EQ(praxel.mainUI()->switchModelButton()->tooltip(), "Change model");
    EXPECT_EQ(MainUI::tooltipTermFor("someone.else"), "");

    const auto versions = praxel.getVersionData();
    // One entry for the module itself and one for each of its six models, with the module first.
    ASSERT_EQ(versions.size(), 7u);
    EXPECT_EQ(versions[0]->toString(), "praxel:2.1");
    EXPECT_EQ(versions[1]->id, ATOM);
}

TEST_F(LessonModules, TheCameraLightsTheLessonsAndADeveloperSeesACubeAtTheOriginUntilTheModuleGoes) {
    // Set before the module opens, because it changes how the module starts: the cube appears and
    // the chooser comes later.
    Config::developer().isDeveloperModus = true;
    auto info = describe(moduleClass<PraxelModule>());
    info->id = "praxel";
    startPlatform();
    openModule(info);
    // Held beyond the life of its module, so that the test can see what the module took out of the
    // scene when it went.
    const auto scene = module<PraxelModule>().view3D()->scene();
    EXPECT_TRUE(scene->useCameraLights());
    const auto cubes = [&] {
        return std::ranges::count_if(scene->children(), [](const auto& child) { return child->kind() == "WireBox"; });
    };
    EXPECT_EQ(cubes(), 1);
    // Passes the delay of one second with half a second to spare.
    advance(1500ms);
    EXPECT_TRUE(LPLModelChooser::current()) << "a developer's module starts a second later";

    openModule(describe(moduleClass<test::SampleModule>()));
    settle();
    advance(3s);
    ASSERT_TRUE(dynamic_cast<test::SampleModule*>(ApplicationModule::instance()));
    EXPECT_FALSE(scene->useCameraLights()) << "the next module's scene is its own";
    EXPECT_EQ(cubes(), 0);
}

TEST_F(LessonModules, TheSwitchButtonOpensOneChooserAndNothingOnceTheViewIsGone) {
    auto& praxel = begin();
    advance(500ms);
    const auto button = praxel.mainUI()->switchModelButton();
    ASSERT_TRUE(button);
    click(button);
    advance(500ms);
    // The open chooser now covers the stage, so the button's event is dispatched directly rather
    // than by a touch.
    button->dispatch(kit::Button::TRIGGERED);
    advance(500ms);
    EXPECT_EQ(test::findAll<LPLModelChooser>(stage()).size(), 1u);
    LPLModelChooser::close();
    advance(500ms);

    // The button is still held here after its view is destroyed, so a late trigger can reach it
    // and must find no one to answer.
    praxel.mainUI()->destroy();
    button->dispatch(kit::Button::TRIGGERED);
    advance(500ms);
    EXPECT_FALSE(LPLModelChooser::current());
}

TEST_F(LessonModules, AChosenModelLoadsAndASecondChoiceWithinTheBlockIsIgnored) {
    auto& praxel = begin();
    choose(ATOM);
    // Follows in the same instant, within the time in which a further choice is ignored. The log
    // must therefore hold the atom alone.
    choose(MOLECULE);
    ASSERT_TRUE(loaded(ATOM));
    // Lets the block pass. Without this wait the next choice would be ignored as well.
    advance(500ms);
    EXPECT_EQ(heard, QStringList{"loaded " + ATOM});
    EXPECT_EQ(praxel.currentLPL()->id(), ATOM);
    choose(MOLECULE);
    EXPECT_TRUE(loaded(MOLECULE)) << "once the block has lifted";
}

// Leaves the module in the middle of a request, once for a model and once for a project. In both
// cases the overlay must close and its lock must be released, as the module that would have done
// so later is gone.
TEST_F(LessonModules, LeftWhileAModelOrAProjectLoadsTheModuleTakesTheBusyOverlayAlong) {
    auto info = describe(moduleClass<PraxelModule>());
    info->id = "praxel";
    startPlatform();
    const QString apps = ScreenManager::actualScreen()->id();
    // The model is not stored, and the service stops half-way through the answer to its version.
    test::TestServer server;
    // Removes the stored files of the atom, so that choosing it has to ask the server.
    for (QDirIterator files(storagePath("resources"), {ATOM + "*"}, QDir::Files); files.hasNext();)
        runtime::removePath(files.next());
    for (const bool project : {false, true}) {
        SCOPED_TRACE(project ? "a project" : "a model");
        openModule(info);
        auto& praxel = module<PraxelModule>();
        LPLModelChooser::close();
        advance(500ms);
        server.answer("/resources/" + ATOM + "/none/latest",
                      {.body = QByteArray(4096, ' '), .delivery = test::TestServer::Delivery::Stalls});
        Path::setDomainServices(server.url());
        session().serviceReachable = true;
        // One server serves both rounds, so the request is recognised by the count rising above
        // this value, not by its being there at all.
        const std::size_t asked = server.requests().size();
        if (project) {
            // Opened while the overlay is up, as from a file at the module's start, the project holds a lock on it.
            BusyIndicator::show();
            auto state = make<animator::LPLProject>();
            state->currentModelId = ATOM;
            // Asks for version 9.0 of the atom, so that the project too depends on an answer from
            // the server.
            state->versionData = std::vector<Ref<VersionData>>{make<VersionData>(ATOM, 9, 0)};
            praxel.restoreHandler()->restore(fileOf(animator::LPLProjectSerializer().serialize(state)));
        } else {
            choose(ATOM);
        }
        ASSERT_TRUE(waitUntil([&] { return server.requests().size() > asked; }));
        advance(500ms);
        ASSERT_TRUE(BusyIndicator::isOpen());
        // Withdrawn before the module is left, so the second round opens its module with the
        // service out of reach, as the first did.
        session().serviceReachable = false;
        ScreenManager::getInstance().goBack();
        settle();
        EXPECT_EQ(ScreenManager::actualScreen()->id(), apps);
        // It fades for 0.4 s once the screen has changed.
        EXPECT_TRUE(advanceUntil([] { return !BusyIndicator::isOpen(); }, 1s))
            << "the overlay would take every touch for good";
        EXPECT_FALSE(BusyIndicator::isLocked());
    }
    server.release();
}

// The player is marked as changed while no model is shown, and that alone asks for no saving. The
// same mark counts as soon as the atom is loaded, and clearing it ends the need.
TEST_F(LessonModules, UnsavedWorkCountsOnlyWhileAModelIsShown) {
    auto& praxel = begin();
    const auto player = praxel.mainUI()->player();
    ASSERT_TRUE(player) << "the player's bar, through the lessons' slot";
    player->setDirty(true);
    EXPECT_FALSE(praxel.needsSaveBeforeExit());
    choose(ATOM);
    ASSERT_TRUE(loaded(ATOM));
    EXPECT_TRUE(praxel.needsSaveBeforeExit());
    player->setDirty(false);
    EXPECT_FALSE(praxel.needsSaveBeforeExit());
}

TEST_F(LessonModules, AProjectComesBackWithItsModelCameraAndLabels) {
    auto& praxel = begin();
    choose(MOLECULE);
    ASSERT_TRUE(loaded(MOLECULE));
    // The project and the camera are taken at the same moment, so the string can later be compared
    // with what the restored project produces.
    const auto state = praxel.serialize();
    const QString camera = praxel.cameraController()->serialize();

    advance(500ms);
    choose(ATOM);
    ASSERT_TRUE(loaded(ATOM));
    // Plants labels on a model that is neither shown nor named as current by the project. Their
    // removal proves that restoring reaches the whole catalogue.
    praxel.appController()->modelManager().getAsset(CRYSTAL)->extras().set("labels", Value::map({{"stale", 1}}));
    // Moves the camera away from the saved position; otherwise the comparison at the end could
    // succeed without anything being restored.
    praxel.cameraController()->fitToObject(nullptr);

    const auto restorer = praxel.restoreHandler();
    ASSERT_TRUE(restorer);
    QStringList outcome;
    restorer->restore(fileOf(state))
        .onComplete({Owner::none(), [&] { outcome << "complete"; }})
        .onError({Owner::none(), [&](const QString& message) { outcome << "error " + message; }});
    EXPECT_TRUE(praxel.restoreHandler()) << "a second project is answered";
    ASSERT_TRUE(loaded(MOLECULE));
    EXPECT_EQ(outcome, QStringList{"complete"});
    EXPECT_EQ(praxel.currentLPL()->id(), MOLECULE);
    EXPECT_EQ(praxel.cameraController()->serialize(), camera);
    EXPECT_TRUE(praxel.appController()->modelManager().getAsset(CRYSTAL)->extras().get("labels").isNull())
        << "a project's labels replace those of every model";
    EXPECT_FALSE(praxel.loadingProject());
    advance(500ms);
    EXPECT_FALSE(BusyIndicator::isOpen()) << "once it has faded";
}

/// A project opens alike from this computer and from the cloud. Whatever it held of a model's labels, and whatever was
/// shown before it, New gives each model the labels of its own file again: the atom names its nucleus.
TEST_F(LessonModules, NewGivesAModelTheLabelsOfItsOwnFileAfterAProjectThatHadOthers) {
    auto& praxel = begin();
    auto project = make<animator::LPLProject>();
    project->currentModelId = ATOM;
    // The atom as a slide without labels left it.
    project->labels = Value::map({{ATOM, Value::map({{"showingLabels", true}})}});
    const auto state = animator::LPLProjectSerializer().serialize(project);
    // Asks for the current animation at each call, because the labels belong to the model shown
    // and that changes within the loop.
    const auto labels = [&] { return praxel.appController()->lplController()->currentAni()->labels(); };
    // First with nothing shown, so that the atom is read for the project; then over the molecule, the atom kept.
    for (const QString& before : {QString(), MOLECULE}) {
        SCOPED_TRACE(before.isEmpty() ? "nothing shown before" : "the molecule shown before");
        if (!before.isEmpty()) {
            choose(before);
            ASSERT_TRUE(loaded(before));
            advance(1s);
        }
        // The atom is loaded several times in this test. Without clearing, the entry of an earlier
        // load would end the wait.
        heard.clear();
        praxel.restoreHandler()->restore(fileOf(state));
        ASSERT_TRUE(loaded(ATOM));
        advance(1s);
        // The project names labels for the atom but no label entries, so the nucleus label of the
        // model's own file must be absent.
        ASSERT_FALSE(labels()->getLabelById("label_nucleus")) << "the project's labels";

        ProjectHandler::newProject();
        advance(1s);
        ASSERT_TRUE(LPLModelChooser::current());
        heard.clear();
        choose(ATOM);
        ASSERT_TRUE(loaded(ATOM));
        // choose() goes past the dialog, so the chooser that the new project opened is still up
        // and is closed here.
        LPLModelChooser::close();
        advance(1s);
        const auto nucleus = labels()->getLabelById("label_nucleus");
        ASSERT_TRUE(nucleus);
        EXPECT_TRUE(labels()->isVisible());
        EXPECT_TRUE(nucleus->visible());
        // Neither the restored project nor the new one may leave a trace that asks the user to
        // save.
        EXPECT_FALSE(praxel.needsSaveBeforeExit());
    }
}

TEST_F(LessonModules, TheSavedCameraComesAfterTheElementStatesWhoseSelectionFitsTheCamera) {
    auto& praxel = begin();
    choose(ATOM);
    ASSERT_TRUE(loaded(ATOM));
    const auto nucleus =
        praxel.appController()->lplController()->currentAni()->sceneElements()->model()->getElement("Nucleus");
    ASSERT_TRUE(nucleus);
    nucleus->select();
    advance(3s);
    praxel.cameraController()->fitToObject(praxel.appController()->lplController()->currentAni()->sceneContainer(), 3);
    // The camera eases to its goal, so it has to be at rest before its position is saved as the
    // expected one.
    advance(3s);
    const QString saved = praxel.cameraController()->serialize();
    const auto state = praxel.serialize();
    // Makes sure that the project really holds a state for the nucleus. Without it, restoring
    // would select nothing, and the order of selection and camera would go untested.
    ASSERT_TRUE(animator::LPLProjectSerializer().deserialize(*state)->elementStates.contains("Nucleus"));

    nucleus->select();
    advance(3s);
    praxel.restoreHandler()->restore(fileOf(state));
    advance(3s);
    EXPECT_FALSE(praxel.loadingProject());
    EXPECT_TRUE(nucleus->isSelected()) << "the saved selection";
    // Restoring the selection moves the camera to fit the element. The saved camera survives only
    // if it is applied after that.
    EXPECT_EQ(praxel.cameraController()->serialize(), saved) << "and the saved camera, not the selection's fit";
}

TEST_F(LessonModules, AProjectWithASelectedSlideOpensTheSlidesPanelAtIt) {
    auto& praxel = begin();
    choose(ATOM);
    ASSERT_TRUE(loaded(ATOM));
    auto project = make<animator::LPLProject>();
    project->currentModelId = ATOM;
    project->slides = std::vector<Ref<animator::SlideData>>{make<animator::SlideData>(), make<animator::SlideData>()};
    // Counted from zero, so this is the second of the two slides, and the same number must arrive
    // with the notification.
    project->currentSlide = 1;
    QList<int> opened;
    NotificationCenter::addEventListener(NotificationCenter::OPEN_SLIDES_PANEL, Owner::none(),
                                         [&](NotificationEvent& event) {
                                             const auto* index = event.data<int>();
                                             // A notification without an index is logged as -99,
                                             // which is no slide's index, so it shows up as a
                                             // mismatch instead of a null access.
                                             opened << (index ? *index : -99);
                                         });
    praxel.restoreHandler()->restore(fileOf(animator::LPLProjectSerializer().serialize(project)));
    advance(3s);
    EXPECT_EQ(opened, QList<int>{1});
    EXPECT_EQ(praxel.mainUI()->player()->slides().size(), 2u);
}

TEST_F(LessonModules, ASecondProjectWhileTheFirstOpensIsRefused) {
    auto& praxel = begin();
    choose(ATOM);
    ASSERT_TRUE(loaded(ATOM));
    const auto state = praxel.serialize();
    // Both handlers are taken before either restores anything. The second is refused even though
    // it is the first to be used, so the claim goes with being handed out first.
    const auto first = praxel.restoreHandler();
    const auto second = praxel.restoreHandler();
    QStringList outcome;
    second->restore(fileOf(state)).onError({Owner::none(), [&](const QString& message) {
                                                outcome << "error " + message;
                                            }});
    EXPECT_EQ(outcome, QStringList{"error "}) << "the module tells the user itself";
    EXPECT_EQ(takeAlerts(), QStringList{"Another project is still being opened."});
    // The refusal must not harm the first handler, which still completes its project.
    first->restore(fileOf(state));
    EXPECT_TRUE(advanceUntil([&] { return !praxel.loadingProject(); }));
}

TEST_F(LessonModules, AProjectWhoseModelFailsEndsWithAnErrorAndIsNotAppliedLater) {
    auto& praxel = begin();
    choose(ATOM);
    ASSERT_TRUE(loaded(ATOM));
    auto project = make<animator::LPLProject>();
    project->currentModelId = "praxel.unknown";
    // A value of the project that would have to be applied after loading. The project fails, so it
    // must not be carried over to the model chosen next.
    project->frame = 7;
    QStringList outcome;
    praxel.restoreHandler()
        ->restore(fileOf(animator::LPLProjectSerializer().serialize(project)))
        .onComplete({Owner::none(), [&] { outcome << "complete"; }})
        .onError({Owner::none(), [&] { outcome << "error"; }});
    ASSERT_TRUE(advanceUntil([&] { return !outcome.isEmpty(); }, 20s));
    EXPECT_EQ(outcome, QStringList{"error"});
    EXPECT_FALSE(praxel.loadingProject());
    takeAlerts();

    heard.clear();
    // The failed project's alerts are gone, and the module needs time before it accepts a choice
    // again.
    advance(500ms);
    choose(MOLECULE);
    ASSERT_TRUE(loaded(MOLECULE));
    EXPECT_EQ(outcome, QStringList{"error"}) << "the next model is not taken for the project";
    EXPECT_TRUE(praxel.restoreHandler()) << "and the next project gets a restorer";
    takeUncaughtErrors();
}

// The project names "praxel.gone" as its model, and its slides name "praxel.lost" twice with the
// atom between them. The message lists the two unknown ids once each, the project's own model
// first, and leaves out the atom, which is available.
TEST_F(LessonModules, AProjectNamingUnknownModelsListsEachOnce) {
    auto& praxel = begin();
    choose(ATOM);
    ASSERT_TRUE(loaded(ATOM));
    auto project = make<animator::LPLProject>();
    project->currentModelId = "praxel.gone";
    std::vector<Ref<animator::SlideData>> slides;
    for (const QString& id : {QString("praxel.lost"), ATOM, QString("praxel.lost")}) {
        slides.push_back(make<animator::SlideData>());
        slides.back()->lplModelId = id;
    }
    project->slides = slides;
    QString failure = "none";
    praxel.restoreHandler()
        ->restore(fileOf(animator::LPLProjectSerializer().serialize(project)))
        .onError({Owner::none(), [&](const QString& message) { failure = message; }});
    EXPECT_EQ(failure, "") << "the restorer fails without a message of its own";
    EXPECT_EQ(takeAlerts(), QStringList{"The project could not be loaded.\n\nModel not available: praxel.gone\n"
                                        "Model not available: praxel.lost"});
    // The check comes before anything is replaced, so the model that was on show stays.
    EXPECT_EQ(praxel.currentLPL()->id(), ATOM);
}

TEST_F(LessonModules, AProjectOfAnotherMajorFetchesThatVersionAndANewProjectGoesBackToTheCatalogues) {
    auto& praxel = begin();
    auto project = make<animator::LPLProject>();
    project->currentModelId = ATOM;
    // The project asks for version 1.0 of the atom, a different major from the one in the
    // catalogue, so the module has to fetch it and exchange the asset.
    project->versionData =
        std::vector<Ref<VersionData>>{make<VersionData>("praxel", 2, 1), make<VersionData>(ATOM, 1, 0)};
    // Kept to be compared with the asset after the exchange and again after the restart.
    const auto catalogues = praxel.appController()->modelManager().getAsset(ATOM);
    QStringList outcome;
    praxel.restoreHandler()
        ->restore(fileOf(animator::LPLProjectSerializer().serialize(project)))
        .onComplete({Owner::none(), [&] { outcome << "complete"; }});
    ASSERT_TRUE(loaded(ATOM));
    EXPECT_EQ(outcome, QStringList{"complete"});
    const auto swapped = praxel.currentLPL();
    EXPECT_NE(swapped, catalogues);
    EXPECT_EQ((std::pair{swapped->majorVersion(), swapped->minorVersion()}), (std::pair{1, 0}));
    // The exchanged asset points to the same taxonomy node, but the node keeps pointing to the
    // catalogue's asset. The link is thus deliberately one-way while the project is open.
    EXPECT_EQ(swapped->taxonomyNode(), catalogues->taxonomyNode());
    EXPECT_EQ(catalogues->taxonomyNode()->lplmodel.lock(), catalogues) << "the chooser still offers the catalogue's";

    praxel.restart();
    advance(500ms);
    EXPECT_TRUE(LPLModelChooser::current()) << "a new project begins with the chooser";
    // The restart drops the exchanged asset, and the manager answers with the very object from
    // before.
    EXPECT_EQ(praxel.appController()->modelManager().getAsset(ATOM), catalogues);
    LPLModelChooser::close();

    auto missing = make<animator::LPLProject>();
    missing->currentModelId = CRYSTAL;
    // Version 7.0 of the crystal is not among the stored resources and no service is set, so the
    // request has to fail.
    missing->versionData = std::vector<Ref<VersionData>>{make<VersionData>(CRYSTAL, 7, 0)};
    praxel.restoreHandler()
        ->restore(fileOf(animator::LPLProjectSerializer().serialize(missing)))
        .onError({Owner::none(), [&] { outcome << "error"; }});
    // outcome already holds the "complete" of the first project, so the second entry is the one
    // waited for.
    ASSERT_TRUE(advanceUntil([&] { return outcome.size() == 2; }, 20s));
    EXPECT_EQ(outcome.last(), "error") << "a version that cannot be fetched";
    takeAlerts();
    takeUncaughtErrors();
}

TEST_F(LessonModules, AnUnreadableProjectStateEndsTheRestorerAndIsToldByTheFilesNameOverTheChooser) {
    auto& praxel = begin();
    auto state = make<SerializedObject>();
    // Cannot be read as a project, so the restorer fails before a model is looked for.
    state->data = "garbage";
    auto file = fileOf(state);
    // The alert names the file, so the expected text is built from this same name.
    file->setName("lesson.smp");
    QStringList outcome;
    praxel.restoreHandler()->restore(file).onError(
        {Owner::none(), [&](const QString& message) { outcome << "error " + message; }});
    EXPECT_EQ(outcome, QStringList{"error "}) << "the module tells the user itself";
    EXPECT_FALSE(praxel.loadingProject());
    // The failure leads back to the chooser, which arrives some time later. The alert has to end
    // up above it, whichever of the two was opened first.
    ASSERT_TRUE(advanceUntil([] { return bool(LPLModelChooser::current()); }, 5s));
    advance(500ms);
    ASSERT_TRUE(Modal::current());
    EXPECT_NE(Modal::current(), LPLModelChooser::current().get()) << "the alert is on top";
    EXPECT_EQ(takeAlerts().value(0), FileRefusal::damaged("lesson.smp"));
    EXPECT_TRUE(praxel.restoreHandler()) << "the next project gets a restorer";
}

/// A recording whose scene or animation does not read passes for a lesson until it is decoded.
TEST_F(LessonModules, ARecordingThatDoesNotShowIsToldByItsNameOverTheChooserThatComesBack) {
    auto& praxel = begin();
    const std::vector<std::pair<const char*, void (*)(animator::LPLData&)>> damages{
        {"scene", [](animator::LPLData& payload) { payload.awdData = "no scene at all"; }},
        {"animation",
         [](animator::LPLData& payload) {
             // The text is packed properly, so unpacking it succeeds and the damage shows only
             // when the animation itself is read.
             payload.aniData = codec::compress("no animation at all", codec::Compression::Lzma);
         }},
    };
    for (const auto& [part, damage] : damages) {
        SCOPED_TRACE(part);
        // Takes an intact recording apart, damages one part and packs it again, so that the file
        // still passes for a lesson on opening.
        auto state = AnimationSerializer::deserialize(runtime::readFile(sampleModelFile("praxel.crystal")))->serialized;
        animator::LPLData payload(state->bytes());
        damage(payload);
        state->data = payload.getConsolidatedData();
        auto file = fileOf(state);
        file->setName("broken");
        // The alert uses the file name from this path, "broken.lpl", and not the bare name
        // "broken" set above.
        file->setLocalFilePath("/lessons/broken.lpl");
        praxel.restoreHandler()->restore(file);
        // Waits for both conditions: the chooser must be back, and the overlay of the failed load
        // must be gone, before the alert can be answered by a click.
        ASSERT_TRUE(advanceUntil([] { return LPLModelChooser::current() && !BusyIndicator::isOpen(); }, 20s));
        advance(500ms);

        ASSERT_TRUE(Modal::current());
        EXPECT_NE(Modal::current(), LPLModelChooser::current().get()) << "the alert is on top";
        EXPECT_TRUE(test::visibleTexts(stage()).contains(FileRefusal::damaged("broken.lpl")));
        const auto ok = test::findButton(stage(), "OK");
        ASSERT_TRUE(ok);
        click(ok);
        advance(500ms);
        EXPECT_EQ(Modal::current(), LPLModelChooser::current().get()) << "answered, it leaves the chooser";
        EXPECT_TRUE(LPLModelChooser::current()->visible());
        // Clears the stage for the second damage, whose wait would otherwise be met by the chooser
        // of the first.
        LPLModelChooser::close();
        advance(500ms);
    }
    takeUncaughtErrors();
}

TEST_F(LessonModules, AppDataWithoutVersionsStartsTheModuleWithAnEmptyCatalogue) {
    auto cached = make<LPLModuleAssets>();
    cached->setAppData(R"(<app><taxonomy><node id="top" level="do"><node id="m"/></node></taxonomy></app>)");
    // Placed in the cache before the module starts, so that the module takes these assets and not
    // the sample resources stored by the fixture.
    LPLModuleAssets::addCache("praxel", cached);
    auto& praxel = begin();
    ASSERT_TRUE(praxel.appController());
    EXPECT_TRUE(praxel.appController()->modelManager().list().empty());
    // The taxonomy is there although no model is, so the module can run with an empty catalogue.
    EXPECT_TRUE(praxel.taxonomyModel()->getNode("m"));
    advance(500ms);
    EXPECT_FALSE(BusyIndicator::isOpen());
    EXPECT_FALSE(praxel.initializer()) << "cached assets need no loading";
    takeUncaughtErrors();
}

} // namespace
} // namespace lm::lessons
