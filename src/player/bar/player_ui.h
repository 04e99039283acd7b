#pragma once

#include "foundation/tween/glide.h"
#include "platform/kit/layout/layout_group.h"
#include "player/bar/slides_slot.h"

namespace lm {
class MiniCounter;
class TextureManager;
class UILayoutGroup;
namespace display {
class Quad;
class Scale3Image;
} // namespace display
} // namespace lm

namespace lm::player {

class CCameraButtons;
class ItemSeparator;
class PlayerButton;
class PlayerSpeedControl;
class PlayerTimeDisplay;
class SubtitlesRenderer;
class TimeTracker;

/// The player bar: the strip at the bottom of a lesson with the slide-show group at the left, the playback group
/// beside it and the camera, subtitle, label, edit and open buttons at the right, a time tracker along its top edge and
/// the subtitle caption behind it. It slides in and out, rises to make room for the slides panel beneath its controls,
/// and asks before it leaves a slide with unsaved changes.
///
/// It is the view only: `LPLPlayerController` makes it, wires its buttons and chooses which controls take part in the
/// layout. Its controls exist once it first reached the stage, which then calls the ready callback.
class PlayerUI final : public kit::LayoutGroup {
public:
    /// In design pixels.
    static constexpr double BarHeight = 100, SlidesRoom = 240, Gap = 32, Margin = 20, Top = 30;
    static constexpr double MoveSeconds = 0.4;

    PlayerUI(bool hasEditButton, Callback<> readyCallback, bool showOnCreationEnd = true, bool hasOpenButton = false);

    /// Brings the bar to its shown position, closing the slides room; with unsaved slide changes it asks first. `close`
    /// runs when the bar has arrived (at once when it is there already), `cancel` when the user stays, `start` before
    /// the bar begins to move.
    void toggleState(Callback<> close = {}, Callback<> cancel = {}, Callback<> start = {});
    void closeSlidesPanel(Callback<> close = {}, Callback<> cancel = {}, Callback<> start = {}) {
        toggleState(std::move(close), std::move(cancel), std::move(start));
    }
    /// Opens the panel, making it on first use, and raises the bar to make room for it. Null without the slides slot.
    Ref<ISlidesPanel> openSlidesPanel(int slideIndex = -1);
    /// Moves the bar below the stage; the callback runs when it is there, at once when it is already.
    void hide(Callback<> callback = {});
    /// Takes an existing panel away and brings the bar back to its shown position.
    void disposeSlidesBuilder();
    void disableRefreshButton();
    /// Each item of the playback and right groups shows exactly while it is in the layout.
    void refreshGroups();
    void setIncludeCameraControlsSeparatorInLayout(bool include);
    void setNumSlides(int count);

    bool isHidden() const { return _isHidden; }
    bool showingSlidesPanel() const { return _showingSlidesPanel; }
    bool isMoving() const;
    const Ref<ISlidesPanel>& slidesPanel() const { return _slidesPanel; }
    /// Whether the two rows of a narrow stage are shown.
    bool isCentred() const { return _isCentred; }
    double shownY() const;
    double slidesY() const;
    double hiddenY() const;

    const Ref<display::Scale3Image>& shadow() const { return _shadow; }
    const Ref<display::Quad>& background() const { return _background; }
    const Ref<TimeTracker>& timeTracker() const { return _timeTracker; }
    const Ref<PlayerTimeDisplay>& timeDisplay() const { return _timeDisplay; }
    const Ref<PlayerSpeedControl>& speedController() const { return _speedController; }
    const Ref<SubtitlesRenderer>& subtitleRenderer() const { return _caption; }
    const Ref<CCameraButtons>& controllerCameraButtons() const { return _cameraButtons; }
    const Ref<ItemSeparator>& separatorEdit() const { return _separatorEdit; }
    const Ref<display::Quad>& divisionLine() const { return _divisionLine; }
    const Ref<display::Quad>& blocker() const { return _blocker; }
    const Ref<MiniCounter>& slidesCounter() const { return _counter; }
    const Ref<UILayoutGroup>& slideShowGroup() const { return _slideGroup; }
    const Ref<UILayoutGroup>& playerButtonsGroup() const { return _playbackGroup; }
    const Ref<UILayoutGroup>& leftButtonsGroup() const { return _playbackGroup; }
    const Ref<UILayoutGroup>& rightButtonsGroup() const { return _rightGroup; }
    const Ref<UILayoutGroup>& cameraControlsGroup() const { return _cameraGroup; }

