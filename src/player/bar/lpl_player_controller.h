#pragma once

#include "platform/core/event_dispatcher.h"
#include "player/bar/player_controller_state.h"
#include "player/bar/slides_slot.h"
#include "player/buttons/step_repeater.h"
#include "player/subtitles/subtitles_renderer_interface.h"

namespace lm::display {
class Container;
class KeyboardEvent;
} // namespace lm::display

namespace lm::player {

class PlayerUI;
class SubtitlesPlayController;

/// Drives the player bar of a lesson: builds the bar on a container, turns every control into a callback and, right
/// after it, an `LPLEvent` of the same meaning, keeps the time tracker, the time display and the caption in step with
/// the playhead, and lays the bar out for an animated lesson or a still scene. It plays nothing itself: whoever drives
/// the scene answers through the setters. It also opens the slides panel beneath the bar and starts the slide show.
///
/// The bar destroys this controller when it leaves through the edit button (`exit`); the owner must not use it after
/// SWITCH_TO_EDIT_MODE.
class LPLPlayerController : public EventDispatcher {
public:
    LPLPlayerController(display::Container* view, bool hasEditButton = true, bool hasOpenButton = false,
                        Ref<PlayerControllerState> playerState = nullptr);

    Callback<> callbackPlay;
    /// Also when the slides panel opens.
    Callback<> callbackPause;
    Callback<bool> callbackSetLoop;
    Callback<double> callbackSpeedChange;
    Callback<bool> callbackCameraLock;
    Callback<int> callbackGoToFrame;
    Callback<int> callbackTweenToFrame;
    Callback<> callbackShowLabels;
    Callback<> callbackHideLabels;
    Callback<> callbackStartAddLabelMode;
    Callback<> callbackEndAddLabelMode;
    Callback<> callbackSwitchToEditMode;
    Callback<> callbackOpenFileChooser;
    Callback<QString> callbackSlidesPanelModeChange;
    /// Slides or labels were changed: the dirty flag went on.
    Callback<> callbackDirty;

    void setView(display::Container* view);
    const Ref<PlayerUI>& ui() const { return _ui; }

    int playHead() const { return _playHead; }
    void setPlayHead(int frame);
    int totalFrames() const { return _totalFrames; }
    void setTotalFrames(int frames);
    void setSubtitles(std::shared_ptr<SubtitleList> subtitles);
    /// More than two frames and at least one subtitle.
    bool hasSubtitles() const;
    /// The list that the slides panel shows and edits; never null.
    const std::shared_ptr<SlideList>& slides() const { return _slides; }
    /// None is taken as a new empty list.
    void setSlides(std::shared_ptr<SlideList> slides);
    double speed() const { return _speed; }
    /// The speed control reports the speed back, so the speed callback follows.
    void setSpeed(double speed);
    bool loop() const { return _loop; }
    /// Calls nothing back.
    void setLoop(bool loop);
    bool isPlaying() const;
    void setIsPlaying(bool playing);
    /// Setting it changes only the camera buttons' look and enabling.
    bool isPlaybackCameraLocked() const;
    void setPlaybackCameraLocked(bool locked);
    void setEnabledUI(bool enabled);
    bool isUIEnabled() const;
    bool isEditButtonEnabled() const;
    void setEditButtonEnabled(bool enabled);
    bool isSlidesButtonEnabled() const;
    void setSlidesButtonEnabled(bool enabled);
    bool isAddLabelModeEnabled() const;
    void setAddLabelModeEnabled(bool enabled);
    bool isLabelVisibleEnabled() const;
    void setLabelVisibleEnabled(bool enabled);
    bool isSlideBuilderOpen() const;
    /// Slides or labels were changed since the last save. Clearing it also clears the open panel's unsaved slides.
    bool isDirty() const { return _dirty; }
    void setDirty(bool dirty);

    /// Without animation the go-to-frame callback and GO_TO_FRAME follow, when that callback is set; with it, the
    /// tween-to-frame callback.
    void updatePlayhead(int frame, bool animated);
    /// Switches the play toggle off or on; a change plays or pauses as a press does.
    void setPlayButton();
    void setPauseButton();

    Ref<PlayerControllerState> getState() const;
    void restoreState(Ref<PlayerControllerState> state) { _savedState = std::move(state); }
    /// Slides the bar away, then reports SWITCH_TO_EDIT_MODE and destroys this controller.
    void exit();
    void disposeSlidesBuilder();
    void setSlideShowView();
    /// The slide show ended: the panel opens again.
    void showWithSlideBuilder();
    void showMe();
    void hideMe();
    void lockCamera();
    void unlockCamera();

    /// A step of the backward or forward button is waiting, for tests.
    bool isStepping() const { return _stepping.isRepeating(); }

    void destroy();
    bool isDestroyed() const { return _isDestroyed; }

protected:
    void onDispose() override;

private:
    void onBarReady();
    void giveTooltips();
    void layOut();
    void updateTime();
    void onPlayChange();
    void onKeyDown(display::KeyboardEvent& event);
    void onLoopTriggered();
    void onSpeedReport(double speed);
    void onScrub(double value);
    bool step(bool forward);
    void applyCameraLock(bool locked);
    void startLabelMode();
    void endLabelMode();
    void startAddLabelMode();
    void endAddLabelMode();
    void onSubtitlesToggle();
    void onSlidesToggle();
    void openSlidesPanel();
    void onCaptionHidden();
    void closeSlidesPanel();
    void showPlayControls(bool show);
    void restoreRememberedControls();
    void followPanel(bool follow);
    void onOpenSlidesNotification(Event& event);
    void setSlidesToggleQuietly(bool selected);
    void markDirty();

    Weak<display::Container> _view;
    Ref<PlayerUI> _ui;
    int _playHead = 0;
    int _totalFrames = 0;
    bool _dirty = false;
    std::shared_ptr<SubtitleList> _subtitles;
    Ref<SubtitlesPlayController> _subtitlesPlayer;
    double _speed = 1;
    bool _loop = false;
    std::shared_ptr<SlideList> _slides = std::make_shared<SlideList>();
    Ref<PlayerControllerState> _savedState, _savedStateBackup;
    bool _isPanelOpening = false;
    /// The enabled states of the camera lock and the play toggle when the panel opened; set only while it is open.
    std::optional<std::pair<bool, bool>> _remembered;
    bool _ignoreSlidesToggle = false;
    int _slideIndexToOpen = -1;
    bool _isReady = false;
    bool _isDestroyed = false;
    StepRepeater _stepping{this};
    Timer _tooltipChange;
};

} // namespace lm::player
