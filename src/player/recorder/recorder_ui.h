#pragma once

#include "foundation/tween/glide.h"
#include "platform/display/sprite.h"

namespace lm {
class HorizontalLayout;
namespace display {
class Quad;
}
} // namespace lm

namespace lm::player {

class CCameraButtons;
class IRecorderTimeline;
class PlayheadLine;
class RecorderButton;
class RecorderSpeedControl;
class RecorderTimeDisplay;
class SubtitleEditor;
class SubtitlesRenderer;
class SubtitlesTimeline;
class TimeTracker;

/// The recorder bar on screen: a white strip across the bottom of the stage with the recording, playback, subtitle,
/// label and camera buttons, the time and a scrub slider along its top edge, and above it the subtitle track with its
/// prompt, caption and playhead line. It lays its buttons out in one row, slides in and out, and switches between its
/// play look and, in the record variant, its recording look.
///
/// `LPLRecorderController` makes it and handles its controls; the view builds itself when it first reaches the stage
/// and then calls the ready step.
class RecorderUI final : public display::Sprite {
public:
    /// In design pixels.
    static constexpr double BarHeight = 200, ShowSeconds = 0.4, HideSeconds = 0.3;

    /// The record variant has `enableRecordButton`; the editing variant has not, and shows the subtitle and label
    /// buttons.
    RecorderUI(Callback<> readyStep, Weak<IRecorderTimeline> timeline, bool hasExitButton, bool enableRecordButton,
               bool hasSaveButton = true);

    Callback<> openedCallback;

    void show();
    /// The callback runs when the bar is below the stage.
    void hide(Callback<> callback = {});
    void setRecordingStatus();
    void setPlayStatus();
    bool isInRecordStatus() const { return _isInRecordStatus; }
    void setEnableCameraControls(bool enabled);
    bool isRecordButtonEnabled() const { return _enableRecordButton; }
    void setIsRecordButtonEnabled(bool enabled);
    /// Back, forward, label, save and play take the value; the subtitle button only where a subtitle fits.
    void enableButtons(bool enabled, bool canInsertSubtitle);

    /// From the first item's left edge to the last item's right edge: where the frames of the track lie.
    double timelineXPosition() const;
    double timelineWidth() const;

    const Ref<RecorderButton>& btnSave() const { return _btnSave; }
    const Ref<RecorderButton>& btnExit() const { return _btnExit; }
    const Ref<RecorderButton>& btnRecord() const { return _btnRecord; }
    const Ref<RecorderButton>& btnPauseRecording() const { return _btnPauseRecording; }
    const Ref<RecorderButton>& btnStopRecording() const { return _btnStopRecording; }
    const Ref<RecorderButton>& btnLoop() const { return _btnLoop; }
    const Ref<RecorderButton>& btnPlay() const { return _btnPlay; }
    const Ref<RecorderButton>& btnBackward() const { return _btnBackward; }
    const Ref<RecorderButton>& btnForward() const { return _btnForward; }
    const Ref<RecorderButton>& btnSubtitle() const { return _btnSubtitle; }
    const Ref<RecorderButton>& btnLabel() const { return _btnLabel; }
    const Ref<RecorderButton>& btnZoomOut() const { return _btnZoomOut; }
    const Ref<RecorderButton>& btnZoomIn() const { return _btnZoomIn; }
    const Ref<RecorderButton>& btnCameraMove() const { return _btnCameraMove; }
    const Ref<RecorderButton>& btnCameraRotate() const { return _btnCameraRotate; }
    const Ref<RecorderButton>& btnCameraLock() const { return _btnCameraLock; }
    const Ref<RecorderTimeDisplay>& timeDisplay() const { return _timeDisplay; }
    const Ref<RecorderSpeedControl>& speedController() const { return _speedController; }
    const Ref<SubtitlesTimeline>& subtitlesTimeline() const { return _track; }
    const Ref<SubtitleEditor>& subtitleEditor() const { return _editor; }
    const Ref<SubtitlesRenderer>& subtitleRenderer() const { return _caption; }
    const Ref<PlayheadLine>& framePointer() const { return _line; }
    const Ref<TimeTracker>& timeTracker() const { return _timeTracker; }
    const Ref<CCameraButtons>& controllerCameraButtons() const { return _cameraButtons; }
    const Ref<display::Quad>& background() const { return _background; }
    /// The buttons that bound the timeline.
    display::DisplayObject* firstItem() const { return _firstItem.get(); }
    display::DisplayObject* lastItem() const { return _lastItem.get(); }
    /// The row's items, left to right, for tests: button names and "spacer".
    QStringList rowNames() const;

protected:
    void onDispose() override;

private:
    void build();
    Ref<RecorderButton> addButton(const QString& name, bool isToggle, const QString& up, const QString& down,
                                  const QString& hover, const QString& selectedUp = {},
                                  const QString& selectedDown = {}, const QString& selectedHover = {},
                                  const QString& selectedDisabled = {});
    void buildRow();
    void fillAnimationGroup();
    void resize();
    void moveTo(double y, double seconds, Callback<> onComplete);

    Callback<> _readyStep;
    Weak<IRecorderTimeline> _timeline;
    bool _hasExitButton, _enableRecordButton, _hasSaveButton;
    bool _isInRecordStatus = false;
    bool _isShown = false;

    Ref<display::Quad> _background;
    Ref<RecorderButton> _btnExit, _btnSave, _btnRecord, _btnPauseRecording, _btnStopRecording, _btnLoop, _btnPlay;
    Ref<RecorderButton> _btnBackward, _btnForward, _btnSubtitle, _btnLabel;
    Ref<RecorderButton> _btnZoomOut, _btnZoomIn, _btnCameraMove, _btnCameraRotate, _btnCameraLock;
    Ref<RecorderTimeDisplay> _timeDisplay;
    Ref<RecorderSpeedControl> _speedController;
    Ref<SubtitlesTimeline> _track;
    Ref<SubtitleEditor> _editor;
    Ref<SubtitlesRenderer> _caption;
    Ref<PlayheadLine> _line;
    Ref<TimeTracker> _timeTracker;
    Ref<CCameraButtons> _cameraButtons;
    Ref<HorizontalLayout> _row, _saveGroup, _animationGroup, _textGroup, _cameraGroup;
    Weak<display::DisplayObject> _firstItem, _lastItem;
    Glide _glide{this};
    QHash<const display::DisplayObject*, QString> _names;
};

} // namespace lm::player
