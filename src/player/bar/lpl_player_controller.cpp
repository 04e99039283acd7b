/*
 * Drives the player bar: it turns button, tracker, keyboard and notification events into callbacks
 * and events for the owner, and pushes frames, subtitles, slides and speed the other way. The
 * toggles hold the state for playing, labels and add-label mode, so setters mostly select a button
 * and let its change handler do the reporting. Values set before the bar is built are kept in
 * fields and applied once it is ready. Opening the slides panel overrides the camera lock and the
 * play controls; what they were is noted first and put back when the panel closes. After `destroy`
 * the controller is of no further use.
 */
#include "player/bar/lpl_player_controller.h"

#include "controls/widgets/ui_layout_group.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "model/events/camera_controller_event.h"
#include "model/events/lpl_event.h"
#include "model/records/tool_tip_properties.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/display/native_stage.h"
#include "platform/display/quad.h"
#include "platform/display/sliced_image.h"
#include "platform/display/stage.h"
#include "player/bar/player_ui.h"
#include "player/bar/playhead_controls.h"
#include "player/bar/time_tracker.h"
#include "player/buttons/camera_buttons.h"
#include "player/buttons/player_button.h"
#include "player/buttons/player_speed_control.h"
#include "player/buttons/player_time_display.h"
#include "player/subtitles/subtitle_editor.h"
#include "player/subtitles/subtitles_play_controller.h"
#include "player/subtitles/subtitles_renderer.h"
#include "player/subtitles/subtitles_timeline.h"
#include "services/lang/term.h"

