/*
 * Builds the recorder bar when it first reaches the stage, lays out its buttons in one row and
 * slides the strip in and out at the bottom edge. The buttons are display children of the bar,
 * while separate nested layouts only decide where they stand. So switching between the play and
 * recording looks takes three steps: show or hide buttons, refill the animation group, then run
 * resize() to place everything. The status and enabling methods use the buttons directly and need
 * build() to have run, which the ready step announces.
 */
#include "player/recorder/recorder_ui.h"

#include "foundation/globals/globals.h"
#include "foundation/layout/box_layout.h"
#include "foundation/util/texture_manager.h"
#include "platform/display/native_stage.h"
#include "platform/display/quad.h"
#include "platform/display/stage.h"
#include "player/bar/time_tracker.h"
#include "player/buttons/camera_buttons.h"
#include "player/panels/recorder/recorder_button.h"
#include "player/panels/recorder/recorder_speed_control.h"
#include "player/subtitles/subtitle_editor.h"
#include "player/subtitles/subtitles_renderer.h"
#include "player/subtitles/subtitles_timeline.h"

namespace lm::player {

namespace {

// The gap is negative, so neighbours in a group overlap by two design pixels. The groups are set
// apart by the spacers of the outer row instead.
Ref<HorizontalLayout> group() {
    auto row = make<HorizontalLayout>();
    row->setGap(-2 * uiScale());
    row->setVerticalAlign(Align::MIDDLE);
    return row;
}

Ref<Spacer> spacer() {
    return make<Spacer>("100%", LayoutSize{}, 46 * uiScale(), 140 * uiScale());
}

} // namespace

// Nothing is built here: the arguments are kept until the bar reaches a stage, because the sizes
// and positions depend on it. Until then the buttons are null and the timeline has width 0.
RecorderUI::RecorderUI(Callback<> readyStep, Weak<IRecorderTimeline> timeline, bool hasExitButton,
                       bool enableRecordButton, bool hasSaveButton)
    : _readyStep(std::move(readyStep)), _timeline(std::move(timeline)), _hasExitButton(hasExitButton),
      _enableRecordButton(enableRecordButton), _hasSaveButton(hasSaveButton) {
    setVisible(false);
    // The order matters. resize() needs the children from build(), and the bar must stand at the
    // stage's bottom edge before show() starts the slide. The ready step comes last, so its owner
    // finds every control in place, but the slide has only begun by then; openedCallback marks its
    // end.
    once(ADDED_TO_STAGE, this, [this] {
        stage()->on(display::Stage::RESIZE, this, &RecorderUI::resize);
        build();
        resize();
        setY(nativeStage().stageHeight());
        show();
        // Taking the callback out of the member first lets go of whatever it captured once the
        // call is over.
        std::exchange(_readyStep, nullptr)();
    });
}

// Parameters from `selectedUp` on may be left out by buttons that need no separate selected skins.
// The name is stored under the button's raw pointer and serves only rowNames().
Ref<RecorderButton> RecorderUI::addButton(const QString& name, bool isToggle, const QString& up, const QString& down,
                                          const QString& hover, const QString& selectedUp, const QString& selectedDown,
                                          const QString& selectedHover, const QString& selectedDisabled) {
    auto button =
        addChild(make<RecorderButton>(up, down, hover, selectedUp, selectedDown, selectedHover, selectedDisabled));
    button->setIsToggle(isToggle);
    button->validate();
    _names.insert(button.get(), name);
    return button;
}

// The order of the calls sets what covers what. From back to front it is caption, prompt, track,
// white strip, then the playhead line and the buttons.
void RecorderUI::build() {
    const double u = uiScale();
    _track = addChild(make<SubtitlesTimeline>(_timeline));
    _background = addChild(TextureManager::getColorImage(100, BarHeight * u, 0xFFFFFF));
    _speedController = addChild(make<RecorderSpeedControl>());
    _speedController->setVisible(false);
    _editor = make<SubtitleEditor>(_timeline);
    // Index 0 puts the prompt behind the strip, so at y = 0 it is covered, and it comes into view
    // as it rises above the top edge. The caption goes in at 0 later and so lies behind the
    // prompt.
    addChildAt(_editor, 0);
    _track->setEditor(_editor);
    if (_enableRecordButton) {
        _caption = make<SubtitlesRenderer>();
    } else {
        // Touching the caption picks its subtitle on the track.
        _caption = make<SubtitlesRenderer>(SubtitlesRenderer::TouchHandler{
            this, [this](const Ref<animator::Subtitle>& subtitle) { _track->activateSubTitle(subtitle.get()); }});
    }
    addChildAt(_caption, 0);
    _track->setSubtitleRenderer(_caption);
    _line = addChild(make<PlayheadLine>());
    _track->setFramePointer(_line);

    const auto named = [](const QString& base) {
        return std::array<QString, 3>{"lpl-recorder-" + base + "-up", "lpl-recorder-" + base + "-down",
                                      "lpl-recorder-" + base + "-hover"};
    };
    if (_hasExitButton) {
        const auto icons = named("exit");
        _btnExit = addButton("exit", false, icons[0], icons[1], icons[2]);
    }
    // Save and exit are the only buttons that can stay null after build(). Code that uses them has
    // to check, as enableButtons() does.
    if (_hasSaveButton) {
        const auto icons = named("save");
        _btnSave = addButton("save", false, icons[0], icons[1], icons[2]);
    }
    const auto selected = [](const QString& base) { return "lpl-recorder-" + base + "-selected"; };
    _btnZoomOut = addButton("zoom out", false, named("zoom-out")[0], named("zoom-out")[1], named("zoom-out")[2]);
    _btnZoomIn = addButton("zoom in", false, named("zoom-in")[0], named("zoom-in")[1], named("zoom-in")[2]);
    _btnCameraMove =
        addButton("camera move", true, named("camera-move")[0], named("camera-move")[1], selected("camera-move"));
    _btnCameraRotate = addButton("camera rotate", true, named("camera-rotate")[0], named("camera-rotate")[1],
                                 selected("camera-rotate"));
    _btnCameraLock = addButton("camera lock", true, "lpl-recorder-camera-locked-up", "lpl-recorder-camera-locked-down",
                               "lpl-recorder-camera-locked-hover", {}, "lpl-recorder-camera-unlocked-down", {},
                               "lpl-recorder-camera-unlocked-up");

    _timeDisplay = addChild(make<RecorderTimeDisplay>());
    _btnStopRecording =
        addButton("stop recording", false, "lpl-recorder-stop-up", "lpl-recorder-stop-down", "lpl-recorder-stop-down");
    _btnStopRecording->setVisible(false);
    _btnPauseRecording = addButton("pause recording", true, "lpl-recorder-pause-up", "lpl-recorder-pause-blink1",
                                   "lpl-recorder-pause-hover", {}, {}, "lpl-recorder-pause-blink2");
    _btnPauseRecording->setIsBlinkButton(true);
    _btnPauseRecording->setVisible(false);
    _btnRecord = addButton("record", true, "lpl-recorder-record-up", "lpl-recorder-record-blink1",
                           "lpl-recorder-record-hover", {}, {}, "lpl-recorder-record-blink2");
    // The record button exists in the editing variant too, hidden, disabled and left out of the
    // row, so code that reaches for it need not check for null.
    _btnRecord->setIsEnabled(_enableRecordButton);
    _btnRecord->setVisible(_enableRecordButton);
    _btnLoop = addButton("loop", true, "lpl-recorder-loop-up", "lpl-recorder-loop-down", selected("loop"));
    _btnPlay = addButton("play", true, named("play")[0], named("play")[1], named("play")[2], "lpl-recorder-pause-up",
                         "lpl-recorder-pause-hover", "lpl-recorder-pause-hover");
    _btnBackward = addButton("back", false, named("backward")[0], named("backward")[1], named("backward")[2]);
    _btnForward = addButton("forward", false, named("forward")[0], named("forward")[1], named("forward")[2]);
    _btnSubtitle = addButton("subtitle", false, named("subtitle")[0], named("subtitle")[1], named("subtitle")[2]);
    _btnLabel = addButton("label", true, "lpl-recorder-label-up", "lpl-recorder-label-down", selected("label"));
    _btnSubtitle->setVisible(!_enableRecordButton);
    _btnLabel->setVisible(!_enableRecordButton);
    _names.insert(_timeDisplay.get(), "time");

    // The five camera buttons stay children of this bar and items of its row. The object made here
    // is handed them as well, and onDispose() has to destroy it separately.
    _cameraButtons = make<CCameraButtons>();
    _cameraButtons->setBtnCameraLock(_btnCameraLock);
    _cameraButtons->setBtnCameraMove(_btnCameraMove);
    _cameraButtons->setBtnCameraRotate(_btnCameraRotate);
    _cameraButtons->setBtnZoomIn(_btnZoomIn);
    _cameraButtons->setBtnZoomOut(_btnZoomOut);
    _cameraButtons->refreshButtonsState();
    _cameraButtons->setLockedCameraControls(false);

    // These two buttons bound the timeline, so the frames of the track line up with the row. With
    // a save button and no exit button, for example, the timeline runs from save to camera lock.
    _firstItem = _hasSaveButton ? _btnSave.get() : _btnLoop.get();
    _lastItem = _hasExitButton ? _btnExit.get() : _btnCameraLock.get();
    _timeTracker = addChild(make<TimeTracker>());
    buildRow();
}

// All four groups are made even when a variant leaves one empty and out of the row. That lets
// resize() and onDispose() go through them without asking which variant this is.
void RecorderUI::buildRow() {
    const double u = uiScale();
    _saveGroup = group();
    _animationGroup = group();
    _textGroup = group();
    _cameraGroup = group();
    if (_btnSave)
        _saveGroup->addItem(_btnSave);
    fillAnimationGroup();
    if (!_enableRecordButton) {
        _textGroup->addItem(_btnSubtitle);
        _textGroup->addItem(_btnLabel);
    }
    for (const auto& button : {_btnZoomOut, _btnZoomIn, _btnCameraMove, _btnCameraRotate, _btnCameraLock})
        _cameraGroup->addItem(button);

    _row = make<HorizontalLayout>();
    _row->setGap(0);
    _row->setPaddingLeft(20 * u);
    _row->setPaddingRight(20 * u);
    _row->setHorizontalAlign(Align::CENTER);
    _row->setVerticalAlign(Align::MIDDLE);
    if (_hasSaveButton) {
        _row->addItem(_saveGroup);
        _row->addItem(spacer());
    }
    _row->addItem(_animationGroup);
    _row->addItem(spacer());
    if (!_enableRecordButton) {
        _row->addItem(_textGroup);
        _row->addItem(spacer());
    }
    _row->addItem(_cameraGroup);
    if (_btnExit) {
        _row->addItem(spacer());
        _row->addItem(_btnExit);
    }
}

// Changes only which items the layout holds. A button taken out stays a child of the bar, so
// callers set its visibility themselves and run resize() afterwards to place the new set.
void RecorderUI::fillAnimationGroup() {
    // Removing the first item moves the others down, so index 0 is asked for until it yields null.
    while (_animationGroup->getItemAt(0))
        _animationGroup->removeItemAt(0);
    if (_isInRecordStatus) {
        _animationGroup->addItem(_btnPauseRecording);
        _animationGroup->addItem(_btnStopRecording);
    } else {
        if (_enableRecordButton)
            _animationGroup->addItem(_btnRecord);
        _animationGroup->addItem(_btnLoop);
    }
    // These four follow in both looks. The list is typed as Object because the time display is not
    // a RecorderButton like the others.
    for (const Ref<Object>& item :
         std::initializer_list<Ref<Object>>{_btnPlay, _timeDisplay, _btnBackward, _btnForward})
        _animationGroup->addItem(item);
}

// Walks the nested layouts depth first and stops each one at the first null item. In the record
// variant with save and without exit, the play look gives: save, spacer, record, loop, play, time,
// back, forward, spacer, zoom out, zoom in, camera move, camera rotate, camera lock.
QStringList RecorderUI::rowNames() const {
    QStringList names;
    const std::function<void(const LayoutBase&)> walk = [&](const LayoutBase& layout) {
        for (int i = 0; const auto item = layout.getItemAt(i); ++i) {
            if (const auto nested = as<LayoutBase>(item))
                walk(*nested);
            else if (const auto object = as<display::DisplayObject>(item))
                names << _names.value(object.get());
            else
                names << "spacer";
        }
    };
    if (_row)
        walk(*_row);
    return names;
}

// Reads the position the last layout gave the button, so it is up to date only after resize().
// Before build() the weak pointer is empty and the result is 0.
double RecorderUI::timelineXPosition() const {
    return _firstItem ? _firstItem->x() : 0;
}

double RecorderUI::timelineWidth() const {
    if (!_firstItem || !_lastItem)
        return 0;
    // With the first item at x = 60 and the last at x = 1800 and 90 wide, the width is 1800 - 60 +
    // 90 = 1830, which ends at the last item's right edge, 1890.
    return _lastItem->x() - _firstItem->x() + _lastItem->width();
}

void RecorderUI::resize() {
    // The stage listener is added before build() runs, so there may be nothing to place yet.
    if (!_background)
        return;
    const double u = uiScale();
    const double w = nativeStage().stageWidth(), h = nativeStage().stageHeight();
    _background->setWidth(w);
    setX(0);
    // On a stage 1080 high with a strip of 200, the bar belongs at 880 when shown and at 1080,
    // just below the edge, when hidden.
    const double place = _isShown ? h - _background->height() : h;
    // A move under way goes on to where the bar belongs in the new size, not to where it belonged in the old one.
    if (!_glide.redirect(0, place))
        setY(place);
    _row->setWidth(w);
    _row->setHeight(_background->height());
    _row->layout();
    // The nested groups place their buttons relative to where the row put them.
    for (const auto& inner : {_saveGroup, _animationGroup, _textGroup, _cameraGroup})
        inner->layout();
    // The slider takes its place from the first and last buttons, so this has to follow the
    // layouts above.
    _timeTracker->setX(timelineXPosition());
    _timeTracker->setY(10 * u);
    _timeTracker->setWidth(timelineWidth());
    _track->setWidth(w);
    _line->setFrame(_line->frame());
    // A closed prompt is left alone, since open() centres it and rise() sets its height.
    if (_editor->isOpen()) {
        _editor->setX(std::floor((w - _editor->width()) / 2));
        _editor->setY(_editor->showPosition());
    }
}

void RecorderUI::moveTo(double targetY, double seconds, Callback<> onComplete) {
    _glide.to(0, targetY, seconds, std::move(onComplete), "easeInOut");
}

// The flag is set before the move so that a resize during the slide aims at the shown position.
// openedCallback is looked up only when the slide ends, so an owner can still set it while the bar
// is moving.
void RecorderUI::show() {
    setVisible(true);
    _isShown = true;
    moveTo(nativeStage().stageHeight() - _background->height(), ShowSeconds, {this, [this] { openedCallback(); }});
}

// The bar is moved out but stays visible and on the stage; removing it is left to the caller's
// callback.
void RecorderUI::hide(Callback<> callback) {
    _isShown = false;
    moveTo(nativeStage().stageHeight(), HideSeconds, std::move(callback));
}

// Does nothing without the record button. Afterwards pause and stop are what the user can press in
// the animation group: play, back and forward stay in view but are disabled, and the slider is
// off.
void RecorderUI::setRecordingStatus() {
    if (!_enableRecordButton)
        return;
    _isInRecordStatus = true;
    for (const auto& button : {_btnPauseRecording, _btnStopRecording, _btnPlay})
        button->setVisible(true);
    _btnLoop->setVisible(false);
    _btnRecord->setVisible(false);
    _btnPauseRecording->setIsSelected(true);
    _btnPauseRecording->startBlink();
    for (const auto& button : {_btnRecord, _btnLoop, _btnStopRecording, _btnPauseRecording})
        button->setUpState();
    _btnPlay->setIsSelected(false);
    _btnPlay->setUpState();
    _timeTracker->setIsEnabled(false);
    // The group is refilled according to `_isInRecordStatus`, so the flag must be set by now, and
    // resize() must come after to place the buttons just added.
    fillAnimationGroup();
    resize();
    enableButtons(false, false);
}

// The counterpart of setRecordingStatus(), with the same guard, flag and refill order.
void RecorderUI::setPlayStatus() {
    if (!_enableRecordButton)
        return;
    _isInRecordStatus = false;
    _btnRecord->setIsSelected(false);
    // Deselects the record button a second time, so that a toggle arriving within these 10 ms does
    // not leave it selected.
    after(10ms, [this] { _btnRecord->setIsSelected(false); });
    _btnPauseRecording->stopBlink();
    for (const auto& button : {_btnRecord, _btnLoop, _btnStopRecording, _btnPlay, _btnPauseRecording})
        button->setUpState();
    for (const auto& button : {_btnLoop, _btnPlay, _btnRecord})
        button->setVisible(true);
    _btnStopRecording->setVisible(false);
    _btnPauseRecording->setVisible(false);
    _timeTracker->setIsEnabled(true);
    fillAnimationGroup();
    resize();
    enableButtons(true, true);
}

// The subtitle button needs both values to be true: with `enabled` false it is off wherever the
// playhead stands.
void RecorderUI::enableButtons(bool enabled, bool canInsertSubtitle) {
    for (const auto& button : {_btnBackward, _btnForward, _btnLabel, _btnSave, _btnPlay})
        if (button)
            button->setIsEnabled(enabled);
    _btnSubtitle->setIsEnabled(enabled && canInsertSubtitle);
}

void RecorderUI::setEnableCameraControls(bool enabled) {
    for (const auto& button : {_btnZoomOut, _btnZoomIn, _btnCameraMove, _btnCameraRotate, _btnCameraLock})
        button->setIsEnabled(enabled);
}

// Before build() this decides which variant is built. Later it changes the button's enabled state
// and whether the two status methods act, but neither the row nor the visibility of the buttons.
void RecorderUI::setIsRecordButtonEnabled(bool enabled) {
    _enableRecordButton = enabled;
    if (_btnRecord)
        _btnRecord->setIsEnabled(enabled);
}

// The stage can be null here, and the layouts and camera object are null if the bar was never
// built. The layouts are not display children, so they are destroyed by hand before the base class
// disposes of the sprite.
void RecorderUI::onDispose() {
    if (auto* on = stage())
        on->off(display::Stage::RESIZE, Owner(this));
    _glide.stop();
    if (_cameraButtons)
        _cameraButtons->destroy();
    for (const auto& layout : {_row, _saveGroup, _animationGroup, _textGroup, _cameraGroup})
        if (layout)
            layout->destroy();
    openedCallback = nullptr;
    Sprite::onDispose();
}

} // namespace lm::player
