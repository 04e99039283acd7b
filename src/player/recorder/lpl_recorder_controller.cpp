/*
 * Joins a recorder bar to its owner: presses on the bar become owner callbacks and LPLEvents, and
 * calls from the owner become states of the bar. The bar reports through onCreatedUI when its
 * controls exist; before that, setters store their value or do nothing, with btnPlay serving as
 * the test. The playhead, the frame total and the recording flag together decide which controls
 * are enabled, in applyRules and, for those that depend on the playhead, in updateTime.
 * setPlayHead moves the display silently, while scrubbing, stepping and announcePlayHead also tell
 * the owner. destroy() ends it all once, whichever way it is reached.
 */
#include "player/recorder/lpl_recorder_controller.h"

#include "model/events/camera_controller_event.h"
#include "model/events/lpl_event.h"
#include "platform/core/global.h"
#include "platform/display/container.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/display/native_stage.h"
#include "player/bar/playhead_controls.h"
#include "player/bar/time_tracker.h"
#include "player/buttons/camera_buttons.h"
#include "player/panels/recorder/recorder_button.h"
#include "player/panels/recorder/recorder_speed_control.h"
#include "player/recorder/recorder_ui.h"
#include "player/subtitles/subtitle_editor.h"
#include "player/subtitles/subtitles_play_controller.h"
#include "player/subtitles/subtitles_renderer.h"
#include "player/subtitles/subtitles_timeline.h"