namespace lm::player {

using display::KeyboardEvent;

namespace {

/// The stage events through which outside callers reach the add-label toggle. The display tool's question whether
/// the labels are on is the switch's to answer, for whichever bar it shows.
constexpr EventType<> START_ADD_LABEL_MODE{"__top_secret_startAddLabelMode__"};
constexpr EventType<> END_ADD_LABEL_MODE{"__top_secret_endAddLabelMode__"};

// The longest scene that still counts as still: 2 frames give a bar without play controls, 3 give
// one with them.
constexpr int StillSceneFrames = 2;

// Lengths follow the interface scale: at a scale of 2 the tip is offset by -64 and its top corners
// have a radius of 20.
Ref<ToolTipProperties> tooltipSettings() {
    auto settings = make<ToolTipProperties>();
    settings->offsetY = -32 * uiScale();
    settings->backgroundColor = 0xFA9400;
    settings->backgroundAlpha = 1;
    settings->backgroundCornerRadiusTopLeft = settings->backgroundCornerRadiusTopRight = 10 * uiScale();
    return settings;
}

} // namespace

LPLPlayerController::LPLPlayerController(display::Container* view, bool hasEditButton, bool hasOpenButton,
                                         Ref<PlayerControllerState> playerState)
    : _savedState(std::move(playerState)) {
    // Without a view no bar is ever made: setters then only store their values or do nothing, and
    // queries answer false.
    if (view) {
        _ui = make<PlayerUI>(hasEditButton, Callback<>{this, &LPLPlayerController::onBarReady}, true, hasOpenButton);
        setView(view);
    }
    nativeStage().on(KeyboardEvent::KEY_DOWN, this, &LPLPlayerController::onKeyDown);
}

void LPLPlayerController::setView(display::Container* view) {
    if (!_ui)
        return;
    // The bar leaves its former view even when the new one is null, which leaves it without a
    // parent until the next call.
    if (const auto former = _view.lock())
        former->removeChild(_ui);
    _view = view;
    if (view)
        view->addChild(_ui);
}

// Connects a bar whose buttons all exist and which is already on a stage; both are dereferenced
// here unchecked.
void LPLPlayerController::onBarReady() {
    auto& bar = *_ui;
    _subtitlesPlayer = make<SubtitlesPlayController>(bar.subtitleRenderer(), _subtitles);
    // Selected before its CHANGE handler is connected below, so this first selection does not run
    // onSubtitlesToggle.
    bar.btnSubtitles()->setIsSelected(true);

    bar.speedController()->onSpeedChange = {this, &LPLPlayerController::onSpeedReport};
    bar.btnEdit()->on(kit::Button::TRIGGERED, this, &LPLPlayerController::exit);
    bar.btnLoop()->on(kit::Button::TRIGGERED, this, &LPLPlayerController::onLoopTriggered);
    bar.btnOpen()->on(kit::Button::TRIGGERED, this, [this] {
        callbackOpenFileChooser();
        dispatch(LPLEvent::OPEN_FILECHOOSER);
    });
    bar.btnPlaySlides()->on(kit::Button::TRIGGERED, this, [this] {
        if (const auto panel = _ui->slidesPanel())
            panel->checkStatusAndContinue({this, &LPLPlayerController::setSlideShowView});
    });
    bar.btnLabels()->on(kit::Control::CHANGE, this,
                        [this] { _ui->btnLabels()->isSelected() ? startLabelMode() : endLabelMode(); });
    bar.btnAddLabels()->on(kit::Control::CHANGE, this,
                           [this] { _ui->btnAddLabels()->isSelected() ? startAddLabelMode() : endAddLabelMode(); });
    // The toggles listen to CHANGE, so a selection made by code takes the same path as a click.
    // setIsPlaying and the label setters depend on that.
    bar.btnPlay()->on(kit::Control::CHANGE, this, &LPLPlayerController::onPlayChange);
    bar.btnSubtitles()->on(kit::Control::CHANGE, this, &LPLPlayerController::onSubtitlesToggle);
    bar.btnSlides()->on(kit::Control::CHANGE, this, &LPLPlayerController::onSlidesToggle);
    followStepButtons(this, _stepping, bar.btnBackward(), bar.btnForward(),
                      [this](bool forward) { return step(forward); });
    bar.timeTracker()->on(TimeTracker::SCRUB, this, &LPLPlayerController::onScrub);
    bar.controllerCameraButtons()->on(CCameraButtons::CAMERA_LOCK, this, &LPLPlayerController::applyCameraLock);

    bar.setIncludeCameraControlsSeparatorInLayout(bar.cameraControlsGroup()->includeInLayout() ||
                                                  bar.btnCameraLock()->includeInLayout());
    giveTooltips();

    const int total = _totalFrames;
    _totalFrames = 1;
    setPlayHead(_playHead);
    // This ends in startLabelMode, which selects the labels toggle and expects its CHANGE handler
    // to come back and announce the mode. The handlers must therefore be connected by now.
    setTotalFrames(total);
    bar.refreshGroups();
    _isReady = true;

    if (_savedState) {
        // Selecting the toggle opens the panel through onSlidesToggle. The bar may be gone or the
        // button left out of the layout when the delay has passed, so both are looked at then.
        if (_savedState->hasOpenSlides)
            after(10ms, [this] {
                if (_ui && _ui->btnSlides()->includeInLayout())
                    _ui->btnSlides()->setIsSelected(true);
            });
        setEnabledUI(_savedState->isUIEnabled);
    } else {
        // With no earlier state to go by, the bar starts untouchable and half transparent until
        // the owner calls setEnabledUI.
        setEnabledUI(false);
    }

    auto& stage = *bar.stage();
    stage.on(START_ADD_LABEL_MODE, this, [this] { setAddLabelModeEnabled(true); });
    stage.on(END_ADD_LABEL_MODE, this, [this] { setAddLabelModeEnabled(false); });
    NotificationCenter::addEventListener(NotificationCenter::LBLEVT___SHOW_LABELS, this,
                                         [this] { setLabelVisibleEnabled(true); });
    NotificationCenter::addEventListener(NotificationCenter::LBLEVT___HIDE_LABELS, this,
                                         [this] { setLabelVisibleEnabled(false); });
    NotificationCenter::addEventListener(NotificationCenter::OPEN_SLIDES_PANEL, this,
                                         &LPLPlayerController::onOpenSlidesNotification);
}

void LPLPlayerController::giveTooltips() {
    const auto settings = tooltipSettings();
    const std::pair<Ref<PlayerButton>, const char*> tips[] = {
        {_ui->btnSubtitles(), termKey("player::tooltip.show_hide_subtitles")},
        {_ui->btnEdit(), termKey("player::tooltip.edit_subtitles")},
        {_ui->btnLabels(), termKey("player::tooltip.show_hide_labels")},
        {_ui->btnAddLabels(), termKey("player::tooltip.add_label")},
        {_ui->btnLoop(), termKey("player::tooltip.loop")},
        {_ui->btnPlay(), termKey("player::tooltip.play")},
        {_ui->btnOpen(), termKey("player::tooltip.open_file")},
        {_ui->btnSlides(), termKey("player::tooltip.show_slides")},
        {_ui->btnPlaySlides(), termKey("player::tooltip.enter_presentation_mode")},
        {_ui->btnBackward(), termKey("player::tooltip.backward")},
        {_ui->btnForward(), termKey("player::tooltip.forward")},
        {_ui->btnSlideAddText(), termKey("TEXTBOX")},
        {_ui->btnMoveSlides(), termKey("player::tooltip.move_slides")},
        {_ui->btnAddSlide(), termKey("player::tooltip.add_slide")},
        {_ui->btnZoomIn(), termKey("player::tooltip.zoom_in")},
        {_ui->btnZoomOut(), termKey("player::tooltip.zoom_out")},
        {_ui->btnCameraLock(), termKey("player::tooltip.set_camera_interaction_mode")},
        {_ui->btnCameraMove(), termKey("player::tooltip.camera_pan_mode")},
        {_ui->btnCameraRotate(), termKey("player::tooltip.camera_rotate_mode")},
        {_ui->btnCameraReset(), termKey("player::tooltip.camera_reset")},
        {_ui->btnSlideRefresh(), termKey("player::tooltip.refresh_slide")}};
    for (const auto& [button, key] : tips) {
        button->setTooltip(term(key));
        // Each button gets a copy of its own, so that changing one button's properties leaves the
        // others as they are.
        button->setTooltipProperties(settings->clone());
    }
}

// Takes a new scene length and fits the bar to it. It can come before the bar is built; the count
// is then kept, and onBarReady calls again with it.
void LPLPlayerController::setTotalFrames(int frames) {
    _totalFrames = frames;
    SubtitlesTimeline::setTotalFrames(frames);
    if (!_ui || !_ui->btnPlay())
        return;
    updateTime();
    layOut();
    // hasSubtitles also depends on the frame count, so a list that was shown for 100 frames is
    // hidden when the count drops to 2. While the slides panel is opening, the caption is on its
    // way out and must not be shown again.
    if (!hasSubtitles()) {
        _ui->subtitleRenderer()->hide();
    } else if (!_isPanelOpening) {
        _ui->btnSubtitles()->setIsSelected(true);
        _ui->subtitleRenderer()->show();
    }
    // Every new count turns the labels on, and announces them again if they were on already.
    startLabelMode();
}

// Chooses between the still and the animated set of controls. With 1 frame the add-label and
// camera reset buttons are in and the tracker is hidden; with 50 it is the other way round. A
// count of 0 also disables labels, play and loop.
void LPLPlayerController::layOut() {
    auto& bar = *_ui;
    const bool animated = _totalFrames > StillSceneFrames;
    bar.shadow()->setVisible(!animated);
    bar.playerButtonsGroup()->setIncludeInLayout(animated && !bar.showingSlidesPanel());
    bar.btnCameraLock()->setIncludeInLayout(animated);
    bar.btnSubtitles()->setIncludeInLayout(animated);
    // The edit button can have another parent than the right-hand group; it is laid out only while
    // it sits in that group.
    bar.btnEdit()->setIncludeInLayout(animated && bar.btnEdit()->parent() == bar.rightButtonsGroup().get());
    bar.separatorEdit()->setIncludeInLayout(animated);
    bar.timeTracker()->setVisible(animated);
    bar.btnAddLabels()->setIncludeInLayout(!animated);
    bar.btnCameraReset()->setIncludeInLayout(!animated);
    // Reads the camera lock's place in the layout, so it has to follow the line that sets it.
    bar.setIncludeCameraControlsSeparatorInLayout(bar.cameraControlsGroup()->includeInLayout() ||
                                                  bar.btnCameraLock()->includeInLayout());
    bar.btnSubtitles()->setIsEnabled(hasSubtitles());
    for (const auto& button : {bar.btnLabels(), bar.btnPlay(), bar.btnLoop()})
        button->setIsEnabled(_totalFrames > 0);
    bar.refreshGroups();
}

void LPLPlayerController::updateTime() {
    showPlayheadTime(*_ui->timeDisplay(), _playHead);
    // The playhead runs from 0 to the frame count inclusive: with 100 frames, forward still works
    // at 99 and stops at 100.
    _ui->btnBackward()->setIsEnabled(_playHead > 0);
    _ui->btnForward()->setIsEnabled(_playHead < _totalFrames);
}

// Shows a frame on the bar without reporting it: no callback and no event of this class goes out.
// Callers that mean to move the scene, such as step, report it themselves.
void LPLPlayerController::setPlayHead(int frame) {
    _playHead = frame;
    if (!_ui || !_ui->btnPlay())
        return;
    // The tracker takes a fraction, so frame 25 of 100 becomes 0.25. An empty scene has nothing to
    // divide by and stays at 0.
    _ui->timeTracker()->setQuietly(_totalFrames == 0 ? 0 : double(frame) / _totalFrames);
    updateTime();
    if (_subtitlesPlayer)
        _subtitlesPlayer->setFrame(frame);
}

// Keeps the list even when there is no bar yet, since onBarReady hands it to the subtitles player.
// A list that arrives for an animated scene switches the captions on; an empty or null one
// disables the button.
void LPLPlayerController::setSubtitles(std::shared_ptr<SubtitleList> subtitles) {
    _subtitles = std::move(subtitles);
    if (_subtitlesPlayer)
        _subtitlesPlayer->setSubtitles(_subtitles);
    if (!_ui || !_ui->btnPlay())
        return;
    _ui->btnSubtitles()->setIsEnabled(hasSubtitles());
    if (hasSubtitles()) {
        _ui->btnSubtitles()->setIsSelected(true);
        _ui->subtitleRenderer()->show();
    }
}

bool LPLPlayerController::hasSubtitles() const {
    return _totalFrames > StillSceneFrames && _subtitles && !_subtitles->empty();
}

void LPLPlayerController::setSlides(std::shared_ptr<SlideList> slides) {
    // Never none: the panel would make a list of its own, whose slides nobody saves.
    _slides = slides ? std::move(slides) : std::make_shared<SlideList>();
    if (!_ui || !_ui->btnPlay())
        return;
    _ui->setNumSlides(int(_slides->size()));
    // A closed panel needs nothing here, as onCaptionHidden gives it the current list when it
    // opens. An open panel with an empty list gets a first slide, so that there is something to
    // edit.
    if (const auto panel = _ui->slidesPanel(); panel && _ui->showingSlidesPanel()) {
        panel->setSlides(_slides);
        if (_slides->empty())
            panel->createSlide();
    }
}

// With a speed control the value goes through it and its report arrives in onSpeedReport; without
// one the report is made directly, so the speed is stored and announced before the bar exists.
void LPLPlayerController::setSpeed(double speed) {
    if (_ui && _ui->speedController())
        _ui->speedController()->setSpeed(speed);
    else
        onSpeedReport(speed);
}

void LPLPlayerController::onSpeedReport(double speed) {
    _speed = speed;
    callbackSpeedChange(speed);
    dispatch(LPLEvent::SPEED_CHANGE, speed);
}

void LPLPlayerController::setLoop(bool loop) {
    _loop = loop;
    if (_ui && _ui->btnLoop())
        _ui->btnLoop()->setIsSelected(loop);
}

void LPLPlayerController::onLoopTriggered() {
    // The toggle is read after 10 ms rather than at the trigger, so what is stored and reported is
    // the selection it has settled on.
    after(10ms, [this] {
        _loop = _ui->btnLoop()->isSelected();
        callbackSetLoop(_loop);
        dispatch(LPLEvent::SET_LOOP, _loop);
    });
}

bool LPLPlayerController::isPlaying() const {
    return _ui && _ui->btnPlay() && _ui->btnPlay()->isSelected();
}

// Selects the play button and leaves the rest to its change handler, which calls the play or pause
// callback. There is no separate playing flag to keep in step.
void LPLPlayerController::setIsPlaying(bool playing) {
    if (_ui && _ui->btnPlay())
        _ui->btnPlay()->setIsSelected(playing);
}

void LPLPlayerController::setPlayButton() {
    setIsPlaying(false);
}

void LPLPlayerController::setPauseButton() {
    setIsPlaying(true);
}

void LPLPlayerController::onPlayChange() {
    if (_ui->btnPlay()->isSelected()) {
        callbackPlay();
        dispatch(LPLEvent::START_PLAY);
    } else {
        callbackPause();
        dispatch(LPLEvent::PAUSE_PLAYBACK);
    }
}

void LPLPlayerController::onKeyDown(KeyboardEvent& event) {
    // A space typed into the search field or a label's editor is text, not a command.
    if (event.key != Key::Space || nativeStage().isEditingText())
        return;
    // A disabled play button or an open slides panel blocks the key as well, so it cannot start
    // what the bar does not offer.
    if (!_ui || !_ui->btnPlay() || !_ui->btnPlay()->isEnabled() || _ui->btnSlides()->isSelected())
        return;
    setIsPlaying(!isPlaying());
}

bool LPLPlayerController::isPlaybackCameraLocked() const {
    return _ui && _ui->controllerCameraButtons() && _ui->controllerCameraButtons()->lockedCameraControls();
}

void LPLPlayerController::setPlaybackCameraLocked(bool locked) {
    if (_ui && _ui->controllerCameraButtons())
        _ui->controllerCameraButtons()->setLockedCameraControls(locked);
}

// Sets the camera buttons and also tells the owner, by callback and by event.
// setPlaybackCameraLocked is for callers that only want the buttons changed.
void LPLPlayerController::applyCameraLock(bool locked) {
    setPlaybackCameraLocked(locked);
    callbackCameraLock(locked);
    dispatch(LPLEvent::CAMERA_LOCK, locked);
}

void LPLPlayerController::setEnabledUI(bool enabled) {
    if (!_ui)
        return;
    _ui->setTouchable(enabled);
    _ui->setAlpha(enabled ? 1 : 0.5);
}

bool LPLPlayerController::isUIEnabled() const {
    return _ui && _ui->touchable();
}

bool LPLPlayerController::isEditButtonEnabled() const {
    return _ui && _ui->btnEdit() && _ui->btnEdit()->isEnabled();
}

void LPLPlayerController::setEditButtonEnabled(bool enabled) {
    if (_ui && _ui->btnEdit())
        _ui->btnEdit()->setIsEnabled(enabled);
}

bool LPLPlayerController::isSlidesButtonEnabled() const {
    return _ui && _ui->btnSlides() && _ui->btnSlides()->isEnabled();
}

void LPLPlayerController::setSlidesButtonEnabled(bool enabled) {
    if (_ui && _ui->btnSlides())
        _ui->btnSlides()->setIsEnabled(enabled);
}

bool LPLPlayerController::isAddLabelModeEnabled() const {
    return _ui && _ui->btnAddLabels() && _ui->btnAddLabels()->isSelected();
}

void LPLPlayerController::setAddLabelModeEnabled(bool enabled) {
    if (_ui && _ui->btnAddLabels())
        _ui->btnAddLabels()->setIsSelected(enabled);
}

bool LPLPlayerController::isLabelVisibleEnabled() const {
    return _ui && _ui->btnLabels() && _ui->btnLabels()->isSelected();
}

void LPLPlayerController::setLabelVisibleEnabled(bool enabled) {
    if (_ui && _ui->btnLabels())
        _ui->btnLabels()->setIsSelected(enabled);
}

bool LPLPlayerController::isSlideBuilderOpen() const {
    return _ui && _ui->showingSlidesPanel();
}

// For changes made by the user: it sets the flag and tells the owner. setDirty is for the owner
// and does not call back, but clearing the flag also clears the slides panel's own.
void LPLPlayerController::markDirty() {
    _dirty = true;
    callbackDirty();
}

void LPLPlayerController::setDirty(bool dirty) {
    _dirty = dirty;
    if (!dirty && _ui && _ui->slidesPanel())
        _ui->slidesPanel()->setHasDirtySlides(false);
}

void LPLPlayerController::updatePlayhead(int frame, bool animated) {
    // The bar jumps to the target at once, even when the scene is to glide there. An animated move
    // goes out by callback alone, without a GO_TO_FRAME event.
    setPlayHead(frame);
    if (!animated && callbackGoToFrame) {
        callbackGoToFrame(frame);
        dispatch(LPLEvent::GO_TO_FRAME, frame);
    } else if (animated) {
        callbackTweenToFrame(frame);
    }
}

void LPLPlayerController::onScrub(double value) {
    // The fraction is rounded down: 0.5 of 25 frames gives 12. The field is set directly, because
    // setPlayHead would move the tracker to 12/25, or 0.48, while it is being dragged.
    _playHead = int(_totalFrames * value);
    updateTime();
    if (_subtitlesPlayer)
        _subtitlesPlayer->setFrame(_playHead);
    dispatch(LPLEvent::GO_TO_FRAME, _playHead);
    callbackGoToFrame(_playHead);
    // With the panel open, scrubbing changes the frame that the selected slide stands for, so the
    // slide is marked as changed.
    if (const auto panel = _ui ? _ui->slidesPanel() : nullptr; panel && _ui->showingSlidesPanel())
        panel->markSelectedItemAsDirty();
}

// Moves by one frame and answers whether it did. At 0 going back, at the last frame going forward,
// and after destroy it answers false, which tells followStepButtons that nothing moved.
bool LPLPlayerController::step(bool forward) {
    if (_isDestroyed || (forward ? _playHead >= _totalFrames : _playHead <= 0))
        return false;
    setPlayHead(_playHead + (forward ? 1 : -1));
    callbackGoToFrame(_playHead);
    dispatch(LPLEvent::GO_TO_FRAME, _playHead);
    return true;
}

void LPLPlayerController::startLabelMode() {
    // Selecting the toggle comes back here through its change.
    if (_ui && _ui->btnLabels() && !_ui->btnLabels()->isSelected())
        return _ui->btnLabels()->setIsSelected(true);
    callbackShowLabels();
    dispatch(LPLEvent::START_LABEL_MODE);
}

// Adding labels makes no sense while they are hidden, so that mode ends first. If the labels
// toggle is still on, deselecting it comes back here through its change, and that second pass
// makes the announcement; announcing in both would report the end twice.
void LPLPlayerController::endLabelMode() {
    _ui->btnAddLabels()->setIsSelected(false);
    if (_ui->btnLabels()->isSelected())
        return _ui->btnLabels()->setIsSelected(false);
    callbackHideLabels();
    dispatch(LPLEvent::END_LABEL_MODE);
}

void LPLPlayerController::startAddLabelMode() {
    markDirty();
    // Labels have to be visible to be added to. If they were off, this runs startLabelMode first,
    // so the owner hears of the labels before the add mode.
    _ui->btnLabels()->setIsSelected(true);
    callbackStartAddLabelMode();
    dispatch(LPLEvent::START_ADD_LABEL_MODE);
}

void LPLPlayerController::endAddLabelMode() {
    callbackEndAddLabelMode();
    dispatch(LPLEvent::END_ADD_LABEL_MODE);
}

void LPLPlayerController::onSubtitlesToggle() {
    if (_ui->btnSubtitles()->isSelected()) {
        if (hasSubtitles())
            _ui->subtitleRenderer()->show();
    } else if (hasSubtitles()) {
        _ui->subtitleRenderer()->hide();
    }
}

// The slides panel.

void LPLPlayerController::setSlidesToggleQuietly(bool selected) {
    _ignoreSlidesToggle = true;
    _ui->btnSlides()->setIsSelected(selected);
    _ignoreSlidesToggle = false;
}

void LPLPlayerController::onSlidesToggle() {
    if (_ignoreSlidesToggle)
        return;
    const bool isOn = _ui->btnSlides()->isSelected();
    // Only the last toggle counts: clicking on and off within 500 ms cancels the first tip, and
    // the button ends with the one for its final state.
    _tooltipChange.cancel();
    _tooltipChange = after(500ms, [this, isOn] {
        _ui->btnSlides()->setTooltip(
            term(isOn ? termKey("player::tooltip.hide_slides") : termKey("player::tooltip.show_slides")));
    });
    isOn ? openSlidesPanel() : closeSlidesPanel();
}

void LPLPlayerController::onOpenSlidesNotification(Event& event) {
    const auto& notification = static_cast<NotificationEvent&>(event);
    const auto* index = notification.data<int>();
    // Stored before the toggle is touched, since selecting it opens the panel and onCaptionHidden
    // reads the index. A notification without data gives -1, meaning no particular slide.
    _slideIndexToOpen = index ? *index : -1;
    // A toggle that is already on would report no change, so the panel is then opened directly.
    if (!_ui->btnSlides()->isSelected())
        _ui->btnSlides()->setIsSelected(true);
    else
        openSlidesPanel();
}

// Clears the way for the slides panel: the caption goes first, and onCaptionHidden then shows the
// panel. Meanwhile playback is paused, the camera is unlocked and the play controls leave the
// layout. Nothing happens if no panel can be created.
void LPLPlayerController::openSlidesPanel() {
    if (!playerSlots().createSlidesPanel)
        return;
    _isPanelOpening = true;
    if (!_savedState)
        _savedState = make<PlayerControllerState>();
    // Only the first opening notes what the user had: a second one would take the states that the panel set.
    const bool isFirstOpening = !_remembered;
    // Has to be read before the next statement unlocks the camera; afterwards the user's choice
    // would be lost.
    if (isFirstOpening)
        _savedState->isPlaybackCameraLocked = isPlaybackCameraLocked();
    setPlaybackCameraLocked(false);
    _ui->btnSlides()->setIsEnabled(false);
    const auto onHidden = Callback<>{this, &LPLPlayerController::onCaptionHidden};
    // Noted before hiding, because the renderer may count as hidden straight after the call.
    // Exactly one path then leads to onCaptionHidden: the callback, or the direct call for a
    // caption that was already out of view.
    const bool isOutOfView = _ui->subtitleRenderer()->isHidden();
    if (!isOutOfView)
        _ui->subtitleRenderer()->hide(onHidden);
    if (isOutOfView)
        onCaptionHidden();
    // The calls above can end in destroy, after which the bar is disposed of.
    if (_isDestroyed)
        return;
    setIsPlaying(false);
    callbackPause();
    dispatch(LPLEvent::PAUSE_PLAYBACK);
    showPlayControls(false);
    callbackCameraLock(false);
    dispatch(LPLEvent::CAMERA_LOCK, false);
    // Read before the camera lock is disabled below. If the user had both buttons enabled, the
    // pair is true and true, and restoreRememberedControls brings exactly that back.
    if (isFirstOpening)
        _remembered = std::pair{_ui->btnCameraLock()->isEnabled(), _ui->btnPlay()->isEnabled()};
    _ui->btnCameraLock()->setIsEnabled(false);
    setPlaybackCameraLocked(false);
}

void LPLPlayerController::onCaptionHidden() {
    if (!_ui)
        return;
    _isPanelOpening = false;
    _ui->btnSlides()->setIsEnabled(true);
    const auto panel = _ui->openSlidesPanel(_slideIndexToOpen);
    // Followed before it is filled, so that a change the panel reports while taking its slides, or
    // making the first one, already reaches markDirty.
    followPanel(true);
    if (panel) {
        panel->setSlides(_slides);
        if (_slides->empty())
            panel->createSlide();
    }
    // Used up, so that the next opening by the button does not jump to a slide asked for earlier.
    _slideIndexToOpen = -1;
}

// Starts or stops listening to the panel. The old listeners go first in both cases, so calling it
// again for the same panel, as after a slide show, does not make each event arrive twice.
void LPLPlayerController::followPanel(bool follow) {
    const auto panel = _ui->slidesPanel();
    if (!panel)
        return;
    auto& view = panel->view();
    view.off(ISlidesPanel::ON_SLIDE_PANEL_GOT_DIRTY, Owner(this));
    view.off(ISlidesPanel::ON_EDIT_MODE_OFF, Owner(this));
    view.off(ISlidesPanel::ON_EDIT_MODE_ON, Owner(this));
    if (!follow)
        return;
    view.on(ISlidesPanel::ON_SLIDE_PANEL_GOT_DIRTY, this, &LPLPlayerController::markDirty);
    view.on(ISlidesPanel::ON_EDIT_MODE_OFF, this, [this] { callbackSlidesPanelModeChange(QString()); });
    view.on(ISlidesPanel::ON_EDIT_MODE_ON, this, [this](const QString& mode) {
        callbackSlidesPanelModeChange(mode);
        if (const auto open = _ui->slidesPanel())
            open->askForSavingItem();
    });
}

// Keeps the remembered pair, so it can run more than once during a closing; disposeSlidesBuilder
// is what forgets it.
void LPLPlayerController::restoreRememberedControls() {
    if (!_remembered)
        return;
    _ui->btnCameraLock()->setIsEnabled(_remembered->first);
    _ui->btnPlay()->setIsEnabled(_remembered->second);
}

// Asks the bar to close the panel and deals with the outcome in one of three callbacks. The
// toggle, just switched off, is quietly put back on, because the panel stays until the closing
// goes through.
void LPLPlayerController::closeSlidesPanel() {
    _savedStateBackup = _savedState;
    const bool locked = _savedState && _savedState->isPlaybackCameraLocked;
    // Comes before getState, so that the new snapshot holds the user's lock. With a lock that was
    // on, the opening had forced it off, and the snapshot would otherwise record false.
    setPlaybackCameraLocked(locked);
    _savedState = getState();
    _ui->btnSlides()->setIsEnabled(false);
    setSlidesToggleQuietly(true);
    const auto restore = [this, locked] {
        restoreRememberedControls();
        showPlayControls(true);
        applyCameraLock(locked);
    };
    // The first callback completes the closing: the toggle goes off, the controls come back, the
    // panel is disposed of and the caption returns. The second puts back the earlier state and
    // leaves the toggle on, so the panel still counts as open.
    _ui->closeSlidesPanel({this,
                           [this, restore] {
                               setSlidesToggleQuietly(false);
                               restore();
                               disposeSlidesBuilder();
                               if (_ui->btnSubtitles()->isSelected() && hasSubtitles())
                                   _ui->subtitleRenderer()->show();
                           }},
                          {this,
                           [this] {
                               _savedState = _savedStateBackup;
                               setPlaybackCameraLocked(_savedState && _savedState->isPlaybackCameraLocked);
                               _ui->btnSlides()->setIsEnabled(true);
                           }},
                          {this, [this, restore] {
                               // From here on the panel's changes no longer mark the controller
                               // dirty, while the other two listeners stay.
                               if (const auto panel = _ui->slidesPanel())
                                   panel->view().off(ISlidesPanel::ON_SLIDE_PANEL_GOT_DIRTY, Owner(this));
                               restore();
                           }});
}

void LPLPlayerController::disposeSlidesBuilder() {
    if (!_ui || !_ui->btnPlay())
        return;
    // Must precede the disposal below, since the listeners are taken off through the panel itself.
    followPanel(false);
    // However the panel goes, what it changed when it opened is put back.
    if (_remembered || _isPanelOpening) {
        restoreRememberedControls();
        if (_savedState)
            setPlaybackCameraLocked(_savedState->isPlaybackCameraLocked);
    }
    _remembered.reset();
    _isPanelOpening = false;
    _ui->disposeSlidesBuilder();
    setSlidesToggleQuietly(false);
    _ui->btnSlides()->setIsEnabled(true);
    showPlayControls(true);
}

// Swaps the play controls for the slide controls. Showing them still respects the scene: with 2
// frames the play group stays out even when `show` is true, and the slide buttons go out too.
void LPLPlayerController::showPlayControls(bool show) {
    auto& bar = *_ui;
    const bool animated = show && _totalFrames > StillSceneFrames;
    bar.playerButtonsGroup()->setIncludeInLayout(animated);
    bar.btnSubtitles()->setIncludeInLayout(animated);
    bar.btnEdit()->setIncludeInLayout(animated && bar.btnEdit()->parent() == bar.rightButtonsGroup().get());
    bar.separatorEdit()->setIncludeInLayout(animated);
    bar.btnCameraLock()->setIncludeInLayout(animated);
    for (const auto& button : {bar.btnPlaySlides(), bar.btnAddSlide(), bar.btnMoveSlides()})
        button->setIncludeInLayout(!show);
    // These two stay out in both cases; neither direction of the swap brings them in.
    bar.btnSlideAddText()->setIncludeInLayout(false);
    bar.btnSlideRefresh()->setIncludeInLayout(false);
    bar.refreshGroups();
}

// Hides the bar and then starts the show in the bar's parent, if it still has one by then. The
// notification below does not wait for the hiding. When the show ends, showWithSlideBuilder brings
// the panel back.
void LPLPlayerController::setSlideShowView() {
    if (!_ui || !playerSlots().startSlideShow)
        return;
    _ui->hide(
        {this, [this] {
             if (auto* parent = _ui->parent())
                 playerSlots().startSlideShow(*parent, _slides, {this, &LPLPlayerController::showWithSlideBuilder});
         }});
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_SLIDE_SHOW_START);
}

