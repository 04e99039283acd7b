#include "lessons/module/lpl_module_base.h"

#include "animator/codec/encoders.h"
#include "animator/labels/label_controller.h"
#include "animator/lang/locale.h"
#include "animator/records/class_aliases.h"
#include "animator/records/slide_data.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/util/log.h"
#include "lessons/chooser/lpl_model_chooser.h"
#include "lessons/controller/app_controller.h"
#include "lessons/hooks.h"
#include "lessons/view/main_ui.h"
#include "lessons/view/player_switch.h"
#include "model/config/config.h"
#include "model/events/lpl_event.h"
#include "model/records/user.h"
#include "platform/codec/byte_stream.h"
#include "platform/display/texture/asset_manager.h"
#include "platform/display/texture/texture_atlas.h"
#include "platform/engine/line_set.h"
#include "platform/runtime/background_work.h"
#include "platform/runtime/device.h"
#include "projects/format/file_refusal.h"
#include "services/lang/language.h"
#include "services/lang/term.h"
#include "shell/modules/module_commands.h"
#include "viewmanager/cameracontroller/lm_camera_controller.h"
#include "viewmanager/view_3d_layer.h"
#include "viewmanager/view_3d_manager.h"

#include <QScopeGuard>

#include <algorithm>

namespace lm::lessons {
namespace {

using animator::LPLProject;

QString userLanguage() {
    const auto chosen = Config::IS_STANDALONE_APP() ? nullptr : User::getInstance().language();
    if (chosen && !chosen->abbreviation.isEmpty())
        return chosen->abbreviation;
    return runtime::device().language.section('-', 0, 0);
}

/// The developer's cube: a little larger than a lesson's models, in a colour that none of them uses.
constexpr double DEBUG_CUBE_SIZE = 20;
constexpr Rgb DEBUG_CUBE_COLOR = 0xFF00FF;

/// A state whose bytes a worker makes, which takes seconds for a long take; the save waits for them.
Ref<SerializedObject> stateMadeAway(runtime::BackgroundWork::Work work) {
    auto state = make<SerializedObject>();
    state->isReadyForSaving = false;
    runtime::BackgroundWork::start(std::move(work),
                                   {state, [](double fraction) { BusyIndicator::setProgress(fraction); }},
                                   {state, [state = state.get()](const runtime::BackgroundWork::Outcome& outcome) {
                                        try {
                                            state->data = outcome();
                                        } catch (const std::exception& error) {
                                            Log::error("LPLModuleBase.serialize()", error.what());
                                            state->hasFailed = true;
                                        }
                                        state->isReadyForSaving = true;
                                    }});
    return state;
}

QString notAvailable(const QString& id) {
    return LPLTerms::LPL_NOT_AVAILABLE() + ": " + id;
}

/// The answer to a second project while the first is still being opened. It tells the user why itself: the shell
/// takes a restorer's own message for the module's account of a damaged file.
class RefusedRestorer final : public AbstractProjectFileRestorer {
public:
    AbstractProjectFileRestorer& restore(const Ref<ProjectFile>&) override {
        Modal::alert(term("lpl::PROJECT_STILL_OPENING"));
        error();
        return *this;
    }
};

/// A saved recording holds a lesson where a project holds its state. A lesson begins with the id of the encoder that
/// wrote its animation, a project state with the version of its own layout; the state's version is no guide, since
/// saving a project writes the module's version there. Only scene animations show here.
bool holdsLesson(const SerializedObject& state) {
    QString id;
    try {
        id = state.reader().readText();
    } catch (const codec::FormatError&) {
        return false;
    }
    return id != animator::Encoders::LATEST_WB_ENCODER && animator::Encoders::getEncoder(id);
}

/// The recording as a model of its own, named after the file. It brings its payload as the shell read it from the file,
/// which a catalogue model holds in a file of its own.
Ref<ILPLAsset> recordingOf(const ProjectFile& file) {
    auto recording = make<LPLAssetBase>();
    recording->setId(file.name());
    recording->setPayload(file.serialized->bytes());
    // The recorder stores the view's camera after the cameras of the lesson it was made over: locked, the camera
    // shows the recording as it was seen.
    recording->cache().set(LPLController::CACHEKEY_LOCKED_CAMERA, -1);
    return recording;
}

} // namespace

AbstractProjectFileRestorer& LPLProjectLoaderPromise::restore(const Ref<ProjectFile>& projectFile) {
    const auto self = ref(this);
    auto* module = _module;
    if (projectFile)
        _fileName = projectFile->fileName().isEmpty() ? projectFile->name() : projectFile->fileName();
    try {
        if (!projectFile || !projectFile->serialized)
            throw Error(animator::LPLProjectSerializer::NoDeserializer);
        if (holdsLesson(*projectFile->serialized)) {
            _recording = recordingOf(*projectFile);
            if (module)
                module->loadRecording(_recording);
            return *this;
        }
        // The file's slides take numbers from the next new slide's only once they are shown, which a refused file's
        // never are.
        const auto numbered =
            qScopeGuard([number = animator::SlideData::counter()] { animator::SlideData::setCounter(number); });
        _project = animator::LPLProjectSerializer().deserialize(*projectFile->serialized);
    } catch (const codec::SizeError& failure) {
        Log::warning("LPLProjectLoaderPromise.restore()", failure.message());
        refuse(FileRefusal::tooLarge(_fileName));
        return *this;
    } catch (const Error& failure) {
        Log::warning("LPLProjectLoaderPromise.restore()", failure.message());
        refuse(FileRefusal::damaged(_fileName));
        return *this;
    }
    if (module)
        module->loadLPLProject(_project);
    return *this;
}

void LPLProjectLoaderPromise::refuse(const QString& told) {
    if (_module && _module->_restorer.get() == this)
        return _module->refuseState(told);
    error();
}

void LPLProjectLoaderPromise::destroy() {
    _module = nullptr;
    _project = nullptr;
    _recording = nullptr;
}

void LPLModuleBase::construct() {
    animator::registerLessonClassAliases();
    ApplicationModule::construct();
    if (const auto cached = LPLModuleAssets::getCached(assetContextId())) {
        _isExternalAssets = true;
        takeAssets(cached);
    } else {
        _initializer = make<LPLModuleInitializer>(term("LOADING_MODULE"));
        _initializer->onComplete({this, [this] {
                                      if (!_isDestroying)
                                          takeAssets(_initializer->assets());
                                  }});
        queueAssets(*_initializer);
        addInitializer(_initializer);
    }
    view->setCurrentBackground(0);
}

void LPLModuleBase::takeAssets(const Ref<LPLModuleAssets>& assets) {
    _assets = assets;
    if (!globals().assets)
        return;
    const QString name = assetContextId() + ".atlas";
    if (const auto atlas = assets ? assets->atlas() : nullptr)
        globals().assets->addTextureAtlas(name, atlas);
    else
        globals().assets->removeTextureAtlas(name);
}

void LPLModuleBase::initLPLAssets() {
    Log::print("LPLModuleBase.initLPLAssets(): a lesson module may register models of its own here.");
}

void LPLModuleBase::init() {
    if (_isDestroying)
        return;
    ApplicationModule::init();
    // Lessons bring their own shapes and colours, seldom lights: the camera's lights show them in the round.
    view->scene()->setUseCameraLights(true);
    animator::Locale::setLang(userLanguage());

    _mainUI = ui->addChild(make<MainUI>());
    _controller = make<AppController>(viewLayer, _mainUI, _mainUI->player());
    if (_mainUI->player())
        watchSlidesPanelMode();
    else
        // The view makes its bar when it reaches the stage, which may come later.
        _mainUI->once(display::DisplayObject::ADDED_TO_STAGE, this, [this] {
            _controller->lplController()->attachPlayerUI(_mainUI->player());
            watchSlidesPanelMode();
        });
    const auto& loader = _controller->lplController();
    loader->on(LPLEvent::LPL_LOAD, this,
               [this](const Ref<Object>& model) { onModelEvent(LPLEvent::LPL_LOAD, model, {}); });
    loader->on(LPLEvent::LPL_LOADING, this, [this](double progress) { dispatch(LPLEvent::LPL_LOADING, progress); });
    loader->on(LPLEvent::LPL_LOADED, this,
               [this](const Ref<Object>& model) { onModelEvent(LPLEvent::LPL_LOADED, model, {}); });
    loader->on(LPLEvent::LPL_LOAD_ERROR, this,
               [this](const QString& message) { onModelEvent(LPLEvent::LPL_LOAD_ERROR, nullptr, message); });
    loader->on(LPLEvent::LPL_UNLOAD, this, [this] { dispatch(LPLEvent::LPL_UNLOAD); });
    loader->on(LPLEvent::LPL_UNLOADED, this, [this] { dispatch(LPLEvent::LPL_UNLOADED); });

    if (_assets && _assets->appData()) {
        // App data without its versions gives an empty catalogue; the module still starts.
        const QString problem = _controller->parseAppData(_assets->appData());
        if (!problem.isEmpty())
            Log::error("LPLModuleBase.init()", problem);
    }
    initLPLAssets();

    NotificationCenter::addEventListener(NotificationCenter::RESET_CAMERA, this, [this] {
        if (_controller)
            _controller->lplController()->resetCamera();
    });
    NotificationCenter::addEventListener(NotificationCenter::ON_LPL_CHOOSER_SELECT, this,
                                         &LPLModuleBase::onChooserSelect);
    NotificationCenter::addEventListener(NotificationCenter::ON_LPL_CHOOSER_CLOSE, this,
                                         &LPLModuleBase::onChooserClose);

    if (Config::IS_DEVELOPER_MODUS()) {
        QStringList ids;
        for (const auto& model : _controller->modelManager().list()) {
            ids << model->id();
            if (*DEBUG_LOADEXTERNAL_XML)
                LPLAssetBase::attachExternalStructure(model);
        }
        Log::print("LPLModuleBase: the models are " + ids.join(", "));
        _debugCube = make<engine::WireBox>(engine::Vector3(DEBUG_CUBE_SIZE), DEBUG_CUBE_COLOR);
        _debugCube->setName("debugCube");
        view->scene()->addChild(_debugCube);
        after(1000ms, [this] { startApplication(); });
    } else {
        startApplication();
    }
}

void LPLModuleBase::watchSlidesPanelMode() {
    if (const auto player = _mainUI ? _mainUI->player() : nullptr)
        player->addCallbackSlidePanelModeChange(_slidesModeHandler);
}

void LPLModuleBase::startApplication() {
    const QString refusal = std::exchange(_untoldRefusal, {});
    if (const QString file = ApplicationInvokation::CLICKED_FILE(); !file.isEmpty()) {
        shellHooks().openProjectFile(file);
    } else if (_restorer && _restorer->loadingProject()) {
        loadLPLProject(_restorer->loadingProject());
    } else if (_restorer && _restorer->loadingRecording()) {
        loadRecording(_restorer->loadingRecording());
    } else if (!refusal.isEmpty()) {
        BusyIndicator::hide();
        reportLoadFailure(refusal);
    } else if (!isLoadingProjectFile()) {
        BusyIndicator::hide();
        showChooser();
    }
}

TaxonomyModel* LPLModuleBase::taxonomyModel() const {
    return _controller ? &_controller->taxonomy() : nullptr;
}

Ref<ILPLAsset> LPLModuleBase::currentLPL() const {
    return _controller ? _controller->currentLPL() : nullptr;
}

bool LPLModuleBase::loadLPL(const Ref<ILPLAsset>& model) {
    return _controller && _controller->load(model);
}

std::vector<Ref<VersionData>> LPLModuleBase::getVersionData() const {
    std::vector<Ref<VersionData>> versions;
    auto module = make<VersionData>();
    if (appInfo()) {
        module->parse(appInfo()->version);
        module->id = appInfo()->id;
    }
    versions.push_back(module);
    if (_controller)
        for (const auto& model : _controller->modelManager().list())
            versions.push_back(make<VersionData>(model->id(), model->majorVersion(), model->minorVersion()));
    return versions;
}

void LPLModuleBase::tick() {
    if (!_controller || _controller->status() < LPLController::STATUS_READY)
        return;
    _controller->frameTick();
    View3DManager::render();
}

LPLModuleBase::SavedState LPLModuleBase::takeSavedState() const {
    SavedState taken;
    const auto player = _mainUI ? _mainUI->player() : nullptr;
    if (player) {
        // Copies, as the bars edit their subtitles and slides in place.
        for (const auto& subtitle : player->subtitles())
            if (subtitle)
                taken.subtitles.push_back(subtitle->copy());
        taken.slides = player->slides();
        taken.changes = player->changeCount();
    }
    if (isShowingRecording())
        return taken;
    auto project = make<LPLProject>();
    if (const auto model = currentLPL())
        project->currentModelId = model->id();
    if (player) {
        project->subtitles = taken.subtitles;
        project->slides = taken.slides;
        project->frame = player->playHead();
        project->currentSlide = player->selectedSlideIndex();
    }
    if (const auto& camera = viewLayer ? viewLayer->controller() : nullptr)
        project->cameraSettings = camera->serialize();
    if (lessonHooks().serializeElementStates)
        project->elementStates = lessonHooks().serializeElementStates();
    if (_controller)
        project->labels = _controller->dumpLabelsData();
    project->backgroundId = static_cast<std::uint32_t>(std::max(view->currentBackground(), 0));
    project->versionData = getVersionData();
    taken.project = project;
    return taken;
}

Ref<SerializedObject> LPLModuleBase::serialize() {
    const SavedState taken = _saving ? *std::exchange(_saving, std::nullopt) : takeSavedState();
    _changesWritten = taken.changes;
    if (isShowingRecording()) {
        // A recording is saved as the recording it is, with its subtitles and slides as the player held them: as a
        // project it would name a model that no catalogue has.
        const auto animation = _controller->lplController()->currentAni();
        if (_mainUI && _mainUI->player()) {
            animation->setSubtitles(taken.subtitles);
            animation->setSlides(taken.slides);
        }
        // The record is written with copies of the player's slides, which it need not keep after.
        const auto forget = qScopeGuard([&] {
            if (_mainUI && _mainUI->player())
                animation->setSlides({});
        });
        const auto unpacked = animation->encodeUnpacked();
        if (!unpacked)
            throw Error("LPLModuleBase.serialize(): the recording could not be written");
        const auto state =
            stateMadeAway([unpacked = *unpacked](const auto& progress) { return unpacked.pack(progress); });
        state->moduleName = animation->moduleName();
        state->version = animation->encoderVersion();
        return state;
    }
    // Refused here, before anything is made, when too large; the pictures that the record holds apart are copied
    // into it on a worker, which the save waits for.
    const codec::SplicedBytes bytes = animator::LPLProjectSerializer().serializeSpliced(taken.project);
    if (bytes.pieces.empty()) {
        auto state = make<SerializedObject>();
        state->data = bytes.plain;
        return state;
    }
    return stateMadeAway([bytes](const auto&) { return bytes.joined(); });
}

void LPLModuleBase::prepareForSaving(const Callback<>& ready) {
    _saving = takeSavedState();
    const Weak<LPLModuleBase> weak(this);
    // What was taken lasts for this save only.
    const Callback<> written{ready.owner(), [weak, ready] {
                                 const auto forget = qScopeGuard([&] {
                                     if (const auto module = weak.lock())
                                         module->_saving.reset();
                                 });
                                 ready();
                             }};
    // A recording's timelines first, a slice a turn, then the slides' pictures on a worker; a module that ended
    // meanwhile leaves the save to find that it gave no state.
    const Callback<> pictures{ready.owner(), [weak, written] {
                                  const auto module = weak.lock();
                                  if (!module || module->isDisposed() || !module->_saving)
                                      return written();
                                  animator::SlideData::prepareStoredPictures(module->_saving->slides, written);
                              }};
    if (isShowingRecording())
        return _controller->lplController()->currentAni()->prepareTimelines(pictures);
    pictures();
}

Ref<AbstractProjectFileRestorer> LPLModuleBase::restoreHandler() {
    if (_restorer)
        return make<RefusedRestorer>();
    _restorer = make<LPLProjectLoaderPromise>(*this);
    return _restorer;
}

Ref<animator::LPLProject> LPLModuleBase::loadingProject() const {
    return _restorer ? _restorer->loadingProject() : nullptr;
}

void LPLModuleBase::showLoading() {
    BusyIndicator::setTitle(LPLTerms::LPL_PROJECT_LOADING());
    // Already shown by whoever began the opening, it stays until the project or recording has come.
    if (BusyIndicator::isOpen())
        BusyIndicator::lock(BUSYINDICATOR_KEY_PROJECTLOADING);
    else
        BusyIndicator::show();
}

void LPLModuleBase::loadLPLProject(const Ref<LPLProject>& project) {
    if (!_mainUI || !project)
        return;
    showLoading();
    // Before the saved versions take the place of the catalogue's.
    keepShown();
    _controller->updateAssets(project->versionData.value_or(std::vector<Ref<VersionData>>{}),
                              {this,
                               [this, project] {
                                   if (loadingProject() == project || !_restorer)
                                       checkProjectModels();
                               }},
                              {this, [this, project](const QString& message) {
                                   if (loadingProject() == project)
                                       endProjectWithError(message);
                               }});
}

void LPLModuleBase::loadRecording(const Ref<ILPLAsset>& recording) {
    if (!_mainUI || !recording)
        return;
    showLoading();
    keepShown();
    _controller->unload();
    if (!_controller->load(recording))
        endProjectWithError();
}

bool LPLModuleBase::isShowingRecording() const {
    return _recording && currentLPL() == _recording && _controller->lplController()->currentAni();
}

void LPLModuleBase::checkProjectModels() {
    const auto project = loadingProject();
    if (!project)
        return;
    QStringList ids;
    if (!project->currentModelId.isEmpty())
        ids << project->currentModelId;
    for (const auto& slide : project->slides.value_or(std::vector<Ref<animator::SlideData>>{}))
        if (slide && !slide->lplModelId.isEmpty() && !ids.contains(slide->lplModelId))
            ids << slide->lplModelId;
    QStringList missing;
    for (const auto& id : ids)
        if (!_controller->modelManager().getAsset(id))
            missing << notAvailable(id);
    if (!missing.isEmpty())
        return endProjectWithError(LPLTerms::LPL_PROJECT_LOAD_ERROR() + "\n\n" + missing.join('\n'));

    BusyIndicator::unlock(BUSYINDICATOR_KEY_PROJECTLOADING);
    _controller->unload();
    // The project's labels replace whatever the models carried, also on models that it has none for: an empty dump
    // clears a model's labels when it is shown again.
    for (const auto& model : _controller->modelManager().list())
        model->extras().set("labels", Value());
    _controller->restoreLabelsData(project->labels);
    if (!_controller->loadById(project->currentModelId))
        endProjectWithError();
}

void LPLModuleBase::endProjectWithError(const QString& message) {
    BusyIndicator::unlockAndHide(BUSYINDICATOR_KEY_PROJECTLOADING);
    QString told = message;
    if (const auto restorer = _restorer) {
        const auto recording = restorer->loadingRecording();
        // A recording is refused as a project is, naming its file; the module tells it, above the chooser.
        if (recording && !message.isEmpty())
            told = LPLController::refusalOfFile(restorer->fileName(), message);
        dropRestorer();
        restorer->error();
        // Each opening reads its file anew: a refused recording has no way back but its file.
        if (recording)
            _controller->lplController()->forgetLPL(recording);
        putBackShown();
    }
    reportLoadFailure(told);
}

void LPLModuleBase::keepShown() {
    _kept = Kept{.controller = _controller->keep(),
                 .camera = viewLayer && viewLayer->controller() ? viewLayer->controller()->serialize() : QString(),
                 .slideNumber = animator::SlideData::counter()};
}

// A failed opening leaves the lesson shown as it was: its model, camera and labels, and the player's slides,
// subtitles and unsaved work, none of which it has touched. With no model shown, the module starts clean instead:
// nothing of the refused file stays, nor a slide or subtitle that a save would then write into a project of a model
// that is not there.
void LPLModuleBase::putBackShown() {
    if (const auto kept = std::exchange(_kept, std::nullopt)) {
        _controller->putBack(kept->controller);
        animator::SlideData::setCounter(kept->slideNumber);
        if (const auto& camera = viewLayer ? viewLayer->controller() : nullptr;
            camera && !kept->camera.isEmpty() && isModelShown())
            camera->deserialize(kept->camera);
    }
    if (isModelShown())
        return;
    if (const auto player = _mainUI ? _mainUI->player() : nullptr) {
        player->reset();
        player->setDirty(false);
    }
}

// Nothing of the module has changed yet: the lesson shown stays, with its slides and unsaved work. The shell only
// clears its open; the module tells the user, as it tells every failure, so that with no model shown the alert comes
// above the chooser. Before the module has started there is no chooser yet, and its start would cover the alert.
void LPLModuleBase::refuseState(const QString& told) {
    const auto restorer = _restorer;
    dropRestorer();
    if (restorer)
        restorer->error();
    if (_mainUI)
        reportLoadFailure(told);
    else
        _untoldRefusal = told;
}

void LPLModuleBase::dropRestorer() {
    if (const auto restorer = std::exchange(_restorer, nullptr))
        restorer->destroy();
}

void LPLModuleBase::onModelEvent(const EventName& type, const Ref<Object>& model, const QString& message) {
    if (type == LPLEvent::LPL_LOAD_ERROR) {
        dispatch(LPLEvent::LPL_LOAD_ERROR, message);
        // A project whose model does not load ends here, rather than wait for the next model that does.
        if (_restorer && (_restorer->loadingProject() || _restorer->loadingRecording()))
            endProjectWithError(message);
        return;
    }
    const auto& event = type == LPLEvent::LPL_LOAD ? LPLEvent::LPL_LOAD : LPLEvent::LPL_LOADED;
    dispatch(event, model);
    if (type != LPLEvent::LPL_LOADED || !_restorer)
        return;
    if (_restorer->loadingProject())
        applyProject();
    else if (_restorer->loadingRecording() && _restorer->loadingRecording() == model)
        applyRecording();
}

void LPLModuleBase::applyRecording() {
    _kept.reset();
    // Each opening reads its file anew: the recording shown before has no way back but its file.
    if (const auto former = std::exchange(_recording, _restorer->loadingRecording()); former && former != _recording)
        _controller->lplController()->forgetLPL(former);
    if (const auto player = _mainUI->player(); player && _controller->lplController()->currentAni()) {
        // A clean start on the recording: its own subtitles and slides, the playhead at its first frame.
        const auto animation = _controller->lplController()->currentAni();
        player->reset();
        player->setSubtitles(animation->getSubtitles());
        player->setSlides(animation->getSlides());
        // The player holds them from now on, and a save hands them back: the record keeping them too would hold every
        // slide that is later deleted, its picture with it.
        animation->setSlides({});
    }
    const auto restorer = _restorer;
    restorer->complete();
    if (_restorer == restorer)
        dropRestorer();
    BusyIndicator::unlockAndHide(BUSYINDICATOR_KEY_PROJECTLOADING);
}

void LPLModuleBase::applyProject() {
    _kept.reset();
    const auto project = _restorer->loadingProject();
    if (const auto player = _mainUI->player()) {
        player->reset();
        player->setSubtitles(project->subtitles.value_or(IPlayerRecorderController::Subtitles{}));
        player->setSlides(project->slides);
    }
    // The element states may select, and a selection fits the camera: the saved camera goes last.
    if (lessonHooks().deserializeElementStates)
        lessonHooks().deserializeElementStates(project->elementStates);
    if (const auto& camera = viewLayer->controller(); camera && !project->cameraSettings.isEmpty())
        camera->deserialize(project->cameraSettings);
    view->setCurrentBackground(static_cast<int>(project->backgroundId));
    if (const auto player = _mainUI->player(); player && player->totalFrames() > 0)
        player->updatePlayhead(project->frame, true);
    const auto restorer = _restorer;
    restorer->complete();
    if (project->slides && !project->slides->empty() && project->currentSlide >= 0)
        NotificationCenter::dispatchEvent(this, NotificationCenter::OPEN_SLIDES_PANEL, project->currentSlide);
    if (_restorer == restorer)
        dropRestorer();
    BusyIndicator::unlockAndHide(BUSYINDICATOR_KEY_PROJECTLOADING);
}

void LPLModuleBase::onChooserSelect(const NotificationEvent& event) {
    if (_isSelectionBlocked || !_controller)
        return;
    _isSelectionBlocked = true;
    after(400ms, [this] { _isSelectionBlocked = false; });
    if (_isResetting)
        resetProject();
    const auto model = event.data<ILPLAsset>();
    const auto& listed = _controller->modelManager().list();
    if (!model || std::ranges::find(listed, model) == listed.end())
        return reportLoadFailure(notAvailable(model ? model->id() : QString()));
    if (!loadLPL(model))
        reportLoadFailure();
}

void LPLModuleBase::onChooserClose() {
    _isResetting = false;
}

void LPLModuleBase::showChooser() {
    const auto remembered = projectFile();
    if (const auto promise = LPLModelChooser::show())
        promise->onCancel({this, [this, remembered] { setProjectFile(remembered); }});
}

bool LPLModuleBase::isModelShown() const {
    return _controller && currentLPL() && _controller->status() >= LPLController::STATUS_READY;
}

void LPLModuleBase::reportLoadFailure(const QString& message) {
    if (isModelShown()) {
        if (!message.isEmpty())
            Modal::alert(message);
        return;
    }
    // The chooser first, then the alert: the dialog shown last covers the others, so an alert put up before the
    // chooser would wait unseen beneath it.
    after(5ms, [this, message] {
        showChooser();
        if (!message.isEmpty())
            Modal::alert(message);
    });
}

void LPLModuleBase::restart() {
    if (!_controller)
        return;
    _controller->resetAssetsList();
    _isResetting = true;
    showChooser();
}

void LPLModuleBase::resetProject() {
    NotificationCenter::dispatchEvent(this, NotificationCenter::RESET_UIDISPLAY_TOOL);
    _isResetting = false;
    _controller->reset();
    if (const auto player = _mainUI->player())
        player->reset();
    view->setCurrentBackground(0);
    view->updateBackground();
    resetCamera();
}

bool LPLModuleBase::needsSaveBeforeExit() const {
    const auto player = _mainUI ? _mainUI->player() : nullptr;
    return player && player->isDirty() && isModelShown();
}

void LPLModuleBase::markAsSaved() {
    const auto written = std::exchange(_changesWritten, std::nullopt);
    if (const auto player = _mainUI ? _mainUI->player() : nullptr;
        player && player->changeCount() == written.value_or(player->changeCount()))
        player->setDirty(false);
}

void LPLModuleBase::onExitBegin() {
    LPLModelChooser::close();
    ApplicationModule::onExitBegin();
}

void LPLModuleBase::recorderWillOpen() {
    if (const auto animation = _controller ? _controller->lplController()->currentAni() : nullptr)
        animation->labels()->hideLabels();
}

void LPLModuleBase::recorderClosed() {
    if (_controller)
        _controller->lplController()->applyLabelMode();
}

void LPLModuleBase::destroy() {
    _isDestroying = true;
    // A project left half-opened gives its lock back, or no later overlay could go.
    if (BusyIndicator::hasLock(BUSYINDICATOR_KEY_PROJECTLOADING))
        BusyIndicator::unlockAndHide(BUSYINDICATOR_KEY_PROJECTLOADING);
    NotificationCenter::removeEventListener(NotificationCenter::RESET_CAMERA, this);
    NotificationCenter::removeEventListener(NotificationCenter::ON_LPL_CHOOSER_SELECT, this);
    NotificationCenter::removeEventListener(NotificationCenter::ON_LPL_CHOOSER_CLOSE, this);
    dropRestorer();
    if (const auto controller = std::exchange(_controller, nullptr)) {
        controller->lplController()->offAll(this);
        controller->destroy();
        controller->dispose();
    }
    if (const auto cube = std::exchange(_debugCube, nullptr)) {
        cube->removeFromParent();
        cube->dispose();
    }
    if (const auto main = std::exchange(_mainUI, nullptr)) {
        if (const auto player = main->player())
            player->removeCallbackSlidePanelModeChange(_slidesModeHandler);
        main->destroy();
        main->removeFromParent();
        main->dispose();
    }
    if (view && view->scene())
        view->scene()->setUseCameraLights(false);
    if (globals().assets) {
        const QString name = assetContextId() + ".atlas";
        const auto atlas = globals().assets->getTextureAtlas(name);
        globals().assets->removeTextureAtlas(name);
        if (atlas && !_isExternalAssets && atlas->texture())
            atlas->texture()->dispose();
    }
}

} // namespace lm::lessons