namespace lm::player {

using display::KeyboardEvent;

namespace {

// Held weakly, so this entry does not keep a controller alive; the one constructed last takes the
// place.
Global<Weak<LPLRecorderController>> current;

} // namespace

LPLRecorderController* LPLRecorderController::instance() {
    return static_cast<Weak<LPLRecorderController>&>(current).get();
}

LPLRecorderController::LPLRecorderController(bool hasExitButton, display::Container* view, bool enableRecordButton,
                                             bool hasSaveButton) {
    *current = this;
    _ui = make<RecorderUI>(Callback<>{this, &LPLRecorderController::onCreatedUI}, Weak<IRecorderTimeline>(this),
                           hasExitButton, enableRecordButton, hasSaveButton);
    _ui->openedCallback = {this, [this] { callbackOpened(); }};
    if (view)
        setView(view);
    // This listener sits on the stage and not on the bar, so disposing the bar does not remove it;
    // destroy() does.
    nativeStage().on(KeyboardEvent::KEY_DOWN, this, &LPLRecorderController::onKeyDown);
}

void LPLRecorderController::setView(display::Container* view) {
    _view = view;
    if (view && _ui)
        view->addChild(_ui);
}

// Order matters: the subtitle player needs the bar's timeline, and setSubtitles needs both, or it
// would only store the list again. The playhead and the rules come last, to bring the finished bar
// to whatever was set before it existed.
void LPLRecorderController::onCreatedUI() {
    auto& bar = *_ui;
    _subtitlesPlayer = make<SubtitlesPlayController>(Weak<ISubtitlesRenderer>(bar.subtitlesTimeline()), nullptr);
    // Subtitles given before the bar was ready are delivered here; without them both timeline and
    // player start on an empty list.
    setSubtitles(_pendingSubtitles ? _pendingSubtitles : std::make_shared<SubtitleList>());
    bar.speedController()->onSpeedChange = {this, &LPLRecorderController::onSpeedReport};
    followStepButtons(this, _stepping, bar.btnBackward(), bar.btnForward(),
                      [this](bool forward) { return step(forward); });
    if (const auto& save = bar.btnSave())
        save->on(kit::Button::TRIGGERED, this, [this] {
            callbackSaveFile();
            dispatch(LPLEvent::SAVE_FILE);
        });
    if (const auto& exitButton = bar.btnExit())
        exitButton->on(kit::Button::TRIGGERED, this, &LPLRecorderController::onExitPressed);
    bar.btnRecord()->on(kit::Button::TRIGGERED, this, &LPLRecorderController::onRecordPressed);
    bar.btnStopRecording()->on(kit::Button::TRIGGERED, this, &LPLRecorderController::onStopPressed);
    bar.btnPauseRecording()->on(kit::Button::TRIGGERED, this, [this] {
        // TRIGGERED arrives before the toggle flips, so the state is read a moment later. Selected
        // then means that recording goes on, unselected that it pauses.
        after(10ms, [this] {
            if (_ui->btnPauseRecording()->isSelected()) {
                callbackContinueRecord();
                dispatch(LPLEvent::CONTINUE_RECORDING);
            } else {
                callbackPauseRecord();
                dispatch(LPLEvent::PAUSE_RECORDING);
            }
        });
    });
    bar.btnLoop()->on(kit::Button::TRIGGERED, this, [this] {
        // The same wait as for the pause button: _loop must take the state after the flip.
        after(10ms, [this] {
            _loop = _ui->btnLoop()->isSelected();
            callbackSetLoop(_loop);
            dispatch(LPLEvent::SET_LOOP, _loop);
        });
    });
    bar.btnLabel()->on(kit::Button::TRIGGERED, this, &LPLRecorderController::onLabelPressed);
    bar.btnSubtitle()->on(kit::Button::TRIGGERED, this, &LPLRecorderController::onSubtitlePressed);
    bar.btnPlay()->on(kit::Control::CHANGE, this, &LPLRecorderController::onPlayChange);
    bar.timeTracker()->on(TimeTracker::SCRUB, this, &LPLRecorderController::onScrub);
    bar.controllerCameraButtons()->on(CCameraButtons::CAMERA_LOCK, this, [this] {
        callbackCameraLock(isPlaybackCameraLocked());
        dispatch(LPLEvent::CAMERA_LOCK, isPlaybackCameraLocked());
    });
    setPlayHead(_playHead);
    applyRules();
}

// Enables controls only when there are frames and no recording runs. With 100 frames and the
// playhead at 100, backward is on and forward is off; at 0 it is the reverse. The rules are not
// watched, so code that changes the total or the recording flag has to call this again. Save and
// the other listed buttons may be missing from the bar.
void LPLRecorderController::applyRules() {
    if (!_ui || !_ui->btnPlay())
        return;
    const bool usable = _totalFrames > 0 && !_isRecording;
    _ui->speedController()->setIsEnabled(usable);
    _ui->timeTracker()->setIsEnabled(usable);
    for (const auto& button : {_ui->btnSave(), _ui->btnLabel(), _ui->btnPlay(), _ui->btnLoop()})
        if (button)
            button->setIsEnabled(usable);
    _ui->btnSubtitle()->setIsEnabled(usable && canInsertSubtitle());
    _ui->btnBackward()->setIsEnabled(usable && _playHead > 0);
    _ui->btnForward()->setIsEnabled(usable && _playHead < _totalFrames);
}

// Repeats just the rules that depend on the playhead, since it runs for every frame shown. It does
// not test for the bar, so callers must know that the controls exist.
void LPLRecorderController::updateTime() {
    showPlayheadTime(*_ui->timeDisplay(), _playHead);
    const bool usable = _totalFrames > 0 && !_isRecording;
    _ui->btnSubtitle()->setIsEnabled(usable && canInsertSubtitle());
    _ui->btnBackward()->setIsEnabled(usable && _playHead > 0);
    _ui->btnForward()->setIsEnabled(usable && _playHead < _totalFrames);
}

void LPLRecorderController::showFrame(int frame) {
    if (_subtitlesPlayer)
        _subtitlesPlayer->setFrame(frame);
    _ui->framePointer()->setFrame(frame);
}

// The frame is stored before the test for the bar, so that onCreatedUI can show it later. Neither
// a callback nor an event follows; announcePlayHead is for that.
void LPLRecorderController::setPlayHead(int frame) {
    _playHead = frame;
    if (!_ui || !_ui->btnPlay())
        return;
    // The tracker works in shares of the whole: frame 25 of 100 gives 0.25. An empty recording
    // gives 0 instead of dividing by zero.
    const double share = _totalFrames == 0 ? 0 : double(frame) / _totalFrames;
    _ui->timeTracker()->setQuietly(std::isfinite(share) ? share : 0);
    updateTime();
    showFrame(frame);
}

void LPLRecorderController::announcePlayHead(int frame) {
    setPlayHead(frame);
    dispatch(LPLEvent::GO_TO_FRAME, frame);
    callbackGoToFrame(frame);
}

void LPLRecorderController::setTotalFrames(int frames) {
    _totalFrames = frames;
    // The timeline's total is static, so it is set even when there is no bar yet.
    SubtitlesTimeline::setTotalFrames(frames);
    if (!_ui || !_ui->btnPlay())
        return;
    updateTime();
    applyRules();
}

// Fractions are cut off: 0.57 of 10 frames is frame 5. The tracker is not written back as in
// setPlayHead, because that would pull it from 0.57 to 0.5 under the user's hand.
void LPLRecorderController::onScrub(double value) {
    _playHead = int(_totalFrames * value);
    updateTime();
    showFrame(_playHead);
    dispatch(LPLEvent::GO_TO_FRAME, _playHead);
    callbackGoToFrame(_playHead);
}

// Moves by one frame within 0 to _totalFrames, both ends included, and returns false when no step
// was possible. At frame 100 of 100 a forward step returns false and tells nobody.
bool LPLRecorderController::step(bool forward) {
    if (_isDestroyed || (forward ? _playHead >= _totalFrames : _playHead <= 0))
        return false;
    setPlayHead(_playHead + (forward ? 1 : -1));
    // The two directions differ in order: forward is reported before the new frame, backward after
    // it. In both cases _playHead is already the new frame.
    if (forward) {
        callbackGoForward();
        callbackGoToFrame(_playHead);
    } else {
        callbackGoToFrame(_playHead);
        callbackGoBackward();
    }
    dispatch(LPLEvent::GO_TO_FRAME, _playHead);
    return true;
}

void LPLRecorderController::onSpeedReport(double speed) {
    _speed = speed;
    callbackSpeedChange(speed);
    dispatch(LPLEvent::SPEED_CHANGE, speed);
}

// Only hands the speed to the control; _speed itself is written by onSpeedReport.
void LPLRecorderController::setSpeed(double speed) {
    if (_ui && _ui->speedController())
        _ui->speedController()->setSpeed(speed);
}

void LPLRecorderController::setLoop(bool loop) {
    _loop = loop;
    if (_ui && _ui->btnLoop())
        _ui->btnLoop()->setIsSelected(loop);
}

// The exchange lets a second call pass without effect. Without it, the second call would read the
// camera lock that the first one has already released, and the user's own setting would be lost.
void LPLRecorderController::enterRecording() {
    if (std::exchange(_isRecording, true))
        return;
    _ui->subtitlesTimeline()->setIsEditable(false);
    _lockBeforeRecording = isPlaybackCameraLocked();
    setPlaybackCameraLocked(false);
    _ui->btnCameraLock()->setIsEnabled(false);
    _ui->setRecordingStatus();
}

// Does nothing unless a recording was entered, so stop and the owner's setIsRecording(false) may
// both arrive. The flag is cleared first because applyRules reads it at the end.
void LPLRecorderController::leaveRecording() {
    if (!std::exchange(_isRecording, false))
        return;
    _ui->subtitlesTimeline()->setIsEditable(true);
    // Also when the owner calls the recording off before it began, as at the overwrite question's Cancel.
    if (_lockBeforeRecording)
        setPlaybackCameraLocked(*std::exchange(_lockBeforeRecording, std::nullopt));
    _ui->btnCameraLock()->setIsEnabled(true);
    _ui->setPlayStatus();
    applyRules();
}

// The bar is already in its recording state and at frame 0 when the owner hears of the start.
void LPLRecorderController::onRecordPressed() {
    enterRecording();
    setPlayHead(0);
    callbackStartRecord();
    dispatch(LPLEvent::START_RECORD);
}

// The old subtitles are dropped before the owner is told, so a list that the owner sets in
// callbackStopRecord stays. The time is updated again because leaveRecording applied its rules to
// the old list.
void LPLRecorderController::onStopPressed() {
    leaveRecording();
    setSubtitles(std::make_shared<SubtitleList>());
    updateTime();
    callbackStopRecord();
    dispatch(LPLEvent::STOP_RECORD);
}

// The owner's way in and out of recording: unlike the buttons it raises no callback or event,
// leaves the playhead where it is and keeps the subtitles.
void LPLRecorderController::setIsRecording(bool isRecording) {
    if (!_ui || !_ui->btnPlay())
        return;
    isRecording ? enterRecording() : leaveRecording();
}

// The space key only flips the button, so its play and pause reach the owner through this handler
// too. Subtitles cannot be edited while playing.
void LPLRecorderController::onPlayChange() {
    if (_ui->btnPlay()->isSelected()) {
        _ui->subtitlesTimeline()->setIsEditable(false);
        callbackPlay();
        dispatch(LPLEvent::START_PLAY);
    } else {
        _ui->subtitlesTimeline()->setIsEditable(true);
        callbackPause();
        dispatch(LPLEvent::PAUSE_PLAYBACK);
    }
}

bool LPLRecorderController::isPlaying() const {
    return _ui && _ui->btnPlay() && _ui->btnPlay()->isSelected();
}

void LPLRecorderController::setIsPlaying(bool playing) {
    if (!_ui || !_ui->btnPlay())
        return;
    _ui->btnPlay()->setIsSelected(playing);
    if (!playing)
        _ui->subtitlesTimeline()->setIsEditable(true);
}

// Means "not playing": the name is that of the button on offer, not of the state. setPauseButton
// is the counterpart and means "playing".
void LPLRecorderController::setPlayButton() {
    setIsPlaying(false);
}

void LPLRecorderController::setPauseButton() {
    setIsPlaying(true);
}

void LPLRecorderController::onKeyDown(KeyboardEvent& event) {
    // A space typed into the subtitle editor is text; taking it for play would close the editor.
    if (event.key != Key::Space || nativeStage().isEditingText() || _isDestroyed)
        return;
    // The key respects the button's enabled state, so it does nothing while applyRules has
    // switched play off for want of frames.
    if (_ui && _ui->btnPlay() && _ui->btnPlay()->isEnabled())
        setIsPlaying(!isPlaying());
}

// Unselected at this point means that the press is switching the mode on.
void LPLRecorderController::onLabelPressed() {
    // Read before the toggle flips.
    if (!_ui->btnLabel()->isSelected()) {
        callbackStartAddLabelMode();
        dispatch(LPLEvent::START_ADD_LABEL_MODE);
    } else {
        callbackEndAddLabelMode();
        dispatch(LPLEvent::END_ADD_LABEL_MODE);
    }
}

bool LPLRecorderController::isLabelEditMode() const {
    return _ui && _ui->btnLabel() && _ui->btnLabel()->isSelected();
}

// The owner is told even if the mode is already as asked or the bar is not ready. The button
// follows last, so isLabelEditMode() still gives the old state inside the callbacks.
void LPLRecorderController::setLabelEditMode(bool on) {
    if (on) {
        callbackStartAddLabelMode();
        dispatch(LPLEvent::START_ADD_LABEL_MODE);
    } else {
        callbackEndAddLabelMode();
        dispatch(LPLEvent::END_ADD_LABEL_MODE);
    }
    if (_ui && _ui->btnLabel())
        _ui->btnLabel()->setIsSelected(on);
}

// The new subtitle may take the room at the playhead, so the time update afterwards decides anew
// whether the button stays enabled.
void LPLRecorderController::onSubtitlePressed() {
    _ui->subtitlesTimeline()->createSubtitleAt(_playHead);
    updateTime();
    callbackAddSubtitle();
    dispatch(LPLEvent::ADD_SUBTITLE);
}

bool LPLRecorderController::canInsertSubtitle() const {
    return _ui && _ui->subtitlesTimeline() && _ui->subtitlesTimeline()->getInsertPosition(_playHead).has_value();
}

void LPLRecorderController::subtitlesChanged() {
    _needsSaving = true;
    // An edit opens or takes the room for a new subtitle at the playhead.
    if (_ui && _ui->btnPlay())
        updateTime();
    callbackSubtitlesChanged();
}

// Null counts as an empty list. Before the bar is ready the list waits in _pendingSubtitles, where
// a later call replaces it.
void LPLRecorderController::setSubtitles(std::shared_ptr<SubtitleList> subtitles) {
    if (!subtitles)
        subtitles = std::make_shared<SubtitleList>();
    if (!_ui || !_ui->subtitlesTimeline() || !_subtitlesPlayer) {
        _pendingSubtitles = std::move(subtitles);
        return;
    }
    _pendingSubtitles = nullptr;
    _ui->subtitlesTimeline()->setSubtitles(subtitles);
    // The player gets the timeline's own shared list and not the argument, so that both work on
    // the same one.
    _subtitlesPlayer->setSubtitles(_ui->subtitlesTimeline()->sharedSubtitles());
}

const std::shared_ptr<SubtitleList>& LPLRecorderController::sharedSubtitles() const {
    // The function returns a reference, so the null result needs an object that outlives the call.
    static const std::shared_ptr<SubtitleList> none;
    if (_ui && _ui->subtitlesTimeline())
        return _ui->subtitlesTimeline()->sharedSubtitles();
    return _pendingSubtitles ? _pendingSubtitles : none;
}

// The vector is a copy, but its entries are references to the same subtitles.
std::vector<Ref<animator::Subtitle>> LPLRecorderController::subtitles() const {
    if (_ui && _ui->subtitlesTimeline())
        return _ui->subtitlesTimeline()->subtitles();
    return _pendingSubtitles ? *_pendingSubtitles : std::vector<Ref<animator::Subtitle>>{};
}

std::vector<Ref<animator::SlideData>> LPLRecorderController::slides() const {
    return _slides ? *_slides : std::vector<Ref<animator::SlideData>>{};
}

double LPLRecorderController::timelineXPosition() const {
    return _ui ? _ui->timelineXPosition() : 0;
}

double LPLRecorderController::timelineWidth() const {
    return _ui ? _ui->timelineWidth() : 0;
}

bool LPLRecorderController::isPlaybackCameraLocked() const {
    return _ui && _ui->controllerCameraButtons() && _ui->controllerCameraButtons()->lockedCameraControls();
}

void LPLRecorderController::setPlaybackCameraLocked(bool locked) {
    if (_ui && _ui->controllerCameraButtons())
        _ui->controllerCameraButtons()->setLockedCameraControls(locked);
}

bool LPLRecorderController::isRecordButtonEnabled() const {
    return _ui && _ui->isRecordButtonEnabled();
}

void LPLRecorderController::setRecordButtonEnabled(bool enabled) {
    if (_ui)
        _ui->setIsRecordButtonEnabled(enabled);
}

// Goes to the stage as an event and leaves the bar's camera lock button alone;
// setPlaybackCameraLocked is for that one.
void LPLRecorderController::lockCamera() {
    nativeStage().dispatchEvent(CameraControllerEvent(CameraControllerEvent::LOCK));
}

void LPLRecorderController::unlockCamera() {
    nativeStage().dispatchEvent(CameraControllerEvent(CameraControllerEvent::UNLOCK));
}

// An owner that sets callbackExitRequest takes over the decision, and has to call exit() itself to
// close the bar.
void LPLRecorderController::onExitPressed() {
    if (callbackExitRequest)
        return callbackExitRequest();
    exit();
}

void LPLRecorderController::exit() {
    if (_isDestroyed || _isExiting || !_ui)
        return;
    // Hiding finishes later, so the flag keeps a second request in the meantime from starting it
    // again.
    _isExiting = true;
    _ui->hide({this, [this] {
                   // The owner may let go of its last reference in callbackExit, yet destroy()
                   // still has to run on this object. It runs last because it clears the
                   // callbacks.
                   const auto keptAlive = ref(this);
                   dispatch(LPLEvent::EXIT);
                   callbackExit();
                   destroy();
               }});
}

// Reached from exit(), from onDispose and possibly from the owner, so only the first call does the
// work.
void LPLRecorderController::destroy() {
    if (std::exchange(_isDestroyed, true))
        return;
    _stepping.stop();
    nativeStage().off(KeyboardEvent::KEY_DOWN, Owner(this));
    if (_subtitlesPlayer)
        _subtitlesPlayer->destroy();
    if (_ui) {
        // Speed and camera controls are unhooked before the bar is disposed, so that its teardown
        // reports nothing back here.
        if (_ui->speedController())
            _ui->speedController()->onSpeedChange = nullptr;
        if (_ui->controllerCameraButtons())
            _ui->controllerCameraButtons()->offAll(Owner(this));
        _ui->removeFromParent();
        _ui->dispose();
    }
    // A newer controller may have taken the place already, and its entry must stay.
    if (static_cast<Weak<LPLRecorderController>&>(current).get() == this)
        *current = nullptr;
    // Clearing the callbacks also releases whatever they captured from the owner.
    callbackStartRecord = callbackPauseRecord = callbackContinueRecord = callbackStopRecord = nullptr;
    callbackPlay = callbackPause = callbackShowLabels = callbackHideLabels = callbackSaveFile = nullptr;
    callbackExitRequest = callbackOpened = callbackExit = nullptr;
    callbackGoBackward = callbackGoForward = callbackStartAddLabelMode = callbackEndAddLabelMode = nullptr;
    callbackAddSubtitle = callbackRemoveSubtitle = callbackSubtitlesChanged = nullptr;
    callbackCameraLock = callbackSetLoop = nullptr;
    callbackGoToFrame = nullptr;
    callbackSpeedChange = nullptr;
    callbackSlidesPanelModeChange = nullptr;
}

void LPLRecorderController::onDispose() {
    destroy();
    EventDispatcher::onDispose();
}

} // namespace lm::player
