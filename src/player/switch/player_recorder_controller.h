#pragma once

#include "lessons/view/player_switch.h"
#include "player/bar/player_controller_state.h"
#include "player/bar/slides_slot.h"
#include "player/subtitles/subtitles_renderer_interface.h"

namespace lm::display {
class Container;
class Stage;
} // namespace lm::display

namespace lm::player {

class LPLPlayerController;
class LPLRecorderController;
class UIDisplayToolController;

/// The bottom bar of a lesson module: the player bar, or the recorder bar in its editing variant, one at a time on the
/// same container. It carries what the user sees across every swap (playhead, play state, speed, loop, camera lock,
/// labels, subtitles, slides, and the unsaved-work flag) and relays whatever the bar shown does to the host's
/// callbacks, so that the host never notices a swap.
///
/// A swap happens inside the old bar's own event, after it slid away; the old bar destroys itself right after.
///
/// Every change of a label made in the lesson, whichever bar is shown and whether or not a slide is selected, counts
/// as unsaved work, as do the bars' changes of slides and subtitles.
class PlayerRecorderController final : public lessons::IPlayerRecorderController {
public:
    PlayerRecorderController(display::Container& view, bool initWithPlayer, bool enableRecordButton);

    /// The switch made last, while it lives.
    static PlayerRecorderController* instance();

    const Ref<LPLPlayerController>& playerController() const { return _player; }
    const Ref<LPLRecorderController>& recorderController() const { return _recorder; }

    Subtitles subtitles() const override;
    void setSubtitles(const Subtitles& subtitles) override;
    Slides slides() const override;
    void setSlides(const std::optional<Slides>& slides) override;
    int selectedSlideIndex() const override;
    int totalFrames() const override { return _totalFrames; }
    void setTotalFrames(int frames) override;
    int playHead() const override;
    void setPlayHead(int frame) override;
    void updatePlayhead(int frame, bool animated) override;
    void setPlayButton() override;
    void setPauseButton();
    bool isPlaybackCameraLocked() const override;
    void setPlaybackCameraLocked(bool locked) override;
    void lockCamera() override;
    void unlockCamera() override;
    bool isLabelEditMode() const override;
    bool isLabelVisibleMode() const override;
    void setElementSceneController(const Ref<animator::SceneElementController>& controller) override;
    void setLabelController(const Ref<animator::LabelController>& controller) override;
    void addCallbackSlidePanelModeChange(const Callback<QString>& callback) override;
    void removeCallbackSlidePanelModeChange(const Callback<QString>& callback) override;
    void reset() override;
    void destroy() override;
    void clearCallbacks() override;
    /// Also the flag of a shown player bar, whose slides panel then holds nothing unsaved either.
    void setDirty(bool dirty) override;

    double speed() const;
    bool loop() const;
    bool isRecordButtonEnabled() const { return _recordButtonEnabled; }
    void setRecordButtonEnabled(bool enabled);
    bool isEditButtonEnabled() const { return _editButtonEnabled; }
    void setEditButtonEnabled(bool enabled);
    bool isSlidesButtonEnabled() const { return _slidesButtonEnabled; }
    void setSlidesButtonEnabled(bool enabled);
    bool isSlidesBuilderOpen() const;
    bool showUI() const { return _showUI; }
    void setShowUI(bool show);
    bool showModelChooser() const { return _showModelChooser; }
    void setShowModelChooser(bool show);
    bool showGenderSwitcher() const { return _showGenderSwitcher; }
    void setShowGenderSwitcher(bool show);
    /// Made when the first element or label controller arrives.
    const Ref<UIDisplayToolController>& displayToolController() const { return _displayTool; }
    /// Asks a shown recorder bar to leave, which brings the player back.
    void openPlayerInterface();

protected:
    void onDispose() override;

private:
    struct Noted {
        bool locked = false, playing = false, loop = false, labels = false;
        double speed = 1;
        int playHead = 0;
    };

    /// What the bar that goes leaves for the one that comes; the switch stops hearing it.
    template <class Bar>
    Noted leave(Bar& bar, bool labels);
    /// The callbacks that either bar hands on to the switch's own.
    template <class Bar>
    void forwardCallbacks(Bar& bar);
    void buildPlayer();
    void buildRecorder();
    void onSwitchToEditMode(const Ref<Object>& state);
    void onRecordingStopped();
    void callSlidePanelModeCallbacks(const QString& mode);
    /// The bar shows while the interface is shown (a picture hides it while it is taken) and no drawing tools are open
    /// over it: two reasons apart, so that the end of one does not undo the other.
    bool isBarDue() const;
    void showBarAsDue();
    bool isPlayerModule() const;
    void ensureDisplayTool();
    /// Answers the display tool's question on the stage that the view stands on, and follows the view to another.
    void followStage();
    void unfollowStage();
    void answerLabelMode();

    Weak<display::Container> _view;
    Weak<display::Stage> _stage;
    Ref<LPLPlayerController> _player;
    Ref<LPLRecorderController> _recorder;
    std::shared_ptr<SubtitleList> _subtitles = std::make_shared<SubtitleList>();
    /// The one list of the lesson's slides, which the bar shown and its slides panel share: never null, so that no
    /// panel makes a list of its own that a save would not read.
    std::shared_ptr<SlideList> _slides = std::make_shared<SlideList>();
    int _totalFrames = 0;
    int _playHead = 0;
    bool _recordButtonEnabled;
    bool _editButtonEnabled = true;
    bool _slidesButtonEnabled = true;
    Ref<PlayerControllerState> _savedPlayerState;
    Ref<animator::SceneElementController> _elementSceneController;
    Ref<animator::LabelController> _labelController;
    Ref<UIDisplayToolController> _displayTool;
    bool _showModelChooser = true;
    bool _showGenderSwitcher = false;
    bool _showUI = true;
    bool _wasShowingUI = false;
    bool _isUnderDrawingTools = false;
    std::vector<Callback<QString>> _slidePanelModeCallbacks;
    bool _isDestroyed = false;
};

} // namespace lm::player
