/*
 * Drives one recording session: bar callbacks become calls on the scene animation and its
 * controller, while tick() keeps the overlay's frames in step with them. Setup waits for the
 * stage; until then most calls find no animation or controller and return. _status is the
 * recorder's own view of the session, set beside the controller's and corrected when the
 * controller stops by itself. A save runs in stages across turns and a worker, from saveAs through
 * pack and hand to onSaved, and carries an attempt number so that a late result cannot act for a
 * newer save or close.
 */
#include "animator/recorder/scene_animation_recorder.h"

#include "animator/controller/scene_animation.h"
#include "animator/data/lpl_data.h"
#include "animator/labels/label_assets.h"
#include "animator/labels/label_controller.h"
#include "animator/records/slide_data.h"
#include "controls/widgets/serializeable_sprite.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "model/records/module_info.h"
#include "model/records/serialized_object.h"
#include "platform/codec/byte_stream.h"
#include "platform/engine/view.h"
#include "platform/runtime/background_work.h"
#include "projects/animation_handler.h"
#include "projects/flows/save_flow.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/modules/application_module.h"

namespace lm::animator {

using Playback = SceneAnimationController::Status;

SceneAnimationRecorder::SceneAnimationRecorder(Ref<engine::View> view, Ref<SerializeableSprite> overlay,
                                               Weak<ApplicationModule> module, RecorderBarFactory makeBar)
    : _view(std::move(view)), _overlay(std::move(overlay)), _module(std::move(module)), _makeBar(std::move(makeBar)) {
    LabelTextAtlas::initialize();
    // Being added to the stage again does not set up twice, as initialize() moves _status off
    // STATUS_LOADING.
    on(ADDED_TO_STAGE, this, [this] {
        if (_status == STATUS_LOADING && _view)
            initialize();
    });
}

bool SceneAnimationRecorder::hasRecording() const {
    return _animation && _animation->totalFrames() != 0;
}

unsigned SceneAnimationRecorder::maxRecordingFrames() const {
    return _controller ? _controller->maxRecordingFrames : 0;
}

void SceneAnimationRecorder::setMaxRecordingFrames(unsigned frames) {
    if (_controller)
        _controller->maxRecordingFrames = frames;
}

// Kept in the member too, because the animation may not exist yet; initialize() then passes it on.
void SceneAnimationRecorder::setAnimableCriteria(std::function<bool(const engine::Node&)> criteria) {
    _animableCriteria = std::move(criteria);
    if (_animation)
        _animation->animableCriteria = _animableCriteria;
}

void SceneAnimationRecorder::initialize() {
    _animation = make<SceneAnimation>(_view);
    _animation->setCameraLockCallback({this, &SceneAnimationRecorder::onLabelCameraLock});
    _animation->labels()->attachEditorUI(ref(this));
    // The criteria must be in place before loadSceneObjects() for the load to be able to use them.
    _animation->animableCriteria = _animableCriteria;
    _animation->loadSceneObjects();
    _controller = _animation->control();
    _controller->on(SceneAnimationController::STATUS_CHANGED, this, &SceneAnimationRecorder::onControllerStatus);
    if (const auto record = _animation->aniData()) {
        const auto module = _module.lock();
        // With the module gone or without its info the id is empty, and the record's name is then
        // just "_001".
        const QString id = module && module->appInfo() ? module->appInfo()->id : QString();
        record->name = id + NAME_SUFFIX;
        record->module = id;
    }
    // The bar is made before READY goes out, so a listener can already reach it through
    // uiController() or setCallbackOpened().
    initUI();
    _status = STATUS_READY;
    dispatch(READY);
}

void SceneAnimationRecorder::initUI() {
    if (!_makeBar || !(_bar = _makeBar(*this)))
        return;
    using Self = SceneAnimationRecorder;
    // Lambdas stand in for stop and save because a member pointer carries no default arguments and
    // save is overloaded.
    _bar->callbackStartRecord = {this, &Self::record};
    _bar->callbackPauseRecord = {this, &Self::pauseRecord};
    _bar->callbackContinueRecord = {this, &Self::resumeRecord};
    _bar->callbackStopRecord = {this, [this] { stop(); }};
    _bar->callbackPlay = {this, &Self::play};
    _bar->callbackPause = {this, &Self::pause};
    _bar->callbackShowLabels = {this, &Self::startLabelEdit};
    _bar->callbackHideLabels = {this, &Self::stopLabelEdit};
    _bar->callbackSaveFile = {this, [this] { save(); }};
    _bar->callbackCameraLock = {this, &Self::cameraLock};
    _bar->callbackGoToFrame = {this, &Self::updateFrame};
    _bar->callbackSpeedChange = {this, [this](double speed) {
                                     if (_controller)
                                         _controller->skipStep = speed;
                                 }};
    _bar->callbackSetLoop = {this, [this](bool loop) {
                                 if (_controller)
                                     _controller->loop = loop;
                             }};
    _bar->callbackExitRequest = {this, &Self::onCloseRequest};
}

// With no bar there is nothing to slide in, so the callback runs at once and its caller is not
// left waiting.
void SceneAnimationRecorder::setCallbackOpened(Callback<> callback) {
    if (_bar)
        _bar->callbackOpened = std::move(callback);
    else if (callback)
        callback();
}

void SceneAnimationRecorder::tick() {
    if (!_animation || !_controller || !_controller->isTicking())
        return;
    // In both cases the overlay goes first, while the controller still stands on the frame being
    // handled; after its tick the current frame may have moved on or the status changed.
    switch (_controller->status()) {
    case Playback::RECORDING:
        if (_overlay)
            _overlay->saveFrame();
        _controller->tick();
        break;
    case Playback::PLAYING:
        if (_overlay)
            _overlay->restoreFrame(_controller->currentFrame());
        _controller->tick();
        break;
    default: return;
    }
    updateCounter();
}

void SceneAnimationRecorder::updateCounter() {
    if (!_bar || !_animation)
        return;
    // The total goes in before the playhead. With 300 frames and the controller at 301, the bar
    // gets a total of 300 and a playhead of 300.
    _bar->setTotalFrames(static_cast<int>(_animation->totalFrames()));
    // A full recording leaves the controller one past its last frame, where a continue records nothing.
    _bar->setPlayHead(std::min(_controller->currentFrame(), static_cast<int>(_animation->totalFrames())));
}

void SceneAnimationRecorder::onControllerStatus() {
    if (_controller->status() != Playback::STOPPED)
        return;
    // The controller stops by itself only when a recording is full or a playback ends. A full recording ends as a
    // stop would, so that a later continue cannot record over its start.
    if (_status == STATUS_RECORDING && !_isStopping) {
        if (_bar)
            _bar->setIsRecording(false);
        _status = STATUS_READY;
        dispatch(STOPPED);
    }
    // At the end of a playback, a bar still in its playing look answers this with callbackPause,
    // so pause() runs and _status becomes STATUS_PAUSED.
    if (_bar)
        _bar->setPlayButton();
}

void SceneAnimationRecorder::record() {
    if (!_animation)
        return;
    // Pauses whatever runs, without rewinding or raising STOPPED, so the question below is asked
    // over a still scene. A cancel then leaves the frames as they were and the status READY.
    stop(false, false);
    if (!hasRecording() || !_animation->hasChanges())
        return startRecording();
    // The answer comes later, and destroy() may have run by then, hence the second look at
    // _animation.
    const Callback<> overwrite(this, [this] {
        if (!_animation)
            return;
        _animation->eraseAnimation();
        startRecording();
    });
    Modal::confirm(OVERWRITE_QUESTION, overwrite, {}, {}, Word::OK(), Word::CANCEL());
}

// Callers must have checked _animation, since the controller is used here unguarded. _status is
// set before the controller starts because onControllerStatus() judges its reports by it. _changed
// is not cleared by a save; the bar's needsSaving() tells whether something is still unsaved.
void SceneAnimationRecorder::startRecording() {
    if (_bar) {
        _bar->setIsRecording(true);
        _bar->setNeedsSaving(true);
    }
    _changed = true;
    cameraLock(false);
    _status = STATUS_RECORDING;
    _controller->record();
    dispatch(RECORDING);
}

void SceneAnimationRecorder::pauseRecord() {
    if (!_controller)
        return;
    _status = STATUS_RECORDPAUSED;
    _controller->pause();
    dispatch(RECORD_PAUSED);
}

// Uses the same controller call as a new recording, but erases nothing and leaves the camera and
// the bar's unsaved mark alone.
void SceneAnimationRecorder::resumeRecord() {
    if (!_controller)
        return;
    _status = STATUS_RECORDING;
    _controller->record();
    dispatch(RECORD_RESUMED);
}

void SceneAnimationRecorder::play() {
    if (!_controller)
        return;
    _status = STATUS_PLAYING;
    _controller->play();
    dispatch(PLAYING);
}

void SceneAnimationRecorder::pause() {
    if (!_controller)
        return;
    _status = STATUS_PAUSED;
    _controller->pause();
    dispatch(PAUSED);
}

// With resetCounter the controller stops and the bar's counter is refreshed; without it the
// controller is only paused where it stands. _status is set after the controller call, so READY
// wins over whatever the callbacks set meanwhile.
void SceneAnimationRecorder::stop(bool resetCounter, bool dispatchStopEvent) {
    if (!_controller)
        return;
    if (_bar)
        _bar->setIsRecording(false);
    // The controller's report must not be taken for a full recording; and a bar that was playing reports a pause
    // meanwhile, which the stop then overrides.
    _isStopping = true;
    if (resetCounter) {
        _controller->stop();
        updateCounter();
    } else {
        _controller->pause();
    }
    _isStopping = false;
    _status = STATUS_READY;
    if (dispatchStopEvent)
        dispatch(STOPPED);
}

void SceneAnimationRecorder::startLabelEdit() {
    if (!_animation)
        return;
    _animation->labels()->enableEditMode();
    dispatch(EDITLABEL);
}

void SceneAnimationRecorder::stopLabelEdit() {
    if (!_animation)
        return;
    _animation->labels()->disableEditMode();
    // Asked once edit mode is off, so changes made on leaving it count as well. Frames not yet
    // saved can make this true too, even when no label was touched.
    if (_animation->hasChanges()) {
        _changed = true;
        if (_bar)
            _bar->setNeedsSaving(true);
    }
    dispatch(EDITLABEL);
}

void SceneAnimationRecorder::save(std::shared_ptr<LPLData> payload) {
    saveAs(std::move(payload), false);
}

void SceneAnimationRecorder::saveAs(std::shared_ptr<LPLData> payload, bool closesAfter) {
    // The take is being packed: the overlay holds the presses, and a second save would write the same.
    if (!_animation || _isPacking)
        return;
    // Numbers start at 1, so 0 can mean none. If the close prompt starts save 3 and a plain save 4
    // follows, _closingAttempt goes from 3 to 0, and the end of save 3 no longer closes the
    // recorder.
    const int attempt = ++_saveAttempt;
    // Only the save that the close prompt starts may close the recorder; any other forgets an earlier one's close.
    _closingAttempt = closesAfter ? attempt : 0;
    BusyIndicator::setTitle(term("SAVING_PROJECT"));
    BusyIndicator::show();
    // The timelines are encoded a slice a turn and the slides' pictures made ready on a worker, then the take is
    // written here, and compressed on a worker again: the window goes on meanwhile. An exit meanwhile waits for this
    // save, as for the rest of it.
    _isPacking = true;
    _savingAttempt = attempt;
    // Each stage starts the next from its callback. Without a bar the list of slides is empty, and
    // the chain still goes on to pack().
    _animation->prepareTimelines({this, [this, payload, attempt] {
                                      SlideData::prepareStoredPictures(
                                          _bar ? _bar->slides() : std::vector<Ref<SlideData>>(),
                                          {this, [this, payload, attempt] { pack(payload, attempt); }});
                                  }});
}

void SceneAnimationRecorder::pack(const std::shared_ptr<LPLData>& payload, int attempt) {
    // Clears the packing flag before reporting; left set, it would make saveAs() refuse every
    // later save.
    const auto fail = [this](const QString& reason, const QString& message = {}) {
        _isPacking = false;
        _savingAttempt = 0;
        failSave(reason, message);
    };
    std::optional<UnpackedLPL> unpacked;
    try {
        // Subtitles, slides and overlay data live outside the animation and must be handed to it
        // before encodeUnpacked() gathers the take.
        if (_bar) {
            _animation->setSubtitles(_bar->subtitles());
            _animation->setSlides(_bar->slides());
        }
        if (_overlay)
            _animation->setSpriteData(_overlay->spriteData());
        unpacked = _animation->encodeUnpacked();
    } catch (const codec::SizeError& error) {
        // Beyond what opening a recording admits, found before anything is written.
        return fail(error.message(), tooLargeToSave(*make<AnimationFile>()));
    } catch (const Error& error) {
        return fail(error.message());
    }
    if (!unpacked)
        return fail("the scene could not be written");
    // The work holds its own copy of the unpacked take and uses no member of the recorder, which
    // can go on changing on its own thread.
    runtime::BackgroundWork::start(
        [unpacked = *unpacked](const auto& progress) { return unpacked.pack(progress); },
        {this, [](double fraction) { BusyIndicator::setProgress(fraction); }},
        {this, [this, attempt, payload, fail](const runtime::BackgroundWork::Outcome& outcome) {
             QByteArray data;
             // Taking the outcome throws if the packing failed, which ends the save here like the
             // failures above.
             try {
                 data = outcome();
             } catch (const std::exception& error) {
                 return fail(error.what());
             }
             // From here a new save may start while the shell still asks where to put this one;
             // _savingAttempt stays set until this one ends.
             _isPacking = false;
             hand(data, payload, attempt);
         }});
}

void SceneAnimationRecorder::hand(const QByteArray& data, const std::shared_ptr<LPLData>& payload, int attempt) {
    BusyIndicator::hide();
    // The payload is filled before the shell is asked, so its owner has the data even if the file
    // is not written.
    if (payload)
        payload->parse(data);
    const auto recording = make<SerializedObject>();
    recording->data = data;
    recording->moduleName = _animation->moduleName();
    recording->version = _animation->encoderVersion();
    // Until the save has ended, an exit waits for it rather than asking to save what is being saved.
    const Callback<> ended(this, [this, attempt] {
        if (_savingAttempt == attempt)
            _savingAttempt = 0;
        if (_closingAttempt == attempt)
            _closingAttempt = 0;
    });
    AnimationHandler::save(recording, {this, [this, attempt] { onSaved(attempt); }}, ended, ended);
}

// The reason goes to the problem log only; the user sees the message, or the general text when it
// is empty. Dropping the pending close keeps the recorder open for another try.
void SceneAnimationRecorder::failSave(const QString& reason, const QString& message) {
    BusyIndicator::hide();
    problems().warn("SceneAnimationRecorder.save()", reason);
    _closingAttempt = 0;
    Modal::alert(message.isEmpty() ? term("RECORDER::SAVE_FAILED") : message);
}

void SceneAnimationRecorder::onSaved(int attempt) {
    if (_savingAttempt == attempt)
        _savingAttempt = 0;
    if (!_animation)
        return;
    _animation->resetChangeState();
    if (_bar)
        _bar->setNeedsSaving(false);
    // Attempts start at 1, so a _closingAttempt of 0 matches none and a plain save leaves the
    // recorder open.
    if (attempt == _closingAttempt)
        closeRecorder();
}

void SceneAnimationRecorder::onCloseRequest() {
    if (!_animation)
        return;
    cameraLock(false);
    _animation->labels()->disableEditMode();
    stop();
    // The save under way closes the recorder once it has saved; if it fails, its alert says so and the recorder stays.
    if (_savingAttempt) {
        // Takes over the running save instead of prompting: if save 2 is under way,
        // _closingAttempt becomes 2 and onSaved(2) closes the recorder.
        _closingAttempt = _savingAttempt;
        return;
    }
    // Both marks are needed: a new bar already says it needs saving, so _changed keeps an
    // untouched session from prompting. Without a bar it closes unasked.
    if (!_changed || !_bar || !_bar->needsSaving())
        return closeRecorder();
    const Callback<> saveThenClose(this, [this] { saveAs(nullptr, true); });
    const Callback<> close(this, &SceneAnimationRecorder::closeRecorder);
    const Callback<> stay(this, [this] { dispatch(CLOSE_CANCELED); });
    Modal::confirm(Message::ASK_SAVE_BEFORE_CLOSING_ANIMATION(), saveThenClose, close, stay, Word::YES(), Word::NO(),
                   Word::CANCEL());
}

void SceneAnimationRecorder::closeRecorder() {
    if (_bar)
        _bar->exit();
    // Cleared before CLOSED goes out, because the module destroys the recorder on that event;
    // nothing here should touch members after it.
    _closingAttempt = 0;
    dispatch(CLOSED);
}

void SceneAnimationRecorder::cameraLock(bool locked) {
    if (!_animation)
        return;
    if (locked) {
        _animation->setAnimationCamera(0);
        if (_bar)
            _bar->lockCamera();
        return;
    }
    // Recording and closing unlock as well, perhaps with no lock before, so the user's camera is
    // put back only when the animation's is showing.
    if (_animation->isAnimationCamera())
        _animation->restoreUserCamera();
    if (_bar)
        _bar->unlockCamera();
}

void SceneAnimationRecorder::onLabelCameraLock(bool locked) {
    // Only the camera controllers keep still while a label is dragged; the view keeps its camera.
    if (_bar)
        locked ? _bar->lockCamera() : _bar->unlockCamera();
}

void SceneAnimationRecorder::updateFrame(int frame) {
    if (!_animation)
        return;
    // Controller, scene and overlay all move to the same frame, so a later play or record goes on
    // from what is shown. The bar is not told, having moved its own playhead.
    _controller->setCurrentFrame(frame);
    _animation->restoreFrame(frame);
    if (_overlay)
        _overlay->restoreFrame(frame);
}

void SceneAnimationRecorder::destroy() {
    if (!_animation)
        return;
    // Listening ends first, so a status report raised during the teardown no longer reaches this
    // object.
    _controller->offAll(this);
    // The member is emptied before the animation is destroyed, so calls coming back in meanwhile
    // meet the null checks and return. A second destroy() ends at the check above for the same
    // reason.
    const auto animation = std::exchange(_animation, nullptr);
    animation->destroy(false);
    _controller = nullptr;
    _bar = nullptr;
    LabelTextAtlas::initialize();
}

void SceneAnimationRecorder::onDispose() {
    // A take still being packed is dropped, and its overlay with it.
    if (std::exchange(_isPacking, false))
        BusyIndicator::hide();
    destroy();
    ISceneRecorder::onDispose();
}

} // namespace lm::animator