    const Ref<PlayerButton>& btnSlides() const { return _btnSlides; }
    const Ref<PlayerButton>& btnPlaySlides() const { return _btnPlaySlides; }
    const Ref<PlayerButton>& btnAddSlide() const { return _btnAddSlide; }
    const Ref<PlayerButton>& btnSlideAddText() const { return _btnSlideAddText; }
    const Ref<PlayerButton>& btnMoveSlides() const { return _btnMoveSlides; }
    const Ref<PlayerButton>& btnSlideRefresh() const { return _btnSlideRefresh; }
    const Ref<PlayerButton>& btnLoop() const { return _btnLoop; }
    const Ref<PlayerButton>& btnPlay() const { return _btnPlay; }
    const Ref<PlayerButton>& btnBackward() const { return _btnBackward; }
    const Ref<PlayerButton>& btnForward() const { return _btnForward; }
    const Ref<PlayerButton>& btnCameraReset() const { return _btnCameraReset; }
    const Ref<PlayerButton>& btnZoomOut() const { return _btnZoomOut; }
    const Ref<PlayerButton>& btnZoomIn() const { return _btnZoomIn; }
    const Ref<PlayerButton>& btnCameraMove() const { return _btnCameraMove; }
    const Ref<PlayerButton>& btnCameraRotate() const { return _btnCameraRotate; }
    const Ref<PlayerButton>& btnCameraLock() const { return _btnCameraLock; }
    const Ref<PlayerButton>& btnSubtitles() const { return _btnSubtitles; }
    const Ref<PlayerButton>& btnLabels() const { return _btnLabels; }
    const Ref<PlayerButton>& btnAddLabels() const { return _btnAddLabels; }
    const Ref<PlayerButton>& btnEdit() const { return _btnEdit; }
    const Ref<PlayerButton>& btnOpen() const { return _btnOpen; }

protected:
    void onDispose() override;

private:
    void build();
    Ref<PlayerButton> addButton(UILayoutGroup& group, bool isToggle, const QString& up, const QString& down,
                                const QString& hover, const QString& selectedUp = {}, const QString& selectedDown = {},
                                const QString& selectedHover = {});
    Ref<display::Quad> addSeparator(UILayoutGroup& group);
    void resize();
    void arrangeCentred();
    void arrangeSideBySide();
    void placePanel();
    void placeBlocker();
    void showStep(Callback<> close);
    void moveTo(double y, Callback<> onComplete);
    void followMove();
    void placeCaption();
    void followSlidesButton(int state);
    void onSlideGotDirty();
    void onSlidesChange();
    void countSlides();
    void editModeOn();
    void editModeOff();
    std::vector<Ref<display::DisplayObject>> editModeControls() const;
    void listenToPanel(bool listen);

    bool _hasEditButton, _hasOpenButton, _showOnCreationEnd;
    Callback<> _readyCallback;
    bool _isHidden = true;
    bool _showingSlidesPanel = false;
    bool _isCentred = false;
    Glide _glide{this};
    Callback<> _closeCallback, _startCallback;

    Ref<TextureManager> _textures;
    Ref<display::Scale3Image> _shadow;
    Ref<display::Quad> _background, _divisionLine, _blocker;
    Ref<TimeTracker> _timeTracker;
    Ref<SubtitlesRenderer> _caption;
    Ref<UILayoutGroup> _slideGroup, _playbackGroup, _cameraGroup, _rightGroup;
    Ref<PlayerButton> _btnSlides, _btnPlaySlides, _btnAddSlide, _btnSlideAddText, _btnMoveSlides, _btnSlideRefresh;
    Ref<PlayerButton> _btnLoop, _btnPlay, _btnBackward, _btnForward;
    Ref<PlayerButton> _btnCameraReset, _btnZoomOut, _btnZoomIn, _btnCameraMove, _btnCameraRotate, _btnCameraLock;
    Ref<PlayerButton> _btnSubtitles, _btnLabels, _btnAddLabels, _btnEdit, _btnOpen;
    Ref<PlayerTimeDisplay> _timeDisplay;
    Ref<PlayerSpeedControl> _speedController;
    Ref<CCameraButtons> _cameraButtons;
    Ref<display::Quad> _cameraSeparator;
    Ref<ItemSeparator> _separatorEdit;
    Ref<MiniCounter> _counter;
    Ref<ISlidesPanel> _slidesPanel;
};

} // namespace lm::player