void LPLPlayerController::showWithSlideBuilder() {
    if (!_ui)
        return;
    _ui->openSlidesPanel();
    followPanel(true);
}

// A snapshot that a later controller can take in its constructor. The index is -1 when there is no
// panel.
Ref<PlayerControllerState> LPLPlayerController::getState() const {
    auto state = make<PlayerControllerState>();
    state->hasOpenSlides = isSlideBuilderOpen();
    state->isPlaybackCameraLocked = isPlaybackCameraLocked();
    state->selectedIndex = _ui && _ui->slidesPanel() ? _ui->slidesPanel()->selectedIndex() : -1;
    state->isUIEnabled = isUIEnabled();
    return state;
}

void LPLPlayerController::exit() {
    if (_isDestroyed || !_ui)
        return;
    // Taken before the bar starts to hide, so that it describes what the user last worked with.
    _savedState = getState();
    _ui->hide({this, [this] {
                   // The owner may let go of this controller in the callback; the reference keeps
                   // it alive until destroy has run. That comes last because it clears the
                   // callbacks.
                   const auto keptAlive = ref(this);
                   callbackSwitchToEditMode();
                   dispatch(LPLEvent::SWITCH_TO_EDIT_MODE, Ref<Object>(_savedState));
                   destroy();
               }});
}

