/*
 * Takes a recording from the request to its saving or discarding. startRecording arms the overlay
 * and asks the owner to prepare; the owner's callback, onReady, starts a countdown from three,
 * after which beginRecording records and checkRecording watches the time limit on each frame.
 * stopRecording enters the playback state, and onRecordingStopped and onRecordingParsed make the
 * result ready for seeking and, if asked, saving. The owner does the saving and answers through
 * onSaved or onSaveError. _isArmed and _isRecording are never set together: beginRecording passes
 * from one to the other, and startRecording does nothing while either is set.
 */
#include "drawing/canvas_panel.h"

#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/feedback/count_down_timer.h"
#include "drawcanvas/actions/canvas_actions.h"
#include "drawcanvas/draw_canvas.h"
#include "drawcanvas/io/recording.h"
#include "drawing/drawings_toolbar.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "platform/display/stage.h"
#include "player/buttons/player_time_display.h"
#include "shell/menubar/lumetra_tab_bar.h"

namespace lm::drawing {

drawcanvas::RecordManager* CanvasPanel::canvasRecorder() const {
    return _canvas ? _canvas->recorder() : nullptr;
}

// Gives an empty array when there is no recorder, no record or no current recording.
QByteArray CanvasPanel::recordingPreviewThumb() const {
    auto* recorder = canvasRecorder();
    auto* recording = recorder && recorder->hasRecord() ? recorder->actualRecording() : nullptr;
    return recording ? recording->thumb() : QByteArray();
}

// A record counts as unsaved for as long as the recorder holds it; onSaved and discard both unload
// it.
bool CanvasPanel::hasUnsavedRecord() const {
    auto* recorder = canvasRecorder();
    return recorder && recorder->hasRecord();
}

void CanvasPanel::setMenuEnabled(bool enabled) {
    // Set even when there is no menu bar to disable, so it tells what was last asked for, not what
    // the bar shows.
    _menuDisabledByUs = !enabled;
    if (auto* bar = LumetraTabBar::getInstance())
        bar->setEnableMenuButtons(enabled);
}

void CanvasPanel::lockCanvas(bool locked) {
    _canvas->setIsDrawEnabled(!locked);
    _canvas->setTouchable(!locked);
}

void CanvasPanel::startRecording() {
    if (_isArmed || _isRecording)
        return;
    _isArmed = true;
    setMenuEnabled(false);
    _canvas->action()->clear(true);
    _saveAfterStop = false;
    _toolbar->timeDisplay().setVisible(true);
    _toolbar->timeDisplay().setMilliSeconds(TotalRecordTime);
    _toolbar->btnStop().setIsEnabled(true);
    _toolbar->btnRecord().setIsEnabled(false);
    // Held until setPlaybackState leaves the playback state and restores it, so tool changes made
    // while recording do not outlast the playback.
    _toolbarAtRecordStart = _toolbar->getMemento();
    // Comes last because the owner may call onReady at once, and that returns early unless
    // _isArmed is already set.
    dispatch(CanvasPanelEvent::PREPARE_FOR_RECORDING, Callback<>{this, &CanvasPanel::onReady});
}

void CanvasPanel::onReady() {
    // A ready call that comes after Stop, or twice, starts nothing.
    if (!_isArmed || _startCountDown || !stage())
        return;
    _startCountDown = make<CountDownTimer>(true);
    stage()->addChild(_startCountDown);
    _startCountDown->start(3, {this, &CanvasPanel::beginRecording});
}

void CanvasPanel::beginRecording() {
    _startCountDown = nullptr;
    // The end of the countdown counts only while the overlay is still armed; cancelArming clears
    // the flag.
    if (!_isArmed)
        return;
    _isArmed = false;
    _isRecording = true;
    _canvas->action()->record();
    auto& stop = _toolbar->btnStop();
    stop.blinkIconColor(0x990000, 0xFFFFFF, 1, true);
    stop.blinkBackgroundColor(0xFFFFFF, 0x990000, 1);
    dispatch(CanvasPanelEvent::START_RECORDING);
    // Taken after the start event, so time spent in its listeners is not charged against the
    // limit.
    _recordingStart = Clock::now();
    on(ENTER_FRAME, this, &CanvasPanel::checkRecording);
}

void CanvasPanel::checkRecording() {
    const auto elapsed = (Clock::now() - _recordingStart).count();
    std::int64_t remaining = static_cast<std::int64_t>(TotalRecordTime) - elapsed;
    // The integer division opens the final countdown just under eleven seconds: at 109000 ms
    // elapsed, 11000 / 1000 is 11 and nothing happens; at 109001 ms, 10999 / 1000 is 10 and the
    // clock is made. The null check keeps later frames from making a second one.
    if (remaining / 1000 < 11 && !_remainingDisplay && remaining > 0 && stage()) {
        _remainingDisplay = make<CountDownTimer>(false);
        _remainingDisplay->radius = 100 * uiScale();
        // Only its first frame gives the clock its size, which its place depends on.
        _remainingDisplay->onCountDown = {this, [this] {
                                              if (!_remainingDisplay)
                                                  return;
                                              _remainingDisplay->onCountDown = {};
                                              fitCanvas();
                                          }};
        stage()->addChild(_remainingDisplay);
        _remainingDisplay->start(10);
    }
    // A frame can land past the limit: at 120016 ms elapsed the rest is -16, which the unsigned
    // cast below would turn into a huge number. The display gets 0 instead, and the method returns
    // once the recording is stopped.
    if (remaining <= 0) {
        remaining = 0;
        _toolbar->timeDisplay().setMilliSeconds(0);
        stopRecording();
        return;
    }
    _toolbar->timeDisplay().setMilliSeconds(static_cast<std::uint32_t>(remaining));
}

// Takes back what startRecording did to the menu bar, the buttons and the time display.
void CanvasPanel::cancelArming() {
    _isArmed = false;
    if (_startCountDown)
        disposeAndClear(_startCountDown);
    setMenuEnabled(true);
    _toolbar->btnStop().setIsEnabled(false);
    _toolbar->btnRecord().setIsEnabled(true);
    _toolbar->timeDisplay().setVisible(false);
}

void CanvasPanel::stopRecording() {
    // Armed but not yet recording, there is nothing to stop: no recording will be analysed, so the menu bar would
    // never come back, and a late ready call would start one in the playback state.
    if (_isArmed) {
        cancelArming();
        return;
    }
    BusyIndicator::lock(RecordEndLock);
    off(ENTER_FRAME, this, &CanvasPanel::checkRecording);
    if (_remainingDisplay) {
        _remainingDisplay->stop();
        _remainingDisplay->hideAndDispose();
        _remainingDisplay = nullptr;
    }
    _isRecording = false;
    _isDirty = false;
    auto& stop = _toolbar->btnStop();
    stop.stopIconColorBlink();
    stop.stopBackgroundColorBlink();
    stop.setIsEnabled(false);
    _toolbar->btnRecord().setIsEnabled(true);
    _toolbar->timeDisplay().setVisible(false);
    _canvas->action()->stop();
    // By now _isRecording is false and the canvas has been told to stop, so a listener finds the
    // overlay no longer recording.
    dispatch(CanvasPanelEvent::STOP_RECORDING);
    setPlaybackState(true);
    if (_layout == DrawingsToolbar::CONTROLLER_DRAWING_TOOLS && _isConnectedToPeer) {
        _toolbar->close();
        addScreenBlocker();
    }
}

void CanvasPanel::stopAndSaveRecording() {
    stopRecording();
    // Set after the call, because stopRecording reaches setPlaybackState, which clears the flag.
    // Set before it, the request would be lost and onRecordingParsed would not save.
    _saveAfterStop = true;
}

void CanvasPanel::onRecordingStopped() {
    // Under remote control the recording is offered for saving here, without waiting for
    // onRecordingParsed. The modal listener lets onCanceledSave report a cancelled dialog to the
    // peer.
    if (_isRemoteControlled) {
        _listensToCanceledModal = true;
        NotificationCenter::addEventListener(NotificationCenter::ON_CANCELED_MODAL, this, &CanvasPanel::onCanceledSave);
        dispatch(CanvasPanelEvent::EXPORT_ANIMATION,
                 CanvasPanelEvent::SaveCallbacks{{this, &CanvasPanel::onSaved}, {this, &CanvasPanel::onSaveError}});
    }
    _playbackToolbar->reset();
    _canvas->action()->clear(false);
    BusyIndicator::show();
    // Seeking replays the shapes made before the target; the ones shown now go first.
    if (auto* recording = canvasRecorder() ? canvasRecorder()->actualRecording() : nullptr)
        recording->beforeSeek = {this, &CanvasPanel::destroyShapes};
}

void CanvasPanel::onRecordingParsed() {
    // Carries out the save that stopAndSaveRecording put off until the recording was parsed.
    if (_saveAfterStop)
        saveRecording();
    _saveAfterStop = false;
    setMenuEnabled(true);
    if (auto* recording = canvasRecorder() ? canvasRecorder()->actualRecording() : nullptr)
        recording->beforeSeek = {this, &CanvasPanel::destroyShapes};
    // An owner that answers the save at once has already led onSaved to leave the playback state
    // and unload the recorder, and then no total time is wanted.
    if (_playbackState)
        _playbackToolbar->setTotalTime(toUint32(static_cast<double>(canvasRecorder()->totalTime().count())));
}

void CanvasPanel::saveRecording() {
    if (!hasUnsavedRecord())
        return;
    dispatch(CanvasPanelEvent::EXPORT_ANIMATION,
             CanvasPanelEvent::SaveCallbacks{{this, &CanvasPanel::onSaved}, {this, &CanvasPanel::onSaveError}});
}

void CanvasPanel::onSaved() {
    // The exchange removes the listener once, and only if onRecordingStopped added it; a save
    // begun by saveRecording adds none.
    if (std::exchange(_listensToCanceledModal, false))
        NotificationCenter::removeEventListener(NotificationCenter::ON_CANCELED_MODAL, this);
    setPlaybackState(false);
    if (auto* recorder = canvasRecorder())
        recorder->unload();
    if (_isConnectedToPeer && _layout != DrawingsToolbar::CONTROLLER_DRAWING_TOOLS)
        sendCanvasMessage(Value::map({{"message", "onSavedLPL"}}));
}

// Keeps the recording and the playback state, so saveRecording can be tried again.
void CanvasPanel::onSaveError() {
    if (std::exchange(_listensToCanceledModal, false))
        NotificationCenter::removeEventListener(NotificationCenter::ON_CANCELED_MODAL, this);
    if (_isConnectedToPeer && _layout != DrawingsToolbar::CONTROLLER_DRAWING_TOOLS)
        sendCanvasMessage(Value::map({{"message", "onLPLSaveError"}}));
}

// Only reports to the peer; the recording, the playback state and the listener stay as they are.
void CanvasPanel::onCanceledSave() {
    if (_isConnectedToPeer && _layout != DrawingsToolbar::CONTROLLER_DRAWING_TOOLS)
        sendCanvasMessage(Value::map({{"message", "onCanceledSave"}}));
}

void CanvasPanel::discard() {
    // The owner is told before the canvas is cleared and the recorder unloaded. Leaving the
    // playback state then brings back the drawing toolbar with its earlier settings.
    dispatch(CanvasPanelEvent::DISCARD_RECORD);
    _canvas->action()->clear(true);
    if (auto* recorder = canvasRecorder())
        recorder->unload();
    setPlaybackState(false);
}

} // namespace lm::drawing
