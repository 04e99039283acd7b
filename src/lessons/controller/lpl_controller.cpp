/*
 * Fetches, decodes, shows and plays lesson models, one load at a time. loadLPL goes to decode at
 * once when the model has its bytes, else after a fetch; decode reuses an animation from _decoded
 * or builds one, and every decoding ends in onDecoded, which shows the new model or brings back
 * the one before. Most methods reach the scene through currentAni, the animation decoded for
 * _current, and do nothing without one. The player bar drives playback through callbacks, while
 * frameTick advances it. _order ranks the models by last use, for the cache limit.
 */
#include "lessons/controller/lpl_controller.h"

#include "animator/labels/label_3d.h"
#include "animator/labels/label_controller.h"
#include "foundation/designpatterns/notification_center.h"
#include "lessons/view/player_switch.h"

#include "model/events/lpl_event.h"
#include "platform/codec/byte_stream.h"
#include "platform/core/global.h"
#include "projects/format/file_refusal.h"
#include "projects/format/project_serializer.h"
#include "services/io/resource.h"
#include "services/lang/term.h"
#include "viewmanager/cameracontroller/controller_state.h"
#include "viewmanager/cameracontroller/lens_depth.h"
#include "viewmanager/cameracontroller/lm_camera_controller.h"
#include "viewmanager/view_3d_layer.h"

#include <algorithm>