void LPLPlayerController::showMe() {
    if (_ui)
        _ui->toggleState();
}

void LPLPlayerController::hideMe() {
    if (_ui)
        _ui->hide();
}

// Goes to the camera controller through the native stage and leaves the bar's own lock button as
// it is.
void LPLPlayerController::lockCamera() {
    nativeStage().dispatchEvent(CameraControllerEvent(CameraControllerEvent::LOCK));
}

void LPLPlayerController::unlockCamera() {
    nativeStage().dispatchEvent(CameraControllerEvent(CameraControllerEvent::UNLOCK));
}

// Cuts every connection and disposes of the bar. It runs once: exit calls it, and the later
// onDispose finds the flag set and returns.
void LPLPlayerController::destroy() {
    if (std::exchange(_isDestroyed, true))
        return;
    // A step button held at exit would go on stepping a bar that is gone.
    _stepping.stop();
    _tooltipChange.cancel();
    nativeStage().off(KeyboardEvent::KEY_DOWN, Owner(this));
    NotificationCenter::bus().offAll(Owner(this));
    if (_ui) {
        // The stage is reached through the bar, so its listeners have to go before
        // removeFromParent takes the bar off it.
        if (auto* stage = _ui->stage())
            stage->offAll(Owner(this));
        if (_ui->speedController())
            _ui->speedController()->onSpeedChange = nullptr;
        for (const auto& button : {_ui->btnEdit(), _ui->btnLabels(), _ui->btnAddLabels(), _ui->btnLoop(),
                                   _ui->btnPlay(), _ui->btnSubtitles(), _ui->btnOpen(), _ui->btnSlides(),
                                   _ui->btnPlaySlides(), _ui->btnBackward(), _ui->btnForward()})
            if (button)
                button->offAll(Owner(this));
        if (_ui->timeTracker())
            _ui->timeTracker()->offAll(Owner(this));
        if (_ui->controllerCameraButtons())
            _ui->controllerCameraButtons()->offAll(Owner(this));
        _ui->removeFromParent();
        _ui->dispose();
    }
    if (_subtitlesPlayer)
        _subtitlesPlayer->destroy();
    // Cleared last, so that whatever the owner bound to them is released and nothing arriving late
    // can reach it.
    callbackPlay = callbackPause = callbackShowLabels = callbackHideLabels = nullptr;
    callbackStartAddLabelMode = callbackEndAddLabelMode = callbackSwitchToEditMode = callbackOpenFileChooser = nullptr;
    callbackSetLoop = callbackCameraLock = nullptr;
    callbackSpeedChange = nullptr;
    callbackGoToFrame = callbackTweenToFrame = nullptr;
    callbackSlidesPanelModeChange = nullptr;
    callbackDirty = nullptr;
}

void LPLPlayerController::onDispose() {
    destroy();
    EventDispatcher::onDispose();
}

} // namespace lm::player
