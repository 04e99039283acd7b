/*
 * Runs the overlay's playback mode, keeping the canvas position, the playback toolbar and the
 * owner in step. play and pause only ask the canvas's action object; onPlaybackStart and
 * onPlaybackPause then tell the owner and attach or detach updatePlayback, which copies the
 * position to the slider and the time display on each frame. A slider drag turns that direction
 * round: from onSliderBegin to onSliderEnd the slider's value sets the canvas position.
 * setPlaybackState swaps the drawing toolbar for the playback one and back.
 */
#include "drawing/canvas_panel.h"

#include "controls/widgets/ui_slider.h"
#include "drawcanvas/actions/canvas_actions.h"
#include "drawcanvas/canvas_mouse_pointer.h"
#include "drawcanvas/draw_canvas.h"
#include "drawcanvas/io/recording.h"
#include "drawing/drawings_toolbar.h"
#include "player/buttons/player_time_display.h"

namespace lm::drawing {

void CanvasPanel::play() {
    _canvas->action()->play();
}

void CanvasPanel::pause() {
    _canvas->action()->pause();
}

void CanvasPanel::onPlaybackStart() {
    if (auto* pointer = drawcanvas::CanvasMousePointer::getInstance())
        pointer->show();
    dispatch(_canvas->isPaused() ? CanvasPanelEvent::RESUME_PLAYBACK : CanvasPanelEvent::PLAY_RECORD);
    _playbackToolbar->setPlayState();
    on(ENTER_FRAME, this, &CanvasPanel::updatePlayback);
    // Clamped at zero before the unsigned cast, since a position of -5 would otherwise become
    // 4294967291.
    const auto position = static_cast<std::uint32_t>(std::max<std::int64_t>(0, _canvas->position().count()));
    _playbackToolbar->slider().setValue(position);
    dispatch(CanvasPanelEvent::SEEK, position);
}

void CanvasPanel::updatePlayback() {
    const auto position = static_cast<double>(std::max<std::int64_t>(0, _canvas->position().count()));
    _playbackToolbar->slider().setValue(position);
    _playbackToolbar->timeDisplay().setMilliSeconds(static_cast<std::uint32_t>(position));
}

void CanvasPanel::onPlaybackPause() {
    // A pause caused by a drag is temporary, so the toolbar keeps its play state; onSliderEnd
    // resumes if the recording was playing.
    if (!_isSeeking)
        _playbackToolbar->setPauseState();
    dispatch(CanvasPanelEvent::PAUSE_PLAYBACK);
    off(ENTER_FRAME, this, &CanvasPanel::updatePlayback);
}

void CanvasPanel::onPlaybackStop() {
    if (auto* pointer = drawcanvas::CanvasMousePointer::getInstance())
        pointer->hide();
    _playbackToolbar->setPauseState();
    off(ENTER_FRAME, this, &CanvasPanel::updatePlayback);
}

void CanvasPanel::onSliderBegin() {
    _isSeeking = true;
    // Read before pause, which would change the answer that onSliderEnd needs to decide whether to
    // resume.
    _wasPlaying = _canvas->isPlaying();
    if (_wasPlaying)
        pause();
    off(ENTER_FRAME, this, &CanvasPanel::updatePlayback);
    dispatch(CanvasPanelEvent::PAUSE_PLAYBACK);
    fadeShapes(1);
}

void CanvasPanel::onSliderChange() {
    const double value = _playbackToolbar->slider().value();
    // Outside a drag, a change only refreshes the time display. Without this check, a value
    // written by updatePlayback could come back as a seek.
    if (_isSeeking)
        _canvas->setPosition(Millis(static_cast<std::int64_t>(value)));
    _playbackToolbar->timeDisplay().setMilliSeconds(static_cast<std::uint32_t>(std::max(0.0, value)));
}

void CanvasPanel::onSliderEnd() {
    // Cleared before play, so that later pauses update the toolbar again.
    _isSeeking = false;
    _canvas->setPosition(Millis(static_cast<std::int64_t>(_playbackToolbar->slider().value())));
    _playbackToolbar->timeDisplay().setMilliSeconds(
        static_cast<std::uint32_t>(std::max<std::int64_t>(0, _canvas->position().count())));
    if (_wasPlaying)
        play();
}

void CanvasPanel::setPlaybackState(bool playback) {
    if (playback == _playbackState)
        return;
    _playbackState = playback;
    // Each change of state drops a pending save, so stopAndSaveRecording has to set this flag
    // after the change.
    _saveAfterStop = false;
    if (playback) {
        _activeToolbar = _playbackToolbar.get();
        _toolbar->close();
        _playbackToolbar->setPauseState();
        if (auto* recorder = canvasRecorder())
            _playbackToolbar->setTotalTime(toUint32(static_cast<double>(recorder->totalTime().count())));
        _playbackToolbar->open();
        lockCanvas(true);
        if (auto* keys = _canvas->keyHandler()) {
            keys->enabledControlEvents = false;
            keys->enabledPlayStopEvents = true;
        }
    } else {
        _activeToolbar = _toolbar.get();
        _toolbar->open();
        _playbackToolbar->close();
        _playbackToolbar->setPauseState();
        lockCanvas(false);
        if (auto* keys = _canvas->keyHandler()) {
            keys->enabledControlEvents = true;
            keys->enabledPlayStopEvents = false;
        }
        // The exchange empties the member: the settings kept by startRecording are put back once,
        // and leaving playback again without a new recording does not touch the toolbar.
        if (const auto memento = std::exchange(_toolbarAtRecordStart, nullptr))
            _toolbar->restoreFromMemento(memento);
    }
}

// Leaves the overlay in the playback state with a cleared canvas and an unloaded recorder. The
// canvas is stopped before its content is taken away.
void CanvasPanel::reset() {
    _toolbar->btnStop().setIsEnabled(false);
    _toolbar->btnRecord().setIsEnabled(true);
    _canvas->action()->stop();
    setPlaybackState(true);
    if (_layout == DrawingsToolbar::CONTROLLER_DRAWING_TOOLS && _isConnectedToPeer) {
        _toolbar->close();
        addScreenBlocker();
    }
    _playbackToolbar->reset();
    _canvas->clear(true);
    if (auto* recorder = canvasRecorder())
        recorder->unload();
    _canvas->resetViewportReference();
}

} // namespace lm::drawing