namespace lm::lessons {
namespace {

using namespace animator;

Global<unsigned> maxCachedModels;
Global<int> filesRead;

constexpr const Notification& REQUEST_MODELS_LABELDATA = NotificationCenter::LBLEVT___REQUEST_MODELS_LABEL_DATA;
constexpr const Notification& REMOVE_MODEL_LABELS = NotificationCenter::LBLEVT___REMOVE_MODEL_LABELS;
constexpr const Notification& RESTORE_MODEL_LABELS = NotificationCenter::LBLEVT___RESTORE_MODEL_LABELS;

/// Hides the labels shown below objects while the camera frames them, so that labels do not widen what is framed.
class LabelHider {
public:
    // Labels that were hidden already are not recorded, so the destructor does not show them by
    // mistake.
    void hideLabels(const Ref<engine::Node>& object) {
        if (!object)
            return;
        if (const auto label = as<Label3DBase>(object); label && label->visible()) {
            label->setVisible(false);
            _hidden.push_back(label);
        }
        for (const auto& child : object->children())
            hideLabels(child);
    }
    ~LabelHider() {
        for (const auto& label : _hidden)
            label->setVisible(true);
    }

private:
    std::vector<Ref<Label3DBase>> _hidden;
};

/// The payload inside a model's file, or the one a recording brings, with the model's own extras over its own. The
/// labels kept under the model are left out: the animation takes those once it is decoded (`takeKeptLabels`), so that
/// it knows the labels of its file apart from them, which New gives back.
std::shared_ptr<LPLData> payloadOf(const Ref<ILPLAsset>& asset) {
    QByteArray bytes = asset->lplData();
    // A model that holds its payload has nothing to unwrap. For the others the count goes up
    // before the file is read, so a damaged file counts too.
    if (!asset->holdsPayload()) {
        ++*filesRead;
        const auto file = AnimationSerializer::deserialize(bytes);
        if (!file->serialized)
            throw Error("The lesson file holds no lesson.");
        bytes = file->serialized->bytes();
    }
    auto payload = std::make_shared<LPLData>(bytes);
    for (const auto& [key, value] : asset->extras())
        if (key != LPLData::EXTRAS_LABELS_KEY)
            payload->addExtraData(key, value);
    return payload;
}

/// A dump kept under the model (a project's labels, or those it showed when another was chosen) replaces what its
/// animation holds; none set aside leaves its labels as they are.
void takeKeptLabels(ILPLAsset& asset, SceneAnimation& animation) {
    if (asset.extras().contains(LPLData::EXTRAS_LABELS_KEY))
        animation.loadLabelData(asset.extras().get(LPLData::EXTRAS_LABELS_KEY));
}

} // namespace

// Returned by reference, so that the limit can be set through it. Zero means no limit: decode then
// keeps no order and releases no earlier model.
unsigned& LPLController::MAX_CACHED_MODELS() {
    return *maxCachedModels;
}

int LPLController::FILES_READ() {
    return *filesRead;
}

// The decoder tells its refusals in the user's words, which name no file: a file beyond its bounds, one of another
// version, and whatever else went wrong, which is damage.
QString LPLController::refusalOfFile(const QString& fileName, const QString& message) {
    // Compares translated texts, so it recognises a refusal only when the message was made from
    // the same term in the same language. Any other text counts as damage.
    if (message == term("CODEC::TOO_LARGE"))
        return FileRefusal::tooLarge(fileName);
    if (message == term("CODEC::OTHER_VERSION"))
        return FileRefusal::otherVersion(fileName);
    return FileRefusal::damaged(fileName);
}

LPLController::LPLController(Ref<View3DLayer> layer, Ref<display::Container> uiContainer)
    : _layer(std::move(layer)), _uiContainer(std::move(uiContainer)) {}

void LPLController::construct() {
    EventDispatcher::construct();
    // The answer goes back inside the event: the sender's map gains "labelData". Without a model
    // on show the map is left as it came.
    NotificationCenter::addEventListener(REQUEST_MODELS_LABELDATA, this, [this](NotificationEvent& event) {
        const auto animation = currentAni();
        if (const auto* request = event.data<Value>(); animation && request && request->isMap())
            request->set("labelData", animation->dumpLabelsData());
    });
    NotificationCenter::addEventListener(REMOVE_MODEL_LABELS, this, [this] {
        if (const auto animation = currentAni())
            animation->clearLabelsData();
    });
    NotificationCenter::addEventListener(RESTORE_MODEL_LABELS, this, [this](NotificationEvent& event) {
        const auto animation = currentAni();
        const auto* dump = event.data<Value>();
        // A notification without a dump passes a null value on, rather than leaving the labels
        // unasked.
        if (animation)
            animation->loadLabelData(dump ? *dump : Value());
    });
}

Ref<animator::LabelController> LPLController::labels() const {
    const auto animation = currentAni();
    return animation ? animation->labels() : nullptr;
}

void LPLController::onUILabels_enableEdit() {
    if (const auto labels = this->labels())
        labels->enableEditMode();
}

void LPLController::onUILabels_disableEdit() {
    if (const auto labels = this->labels())
        labels->disableEditMode();
}

// Each animation has its own label controller, so the bar's current mode has to be applied again
// to every model that comes on show.
void LPLController::applyLabelMode() {
    const auto labels = this->labels();
    if (!_player || !labels)
        return;
    _player->isLabelVisibleMode() ? labels->showLabels() : labels->hideLabels();
    if (_player->isLabelEditMode())
        labels->enableEditMode();
}

void LPLController::attachPlayerUI(Ref<IPlayerRecorderController> playerBar) {
    _player = std::move(playerBar);
    if (!_player)
        return;
    // The callbacks look up the current animation when they are called, so they are set once and
    // still fit after a change of model.
    _player->callbackPlay = {this, &LPLController::play};
    _player->callbackPause = {this, &LPLController::pause};
    _player->callbackCameraLock = {this, &LPLController::setCameraLock};
    _player->callbackGoToFrame = {this, &LPLController::goToFrame};
    // A reopened project moves the playhead with animation; the scene must follow it there.
    _player->callbackTweenToFrame = {this, [this](int frame) { goToFrame(frame); }};
    _player->callbackSetLoop = {this, [this](bool loop) {
                                    if (const auto animation = currentAni())
                                        animation->control()->loop = loop;
                                }};
    _player->callbackSpeedChange = {this, [this](double speed) {
                                        if (const auto animation = currentAni())
                                            animation->control()->skipStep = speed;
                                    }};
    _player->callbackShowLabels = {this, [this] {
                                       if (const auto labels = this->labels())
                                           labels->showLabels();
                                   }};
    _player->callbackHideLabels = {this, [this] {
                                       if (const auto labels = this->labels())
                                           labels->hideLabels();
                                   }};
    _player->callbackStartAddLabelMode = {this, &LPLController::onUILabels_enableEdit};
    _player->callbackEndAddLabelMode = {this, &LPLController::onUILabels_disableEdit};
    _player->callbackSwitchToPlayer = {this, [this] {
                                           if (const auto labels = this->labels(); labels && labels->isEditMode())
                                               labels->disableEditMode();
                                       }};
    _player->callbackSwitchToEditMode = {this, [] {}};
    // Puts the labels into the state that goes with the player, out of edit mode.
    _player->callbackSwitchToPlayer();
}

// Moves nothing itself; the next frameTick shows the first frame.
void LPLController::play() {
    _status = STATUS_PLAYING;
    _isPlaying = true;
}

void LPLController::pause() {
    _status = STATUS_PAUSED;
    _isPlaying = false;
}

void LPLController::goToFrame(int frame) {
    const auto animation = currentAni();
    if (!animation)
        return;
    // The control holds the time and the animation holds the scene, so both have to be told. The
    // bar is not, since it is the one that asks.
    animation->control()->setCurrentFrame(frame);
    animation->restoreFrame(frame);
}

void LPLController::setCameraLock(bool locked) {
    const auto animation = currentAni();
    if (locked) {
        if (_player) {
            _player->lockCamera();
            _player->setPlaybackCameraLocked(true);
        }
        if (animation) {
            const Value chosen = _current ? _current->cache().get(CACHEKEY_LOCKED_CAMERA) : Value();
            // Without a choice the first camera is taken. A negative index counts from the end:
            // with 3 cameras, -1 gives 2, while -5 gives -2, which is raised to 0.
            int index = chosen.isNull() ? 0 : chosen.toInt();
            if (index < 0)
                index += static_cast<int>(animation->cameras().size());
            animation->setAnimationCamera(static_cast<std::size_t>(std::max(index, 0)));
        }
        return;
    }
    if (animation)
        animation->restoreUserCamera(false);
    if (_player) {
        _player->unlockCamera();
        _player->setPlaybackCameraLocked(false);
    }
}

void LPLController::frameTick() {
    if (_isPlaying)
        playbackStep();
}

void LPLController::playbackStep() {
    const auto animation = currentAni();
    if (!animation)
        return;
    const auto& control = animation->control();
    // The frame is shown before the time moves on, so that playback begins with the frame it
    // stands at.
    animation->restoreFrame(control->currentFrame());
    // Only the playhead: handing the total again would switch the bar's labels and subtitles back on every frame.
    if (_player)
        _player->setPlayHead(control->currentFrame());
    const int frame = control->skipFrame();
    // With 100 frames, a next frame of 100 still plays and 101 ends the playback. The time returns
    // to 0 for the next play, but the scene keeps the last frame shown.
    if (frame > static_cast<int>(animation->totalFrames())) {
        if (_player)
            _player->setPlayButton();
        pause();
        control->setCurrentFrame(0);
    }
}

void LPLController::updateCounter() {
    const auto animation = currentAni();
    if (!_player || !animation)
        return;
    _player->setTotalFrames(static_cast<int>(animation->totalFrames()));
    _player->setPlayHead(animation->control()->currentFrame());
}

Value LPLController::dumpLabelsData() const {
    const auto animation = currentAni();
    return animation ? animation->dumpLabelsData() : Value();
}

void LPLController::restoreLabelsData(const Value& dump) {
    if (const auto animation = currentAni())
        animation->loadLabelData(dump);
}

// While a new model decodes, _current is still the one before, so this answers the earlier
// animation until onDecoded makes the change.
Ref<SceneAnimation> LPLController::currentAni() const {
    const auto found = std::ranges::find(_decoded, _current, &decltype(_decoded)::value_type::first);
    return found == _decoded.end() ? nullptr : found->second;
}

bool LPLController::loadLPL(const Ref<ILPLAsset>& asset) {
    if (_isLoading) {
        problems().warn("LPLController.loadLPL()", "A lesson is still loading");
        return false;
    }
    // Stays set until fail or onDecoded clears it, so each way out of a load has to pass through
    // one of them.
    _isLoading = true;
    _progressBase = 0;
    // Bytes already here need no fetch. release() empties them, so a model dropped from the cache
    // is fetched again.
    if (!asset->lplData().isEmpty() || asset->holdsPayload()) {
        decode(asset);
        return true;
    }
    _fetching = asset;
    Ref<Resource> resource;
    try {
        // The id comes from downloaded app data; the resource refuses one that is no plain file name.
        resource = make<Resource>(asset->id(), "none", asset->majorVersion(), asset->minorVersion());
    } catch (const Error& error) {
        _fetching = nullptr;
        fail(error.message());
        // True says that the request was taken up; the failure itself has gone out as an event.
        return true;
    }
    resource
        ->onLoadProgress({this,
                          [this](double progress) {
                              dispatch(LPLEvent::LPL_LOADING, progress * REMOTE_LPL_LOADING_PROGRESS_FACTOR);
                          }})
        .onLoadComplete({this,
                         [this](const QByteArray& bytes, Resource* loaded) {
                             // destroy() clears _fetching, so a fetch that ends after it finds no
                             // model and is dropped.
                             const auto model = std::exchange(_fetching, nullptr);
                             if (!model)
                                 return;
                             model->setLplData(bytes);
                             model->updateMinorVersion(loaded->minor());
                             // The fetch has used up the first part of the progress, and decoding
                             // fills the rest.
                             _progressBase = REMOTE_LPL_LOADING_PROGRESS_FACTOR;
                             decode(model);
                         }})
        .onLoadError({this, [this](const QString& message) {
                          _fetching = nullptr;
                          problems().warn("LPLController.loadLPL()", message);
                          fail(message);
                      }});
    resource->load();
    return true;
}

void LPLController::fail(const QString& message) {
    // Cleared before the event, so that a handler can start another load. The camera fit returns
    // to its default for that one.
    _isLoading = false;
    fitCamera = true;
    dispatch(LPLEvent::LPL_LOAD_ERROR, message);
}

void LPLController::decode(const Ref<ILPLAsset>& asset) {
    // Keeps the latest choice at the back. With a limit of 2 and A, B in the order, choosing C
    // releases A and leaves B, C; choosing B then gives C, B.
    if (MAX_CACHED_MODELS() > 0) {
        if (std::ranges::find(_order, asset) != _order.end()) {
            std::erase(_order, asset);
        } else if (_order.size() >= MAX_CACHED_MODELS()) {
            const auto oldest = _order.front();
            _order.erase(_order.begin());
            // The model on show is spared even when it is the oldest, because it has to come back
            // if the new one fails to decode.
            if (oldest != _current)
                release(oldest);
        }
        _order.push_back(asset);
    }
    const auto previous = _current;
    const auto shown = currentAni();
    if (shown && shown->isLoaded()) {
        // The same model chosen again starts afresh too, as it does after another: nothing selected and every layer
        // shown, which is what the display tool shows once it is handed the model again.
        shown->hide();
        // The textures are put aside under the model that leaves, and are popped again when it is
        // chosen later or when the new model fails. The same model chosen again keeps them in
        // place.
        if (previous != asset && shown->sceneElements()->model())
            LPLAssetHelper::pushTextureCache(previous, shown->sceneElements()->model()->getMaterials());
    }

    const auto cached = std::ranges::find(_decoded, asset, &decltype(_decoded)::value_type::first);
    if (cached != _decoded.end()) {
        // No decoding follows here, so the whole load ends within this call, LPL_LOADED included.
        _current = asset;
        takeKeptLabels(*asset, *cached->second);
        LPLAssetHelper::popTextureCache(asset);
        // The scene shows the frame that the time will show. A playback that ran to the end left the frame at 0 for
        // the next play, and the scene at the last frame.
        const auto& animation = cached->second;
        if (animation->totalFrames() > 1)
            animation->restoreFrame(animation->control()->currentFrame());
        return onDecoded(asset, "");
    }

    std::shared_ptr<LPLData> payload;
    try {
        payload = payloadOf(asset);
    } catch (const codec::SizeError& error) {
        problems().warn("LPLController.decode()", error.message());
        return onDecoded(asset, term("CODEC::TOO_LARGE"));
    } catch (const Error& error) {
        // _current has not changed yet, so onDecoded finds the earlier model and shows it again.
        return onDecoded(asset, error.message());
    }
    _status = STATUS_LOADING;
    dispatch(LPLEvent::LPL_LOAD, Ref<Object>(asset));
    auto animation = make<SceneAnimation>(_layer->view());
    animation->sceneElements()->on(ElementEvent::FIT_TRIGGERED, this, &LPLController::fit);
    animation->sceneElements()->on(ElementEvent::FOCUS_TRIGGERED, this, &LPLController::focus);
    if (_uiContainer)
        animation->labels()->attachEditorUI(_uiContainer);
    // When the animation itself asks for the lock, only the bar is told. setCameraLock would also
    // choose a camera.
    animation->setCameraLockCallback({this, [this](bool locked) {
                                          if (_player)
                                              locked ? _player->lockCamera() : _player->unlockCamera();
                                      }});
    // Entered before decoding starts, because onDecoded looks the animation up in this list and
    // uses it without a test for null.
    _decoded.emplace_back(asset, animation);
    const double base = _progressBase;
    animation->decodeFromLPL(
        payload,
        {this,
         [this, weak = Weak<ILPLAsset>(asset), decoded = Weak<SceneAnimation>(animation)](const QString& message) {
             const auto model = weak.lock();
             if (!model)
                 return;
             // Done ahead of onDecoded, so that the kept labels are in place when the animation is
             // shown. A failed decoding takes none.
             if (const auto shown = decoded.lock(); shown && message.isEmpty())
                 takeKeptLabels(*model, *shown);
             onDecoded(model, message);
         }},
        {this, [this, base](double progress) { dispatch(LPLEvent::LPL_LOADING, base + progress * (1 - base)); }});
}

void LPLController::onDecoded(const Ref<ILPLAsset>& asset, const QString& message) {
    if (!message.isEmpty()) {
        // Nothing of the failed model stays: its next request decodes again, and the one shown before stays current.
        release(asset);
        std::erase(_order, asset);
        _status = _current ? _status : STATUS_UNLOADED;
        // The earlier model was hidden and its textures put aside in decode; both are undone
        // before the error goes out, so that a handler already finds it on show.
        if (const auto shown = currentAni()) {
            shown->show();
            LPLAssetHelper::popTextureCache(_current);
            _status = STATUS_READY;
        }
        return fail(message);
    }
    // Everything below works on the new model through currentAni, so the change has to come first.
    _current = asset;
    const auto animation = currentAni();
    if (_player) {
        _player->setSubtitles(animation->getSubtitles());
        _player->setSlides(animation->getSlides());
        // A new model starts with the user's own camera, whatever lock the one before had.
        setCameraLock(false);
        // A model without structure takes the display tool away, rather than leave it on the model before.
        const auto& elements = animation->sceneElements();
        _player->setElementSceneController(elements->hasData() ? elements : nullptr);
        if (elements->hasData())
            _player->setLabelController(animation->labels());
    }
    if (const auto& container = animation->sceneContainer(); container && _layer->controller())
        _layer->controller()->setInterestContainerBounds(container, true);
    updateLens();
    // Off for a load that is to keep the view; it is turned on again below.
    if (fitCamera)
        resetCamera();
    updateCounter();
    _status = STATUS_READY;
    animation->show();
    applyLabelMode();
    // As in fail, the state is settled before the event, so that a handler of LPL_LOADED may load
    // the next model.
    _isLoading = false;
    fitCamera = true;
    dispatch(LPLEvent::LPL_LOADED, Ref<Object>(asset));
}

void LPLController::updateLens() {
    const auto animation = currentAni();
    if (!animation || !animation->sceneContainer())
        return;
    fitLensDepth(*_layer->view()->camera()->lens(), animation->sceneContainer()->sceneBounds());
}

void LPLController::resetCamera() {
    const auto animation = currentAni();
    const auto& camera = _layer->controller();
    if (!animation || !camera)
        return;
    // A view stored with the systems group takes precedence over framing the whole scene.
    const auto& systems = animation->sceneElements()->systemsGroup();
    if (systems && systems->focusState)
        camera->setStateFrom(*systems->focusState);
    else
        camera->fitToObject(animation->sceneContainer(), 1, Unset, 20);
}

void LPLController::fit(const Ref<ElementBase>& element) {
    const auto& camera = _layer->controller();
    const auto animation = currentAni();
    if (!camera || !animation)
        return;
    // Lives until the method returns, so the labels come back after the camera has been given its
    // target.
    LabelHider hider;
    if (const auto single = as<Element>(element)) {
        hider.hideLabels(single->sceneObject());
        camera->fitToObject(single->sceneObject(), 1);
    } else if (const auto group = as<ElementGroup>(element)) {
        std::vector<Ref<engine::Node>> objects;
        for (const auto& member : group->elements())
            if (member->sceneObject()) {
                hider.hideLabels(member->sceneObject());
                objects.push_back(member->sceneObject());
            }
        camera->fitToEntities(objects, 1);
    } else {
        // Anything that is neither an element nor a group, null included, frames the whole scene.
        hider.hideLabels(animation->sceneContainer());
        camera->fitToObject(animation->sceneContainer(), 1);
    }
}

void LPLController::focus(const Ref<ElementBase>& element) {
    // An element without a stored view leaves the camera where it is.
    if (element && element->focusState && _layer->controller())
        _layer->controller()->setStateFrom(*element->focusState);
}

void LPLController::release(const Ref<ILPLAsset>& asset) {
    LPLAssetHelper::disposeTextureCache(asset);
    // Happens even when the model was never decoded, which frees the bytes of a file that failed.
    asset->setLplData({});
    const auto found = std::ranges::find(_decoded, asset, &decltype(_decoded)::value_type::first);
    if (found == _decoded.end())
        return;
    // This copy keeps the animation alive once its entry is erased. The entry goes first, so that
    // currentAni cannot answer an animation that is being destroyed.
    const auto animation = found->second;
    _decoded.erase(found);
    animation->sceneElements()->offAll(this);
    // Taken before the animation is destroyed, since it is still needed to remove the scene from
    // its parent.
    const auto container = animation->sceneContainer();
    animation->destroy(true);
    if (container) {
        container->removeFromParent();
        container->dispose();
    }
    if (_current == asset)
        _current = nullptr;
}

void LPLController::forgetLPL(const Ref<ILPLAsset>& asset) {
    if (!asset)
        return;
    release(asset);
    std::erase(_order, asset);
}

// Ends the playback and the status only. The animation stays decoded and current, which lets
// resume() bring the model back without a load.
void LPLController::unloadLPL() {
    dispatch(LPLEvent::LPL_UNLOAD);
    _isPlaying = false;
    _status = STATUS_UNLOADED;
    dispatch(LPLEvent::LPL_UNLOADED);
}

bool LPLController::resume() {
    if (_isLoading || !currentAni())
        return false;
    // Relies on the order of the status values: those below STATUS_READY are raised to it, and the
    // others are kept.
    if (_status < STATUS_READY)
        _status = STATUS_READY;
    return true;
}

void LPLController::resetLPLs() {
    // Covers all decoded models, not just the one on show, and releases none of them.
    for (const auto& [asset, animation] : _decoded)
        animation->resetState();
    _isPlaying = false;
    _status = STATUS_UNLOADED;
}

// May run twice, as onDispose calls it again; the second pass finds no models and no bar.
void LPLController::destroy() {
    _isPlaying = false;
    if (const auto animation = currentAni()) {
        // The bar's counter is set back while the animation still exists, since updateCounter does
        // nothing without one.
        animation->control()->setCurrentFrame(0);
        updateCounter();
    }
    if (_player)
        _player->setPlayButton();
    _fetching = nullptr;
    // The order does not list every decoded model: it is empty without a cache limit, and it omits
    // a model spared while on show. The loop after this one releases those.
    for (const auto& asset : std::vector(_order))
        release(asset);
    while (!_decoded.empty())
        release(_decoded.front().first);
    _order.clear();
    _current = nullptr;
    _status = STATUS_READY;
    if (const auto player = std::exchange(_player, nullptr))
        player->unlockCamera();
}

void LPLController::onDispose() {
    // The notification centre is shared, so its handlers have to be taken out before the models
    // they would reach are gone.
    for (const auto& type : {REQUEST_MODELS_LABELDATA, REMOVE_MODEL_LABELS, RESTORE_MODEL_LABELS})
        NotificationCenter::removeEventListener(type, this);
    destroy();
    EventDispatcher::onDispose();
}

} // namespace lm::lessons
