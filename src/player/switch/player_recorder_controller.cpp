/*
 * Keeps at most one bar, the player's or the recorder's, over a lesson's view, and passes the
 * lesson's calls to whichever is there. What must outlast a bar is held here: subtitles, slides,
 * length, playhead and button settings. A swap goes through `buildPlayer` or `buildRecorder`,
 * which take the playing state from the old bar with `leave` and give it to the new one. In the
 * other direction the bars' callbacks are forwarded to the lesson's. Notifications and stage
 * events keep the bar's visibility and the labels in step, until `destroy` unhooks everything.
 */
#include "player/switch/player_recorder_controller.h"

#include "foundation/designpatterns/notification_center.h"
#include "model/events/lpl_event.h"
#include "model/records/module_info.h"
#include "platform/core/global.h"
#include "platform/display/container.h"
#include "platform/display/stage.h"
#include "player/bar/lpl_player_controller.h"
#include "player/bar/player_ui.h"
#include "player/display/ui_display_tool.h"
#include "player/recorder/lpl_recorder_controller.h"
#include "player/recorder/recorder_ui.h"
#include "shell/modules/apps_handler.h"
#include "shell/navigation/application_screen.h"

namespace lm::player {

namespace {

// Weak, so it does not keep a controller alive; the one made last is the one found.
Global<Weak<PlayerRecorderController>> current;

/// The stage events through which the scene display tool asks whether the labels are on, before it saves or restores.
constexpr EventType<> INFORM_LABEL_MODE{"__top_secret_informLabelMode__"};
constexpr EventType<bool> INFORMING_LABEL_MODE{"__top_secret_informing_LabelMode__"};

} // namespace

PlayerRecorderController* PlayerRecorderController::instance() {
    return static_cast<Weak<PlayerRecorderController>&>(current).get();
}

// Registers itself before it builds a bar, so that code run during the build already finds the
// instance. The first bar gets the default `Noted`, as there is no bar to take one from.
PlayerRecorderController::PlayerRecorderController(display::Container& view, bool initWithPlayer,
                                                   bool enableRecordButton)
    : _view(&view), _recordButtonEnabled(enableRecordButton) {
    *current = this;
    initWithPlayer ? buildPlayer() : buildRecorder();
    // The wish in force is remembered, so a bar that was hidden before the screenshot stays hidden
    // after it.
    NotificationCenter::addEventListener(NotificationCenter::ON_SCREENSHOT_START, this, [this] {
        _wasShowingUI = _showUI;
        setShowUI(false);
    });
    NotificationCenter::addEventListener(NotificationCenter::ON_SCREENSHOT_END, this,
                                         [this] { setShowUI(_wasShowingUI); });
    // A flag apart from `_showUI`: a `setShowUI` made while the tools are open is kept, and takes
    // effect when they close.
    NotificationCenter::addEventListener(NotificationCenter::ON_OPENING_DRAWING_TOOLS, this, [this] {
        _isUnderDrawingTools = true;
        showBarAsDue();
    });
    NotificationCenter::addEventListener(NotificationCenter::ON_CLOSING_DRAWING_TOOLS, this, [this] {
        _isUnderDrawingTools = false;
        showBarAsDue();
    });
    // Whichever bar is shown, the switch answers what its label buttons say, so that a save or a restore made while the
    // recorder bar is up reads the labels as the user sees them.
    view.on(display::DisplayObject::ADDED_TO_STAGE, this, &PlayerRecorderController::followStage);
    view.on(display::DisplayObject::REMOVED_FROM_STAGE, this, &PlayerRecorderController::unfollowStage);
    // A view that is on the stage already sends no event for it, so the stage is looked up once
    // here.
    followStage();
    // A restored state shows or hides the labels by the label button of the bar shown; the player bar hears it itself.
    NotificationCenter::addEventListener(NotificationCenter::LBLEVT___SHOW_LABELS, this, [this] {
        // Acts on a change alone, so an event that repeats the present state does not set the mode
        // again.
        if (_recorder && !_recorder->isLabelEditMode())
            _recorder->setLabelEditMode(true);
    });
    NotificationCenter::addEventListener(NotificationCenter::LBLEVT___HIDE_LABELS, this, [this] {
        if (_recorder && _recorder->isLabelEditMode())
            _recorder->setLabelEditMode(false);
    });
    // The labels tell their changes to the slide selected, if any; the lesson holds them too, selected or not.
    for (const auto& change :
         {NotificationCenter::LBLEVT___ON_LABEL_CREATED, NotificationCenter::LBLEVT___ON_LABEL_DRAG,
          NotificationCenter::LBLEVT___ON_LABEL_REMOVED, NotificationCenter::LBLEVT___ON_LABEL_CHANGE})
        NotificationCenter::addEventListener(change, this, [this] { setDirty(true); });
}

// Called with the bar already taken out of its member. The labels come as an argument because the
// two bars answer for them by different methods. The playhead is also stored in the controller,
// for the next bar to start from. Once the listeners are off, late events of the old bar no longer
// reach this controller.
template <class Bar>
PlayerRecorderController::Noted PlayerRecorderController::leave(Bar& bar, bool labels) {
    const Noted noted{.locked = bar.isPlaybackCameraLocked(),
                      .playing = bar.isPlaying(),
                      .loop = bar.loop(),
                      .labels = labels,
                      .speed = bar.speed(),
                      .playHead = bar.playHead()};
    _playHead = noted.playHead;
    bar.offAll(Owner(this));
    return noted;
}

// The lambdas look up the lesson's callback when they are called, not now. A callback that the
// lesson sets or replaces later therefore works with the bar that is already up.
template <class Bar>
void PlayerRecorderController::forwardCallbacks(Bar& bar) {
    bar.callbackSetLoop = {this, [this](bool loop) { callbackSetLoop(loop); }};
    bar.callbackSpeedChange = {this, [this](double speed) { callbackSpeedChange(speed); }};
    bar.callbackCameraLock = {this, [this](bool locked) { callbackCameraLock(locked); }};
    bar.callbackGoToFrame = {this, [this](int frame) { callbackGoToFrame(frame); }};
    bar.callbackPlay = {this, [this] { callbackPlay(); }};
    bar.callbackPause = {this, [this] { callbackPause(); }};
    bar.callbackShowLabels = {this, [this] { callbackShowLabels(); }};
    bar.callbackHideLabels = {this, [this] { callbackHideLabels(); }};
    bar.callbackStartAddLabelMode = {this, [this] { callbackStartAddLabelMode(); }};
    bar.callbackEndAddLabelMode = {this, [this] { callbackEndAddLabelMode(); }};
}

// Also the answer to the recorder's EXIT. If the view is gone, the old bar has still been left and
// no new one is made; the getters then fall back to what is held here.
void PlayerRecorderController::buildPlayer() {
    Noted noted;
    // Emptied first, so that calls arriving during the swap do not go to the old bar; the local
    // reference keeps it alive while its state is read.
    if (const auto recorder = std::exchange(_recorder, nullptr))
        noted = leave(*recorder, recorder->isLabelEditMode());
    auto* view = _view.get();
    if (!view)
        return;
    _player = make<LPLPlayerController>(view, true, false, _savedPlayerState);
    auto& player = *_player;
    player.on(LPLEvent::SWITCH_TO_EDIT_MODE, this, &PlayerRecorderController::onSwitchToEditMode);
    player.setSubtitles(_subtitles);
    player.setTotalFrames(_totalFrames);
    player.setPlayHead(_playHead);
    player.setPlaybackCameraLocked(noted.locked);
    player.callbackSwitchToEditMode = {this, [this] { callbackSwitchToEditMode(); }};
    forwardCallbacks(player);
    player.callbackTweenToFrame = {this, [this](int frame) { callbackTweenToFrame(frame, 1); }};
    // Slides and labels changed in the player are unsaved work of the lesson; the flag stays here across swaps.
    player.callbackDirty = {this, [this] { setDirty(true); }};
    // Applied after the callbacks are connected, so whatever these setters report reaches the
    // lesson.
    player.setIsPlaying(noted.playing);
    player.setLoop(noted.loop);
    player.setSpeed(noted.speed);
    // A new bar does not know these settings, so they come from the copies the controller keeps.
    player.setEditButtonEnabled(_editButtonEnabled);
    player.setSlidesButtonEnabled(_slidesButtonEnabled);
    player.setSlides(_slides);
    // A bar built while the drawing tools are open, or while the interface is switched off, starts
    // hidden.
    if (player.ui())
        player.ui()->setVisible(isBarDue());
    player.callbackSlidesPanelModeChange = {this, &PlayerRecorderController::callSlidePanelModeCallbacks};
    // The lesson may swap bars or destroy the controller in this callback. That is why `_player`
    // is tested again below, and why `player` must not be used from here on.
    callbackSwitchToPlayer();
    if (_player)
        _player->setLabelVisibleEnabled(noted.labels);
    // The state serves one return from the recorder; without this, a later player bar would be
    // given it again.
    _savedPlayerState = nullptr;
}

// The counterpart of `buildPlayer`, and used by the constructor too. Labels that were visible in
// the player become the recorder's label editing mode, and the way back turns that mode into
// visible labels.
void PlayerRecorderController::buildRecorder() {
    Noted noted;
    if (const auto player = std::exchange(_player, nullptr))
        noted = leave(*player, player->isLabelVisibleEnabled());
    auto* view = _view.get();
    if (!view)
        return;
    _recorder = make<LPLRecorderController>(true, view, _recordButtonEnabled, false);
    auto& recorder = *_recorder;
    recorder.on(LPLEvent::STOP_RECORD, this, &PlayerRecorderController::onRecordingStopped);
    recorder.on(LPLEvent::EXIT, this, &PlayerRecorderController::buildPlayer);
    // The length comes before the playhead and the subtitles, because the track works out places
    // from it and cuts subtitles that end after it.
    recorder.setTotalFrames(_totalFrames);
    recorder.setPlayHead(_playHead);
    recorder.setSubtitles(_subtitles);
    recorder.setPlaybackCameraLocked(noted.locked);
    // Has to come before the two label callbacks below, which replace the plain ones set here.
    forwardCallbacks(recorder);
    // The recorder bar has one label button, which shows the labels for editing and takes them away again: what it
    // shows is what the player's labels toggle then shows, and what a save from either bar writes.
    recorder.callbackStartAddLabelMode = {this, [this] {
                                              // Labels are shown before adding begins, and at the
                                              // end adding stops before they are hidden, so the
                                              // adding mode runs with visible labels from start to
                                              // finish.
                                              callbackShowLabels();
                                              callbackStartAddLabelMode();
                                          }};
    recorder.callbackEndAddLabelMode = {this, [this] {
                                            callbackEndAddLabelMode();
                                            callbackHideLabels();
                                        }};
    recorder.callbackSaveFile = {this, [this] { callbackSaveFile(); }};
    // Every edit of a subtitle is unsaved work of the lesson, which the module asks about before it leaves.
    recorder.callbackSubtitlesChanged = {this, [this] { setDirty(true); }};
    recorder.setIsPlaying(noted.playing);
    recorder.setLoop(noted.loop);
    recorder.setSpeed(noted.speed);
    if (recorder.ui())
        recorder.ui()->setVisible(isBarDue());
    recorder.callbackSlidesPanelModeChange = {this, &PlayerRecorderController::callSlidePanelModeCallbacks};
    // As in `buildPlayer`, the callback may replace or remove the bar, so the member is tested
    // again before the labels are set.
    callbackSwitchToRecorder();
    if (_recorder)
        _recorder->setLabelEditMode(noted.labels);
}

// The player's state waits in the controller while the recorder bar is up, and `buildPlayer` hands
// it to the next player bar.
void PlayerRecorderController::onSwitchToEditMode(const Ref<Object>& state) {
    _savedPlayerState = as<PlayerControllerState>(state);
    buildRecorder();
}

// Takes over the subtitles as they stand when recording stops, so that a player bar built later
// shows them.
void PlayerRecorderController::onRecordingStopped() {
    if (_recorder)
        _subtitles = std::make_shared<SubtitleList>(_recorder->subtitles());
}

void PlayerRecorderController::callSlidePanelModeCallbacks(const QString& mode) {
    // Runs over a copy, since a callback may add or remove one while it is called.
    for (const auto callbacks = _slidePanelModeCallbacks; const auto& callback : callbacks)
        callback(mode);
}

// The list is a copy but its records are the ones the bars edit, unlike `slides`, which gives
// clones.
PlayerRecorderController::Subtitles PlayerRecorderController::subtitles() const {
    return *_subtitles;
}

void PlayerRecorderController::setSubtitles(const Subtitles& subtitles) {
    // The bars edit copies: the records of a lesson stay as it brought them, so that a lesson chosen again shows its
    // own subtitles rather than the edits made while it was shown before.
    _subtitles = std::make_shared<SubtitleList>();
    // Null entries are dropped here, so the bars get a list without gaps.
    for (const auto& subtitle : subtitles)
        if (subtitle)
            _subtitles->push_back(subtitle->copy());
    // A new slide follows the lesson's slides, whichever bar shows: numbered from 1 again, it would repeat their names.
    animator::SlideData::numberAfter(_slides ? *_slides : Slides{});
    if (_recorder) {
        _recorder->setSubtitles(_subtitles);
        // The track may trim and colour them; it keeps working on the same list.
        _subtitles = _recorder->sharedSubtitles();
    } else if (_player) {
        // The player bar gets a default state after the new subtitles, so that it does not go on
        // with the state it had for the earlier ones.
        _player->setSubtitles(_subtitles);
        _player->restoreState(make<PlayerControllerState>());
    }
}

// The player bar is told as well, while the recorder bar only reports changes and is not told of
// the flag.
void PlayerRecorderController::setDirty(bool dirty) {
    IPlayerRecorderController::setDirty(dirty);
    if (_player)
        _player->setDirty(dirty);
}

PlayerRecorderController::Slides PlayerRecorderController::slides() const {
    // Every save takes these copies. They keep their slides' numbers, so they give back the ones they took, which the
    // next new slide's name would otherwise skip.
    const int numbered = animator::SlideData::counter();
    // Stays empty when no slides have been set, so a caller need not tell the two cases apart.
    Slides copies;
    if (_slides)
        for (const auto& slide : *_slides)
            copies.push_back(slide->clone());
    animator::SlideData::setCounter(numbered);
    return copies;
}

// False as long as no module information is there.
bool PlayerRecorderController::isPlayerModule() const {
    const Ref<ModuleInfo> info = ApplicationScreen::APP_INFO;
    return info && info->fileTypeId == AppsHandler::PLAYER_ID();
}

// In the player module a missing or empty list clears the slides. In other modules it is ignored
// and the present slides stay, so they are cleared there with `reset`. Past this choice `_slides`
// is never null.
void PlayerRecorderController::setSlides(const std::optional<Slides>& slides) {
    if (isPlayerModule()) {
        _slides = std::make_shared<SlideList>(slides.value_or(Slides{}));
    } else {
        if (!slides || slides->empty())
            return;
        _slides = std::make_shared<SlideList>(*slides);
    }
    // Read from a file, the slides keep their ids and names; a new slide takes the number after theirs, whichever bar
    // shows.
    animator::SlideData::numberAfter(*_slides);
    if (_recorder) {
        _recorder->setSlides(_slides);
    } else if (_player) {
        // The slides builder goes before the new slides arrive, and the default state comes last,
        // the same order as in `reset`.
        _player->disposeSlidesBuilder();
        _player->setSlides(_slides);
        _player->restoreState(make<PlayerControllerState>());
    }
}

// Gives -1 while the recorder bar is up, and also when the player bar has no interface or no
// slides panel yet.
int PlayerRecorderController::selectedSlideIndex() const {
    if (_player && _player->ui() && _player->ui()->slidesPanel())
        return _player->ui()->slidesPanel()->selectedIndex();
    return -1;
}

void PlayerRecorderController::setTotalFrames(int frames) {
    _totalFrames = frames;
    if (_recorder) {
        // The playhead is applied again after the length, because a frame's place depends on it:
        // on a track of 600 pixels, frame 75 stands at 150 with 300 frames but at 75 with 600.
        _recorder->setTotalFrames(frames);
        _recorder->setPlayHead(_playHead);
    } else if (_player) {
        _player->setTotalFrames(frames);
        _player->setPlayHead(_playHead);
        // A length of 0 leaves the interface enabled; a negative one disables it.
        _player->setEnabledUI(frames >= 0);
    }
}

// The bar has the live value. `_playHead` is as recent as the last `setPlayHead` or swap, and
// answers alone when there is no bar.
int PlayerRecorderController::playHead() const {
    return _player ? _player->playHead() : _recorder ? _recorder->playHead() : _playHead;
}

void PlayerRecorderController::setPlayHead(int frame) {
    _playHead = frame;
    if (_player)
        _player->setPlayHead(frame);
    else if (_recorder)
        _recorder->setPlayHead(frame);
}

// Meant for the player bar alone: the recorder ignores it, and the stored `_playHead` does not
// change.
void PlayerRecorderController::updatePlayhead(int frame, bool animated) {
    if (_player)
        _player->updatePlayhead(frame, animated);
}

void PlayerRecorderController::setPlayButton() {
    if (_player)
        _player->setPlayButton();
    else if (_recorder)
        _recorder->setPlayButton();
}

void PlayerRecorderController::setPauseButton() {
    if (_player)
        _player->setPauseButton();
    else if (_recorder)
        _recorder->setPauseButton();
}

// Without a bar the camera counts as unlocked; `loop` and the two label questions answer false in
// the same way.
bool PlayerRecorderController::isPlaybackCameraLocked() const {
    return _player ? _player->isPlaybackCameraLocked() : _recorder && _recorder->isPlaybackCameraLocked();
}

void PlayerRecorderController::setPlaybackCameraLocked(bool locked) {
    if (_player)
        _player->setPlaybackCameraLocked(locked);
    else if (_recorder)
        _recorder->setPlaybackCameraLocked(locked);
}

void PlayerRecorderController::lockCamera() {
    if (_player)
        _player->lockCamera();
    else if (_recorder)
        _recorder->lockCamera();
}

void PlayerRecorderController::unlockCamera() {
    if (_player)
        _player->unlockCamera();
    else if (_recorder)
        _recorder->unlockCamera();
}

// The player tells adding labels and showing them apart. The recorder has one mode for both, so
// this and `isLabelVisibleMode` agree while it is up.
bool PlayerRecorderController::isLabelEditMode() const {
    return _player ? _player->isAddLabelModeEnabled() : _recorder && _recorder->isLabelEditMode();
}

bool PlayerRecorderController::isLabelVisibleMode() const {
    return _player ? _player->isLabelVisibleEnabled() : _recorder && _recorder->isLabelEditMode();
}

// Replies on the stage where the question was asked. A view that is gone or off the stage gives no
// reply.
void PlayerRecorderController::answerLabelMode() {
    if (auto* stage = _view ? _view->stage() : nullptr)
        stage->dispatch(INFORMING_LABEL_MODE, isLabelVisibleMode());
}

void PlayerRecorderController::followStage() {
    // The old stage is let go first, so calling this twice, or moving the view to another stage,
    // does not leave two listeners answering.
    unfollowStage();
    _stage = _view ? _view->stage() : nullptr;
    if (_stage)
        _stage->on(INFORM_LABEL_MODE, this, &PlayerRecorderController::answerLabelMode);
}

// Removes everything this controller listens to on the stage, so a further stage listener would
// have to be added again in `followStage`. Without a followed stage it does nothing.
void PlayerRecorderController::unfollowStage() {
    if (const auto stage = std::exchange(_stage, nullptr))
        stage->offAll(Owner(this));
}

double PlayerRecorderController::speed() const {
    // With no bar the lesson runs at normal speed.
    return _player ? _player->speed() : _recorder ? _recorder->speed() : 1;
}

bool PlayerRecorderController::loop() const {
    return _player ? _player->loop() : _recorder && _recorder->loop();
}

// The setting is kept even while the player bar is up, and the next recorder bar is made with it.
// The edit and slides buttons work the same way for the player bar.
void PlayerRecorderController::setRecordButtonEnabled(bool enabled) {
    _recordButtonEnabled = enabled;
    if (_recorder)
        _recorder->setRecordButtonEnabled(enabled);
}

void PlayerRecorderController::setEditButtonEnabled(bool enabled) {
    _editButtonEnabled = enabled;
    if (_player)
        _player->setEditButtonEnabled(enabled);
}

void PlayerRecorderController::setSlidesButtonEnabled(bool enabled) {
    _slidesButtonEnabled = enabled;
    if (_player)
        _player->setSlidesButtonEnabled(enabled);
}

bool PlayerRecorderController::isSlidesBuilderOpen() const {
    return _player && _player->isSlideBuilderOpen();
}

// States a wish, not the result: with the drawing tools open the bar stays hidden until they
// close.
void PlayerRecorderController::setShowUI(bool show) {
    _showUI = show;
    showBarAsDue();
}

bool PlayerRecorderController::isBarDue() const {
    return _showUI && !_isUnderDrawingTools;
}

// Each condition changes its own flag and then calls this, so the visibility is worked out in
// `isBarDue` alone. A bar without an interface is passed over.
void PlayerRecorderController::showBarAsDue() {
    const bool visible = isBarDue();
    if (_player && _player->ui())
        _player->ui()->setVisible(visible);
    if (_recorder && _recorder->ui())
        _recorder->ui()->setVisible(visible);
}

// Just asks the recorder to leave; the swap follows in `buildPlayer` when the bar sends EXIT. With
// the player bar up there is nothing to do.
void PlayerRecorderController::openPlayerInterface() {
    if (_recorder)
        _recorder->exit();
}

// Makes the tool the first time a scene or label controller needs it, and at most one at a time.
// Settings made before that are waiting in the two flags and are applied here. Without a view no
// tool is made, so callers test `_displayTool` afterwards.
void PlayerRecorderController::ensureDisplayTool() {
    if (_displayTool || !_view)
        return;
    _displayTool = make<UIDisplayToolController>(*_view.get());
    _displayTool->setShowModelChooser(_showModelChooser);
    _displayTool->setShowGenderSwitcher(_showGenderSwitcher);
}

void PlayerRecorderController::setElementSceneController(const Ref<animator::SceneElementController>& controller) {
    _elementSceneController = controller;
    if (!controller) {
        // A model without structure leaves no tool bound to the one before.
        disposeAndClear(_displayTool);
        // Returns before `ensureDisplayTool`, which would make a new tool at once.
        return;
    }
    ensureDisplayTool();
    if (_displayTool)
        _displayTool->setElementSceneController(controller);
}

// Null is passed on to the tool rather than taking it down, as a null scene controller does.
void PlayerRecorderController::setLabelController(const Ref<animator::LabelController>& controller) {
    _labelController = controller;
    ensureDisplayTool();
    if (_displayTool)
        _displayTool->setLabelController(controller);
}

// Kept for a tool that is made later, as well as given to the present one; the gender switcher
// below does the same.
void PlayerRecorderController::setShowModelChooser(bool show) {
    _showModelChooser = show;
    if (_displayTool)
        _displayTool->setShowModelChooser(show);
}

void PlayerRecorderController::setShowGenderSwitcher(bool show) {
    _showGenderSwitcher = show;
    if (_displayTool)
        _displayTool->setShowGenderSwitcher(show);
}

// A callback equal to one already held is not added again, so it runs once per change and one
// removal is enough.
void PlayerRecorderController::addCallbackSlidePanelModeChange(const Callback<QString>& callback) {
    if (std::ranges::find(_slidePanelModeCallbacks, callback) == _slidePanelModeCallbacks.end())
        _slidePanelModeCallbacks.push_back(callback);
}

void PlayerRecorderController::removeCallbackSlidePanelModeChange(const Callback<QString>& callback) {
    std::erase(_slidePanelModeCallbacks, callback);
}

// Puts empty lists in place of the old ones rather than clearing them, so whoever still holds an
// old list keeps its contents.
void PlayerRecorderController::reset() {
    _subtitles = std::make_shared<SubtitleList>();
    _slides = std::make_shared<SlideList>();
    // A fresh start, whichever bar shows: the slides are numbered from 1 again, and nothing is left unsaved, so that a
    // lesson chosen next is asked about only once it is changed.
    animator::SlideData::resetCounter();
    if (_recorder) {
        _recorder->setSubtitles(_subtitles);
        _recorder->setSlides(_slides);
    } else if (_player) {
        _player->disposeSlidesBuilder();
        _player->setSubtitles(_subtitles);
        _player->setSlides(_slides);
        _player->restoreState(make<PlayerControllerState>());
    }
    // Comes last, because the bars may report the new lists as changes, and their callbacks set
    // the flag.
    setDirty(false);
}

// The slides panel callbacks are held in this class, so they are cleared here in addition to the
// base's.
void PlayerRecorderController::clearCallbacks() {
    lessons::IPlayerRecorderController::clearCallbacks();
    _slidePanelModeCallbacks.clear();
}

// May be called directly and again from `onDispose`; the flag makes the second call do nothing.
// The lesson's callbacks go first, so that taking the bars down does not call back into a lesson
// that is leaving.
void PlayerRecorderController::destroy() {
    if (std::exchange(_isDestroyed, true))
        return;
    clearCallbacks();
    NotificationCenter::bus().offAll(Owner(this));
    // Each bar leaves its member before it is destroyed, so a question asked meanwhile does not
    // reach a bar that is half gone.
    if (const auto player = std::exchange(_player, nullptr)) {
        player->offAll(Owner(this));
        player->destroy();
    }
    if (const auto recorder = std::exchange(_recorder, nullptr)) {
        recorder->offAll(Owner(this));
        recorder->destroy();
    }
    disposeAndClear(_displayTool);
    if (const auto view = _view.lock())
        view->offAll(Owner(this));
    // Needed here because the view's listeners have just been removed: its leaving the stage would
    // no longer be heard.
    unfollowStage();
    _elementSceneController = nullptr;
    _labelController = nullptr;
    // A newer controller may have registered itself since, and then its entry stays.
    if (instance() == this)
        *current = nullptr;
}

// Covers an owner that lets go without calling `destroy`; the base is disposed after the bars are
// down.
void PlayerRecorderController::onDispose() {
    destroy();
    lessons::IPlayerRecorderController::onDispose();
}

} // namespace lm::player
