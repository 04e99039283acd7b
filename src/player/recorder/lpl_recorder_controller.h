#pragma once

#include "animator/recorder/recorder_bar.h"
#include "platform/core/event_dispatcher.h"
#include "player/bar/slides_slot.h"
#include "player/buttons/step_repeater.h"
#include "player/subtitles/recorder_timeline.h"
#include "player/subtitles/subtitles_renderer_interface.h"

namespace lm::display {
class Container;
class KeyboardEvent;
} // namespace lm::display

namespace lm::player {

class RecorderUI;
class SubtitlesPlayController;

/// Drives the recorder bar: turns its buttons, its scrub slider and the Space key into callbacks and `LPLEvent`s, and
/// keeps the playhead, the frame count, loop and speed, the subtitle track and the caption in step. Its owner does the
/// animation work in the callbacks.
///
/// The record variant (record button enabled) is the scene recorder's, with save and record buttons; the editing
/// variant is the player switch's, with the subtitle and label buttons. Either destroys itself once `exit()` has slid
/// it out; calls after `destroy()` do nothing.
class LPLRecorderController : public EventDispatcher, public animator::IRecorderBar, public IRecorderTimeline {
public:
    explicit LPLRecorderController(bool hasExitButton = false, display::Container* view = nullptr,
                                   bool enableRecordButton = true, bool hasSaveButton = true);

    /// The controller made last, while it lives.
    static LPLRecorderController* instance();

    Callback<> callbackGoBackward;
    Callback<> callbackGoForward;
    Callback<> callbackStartAddLabelMode;
    Callback<> callbackEndAddLabelMode;
    Callback<> callbackAddSubtitle;
    /// Held for owners; this bar never calls them.
    Callback<> callbackRemoveSubtitle;
    Callback<QString> callbackSlidesPanelModeChange;
    /// A subtitle was added, retexted, moved, stretched or deleted.
    Callback<> callbackSubtitlesChanged;

    const Ref<RecorderUI>& ui() const { return _ui; }
    void setView(display::Container* view);

    // IRecorderBar
    void setIsRecording(bool isRecording) override;
    int totalFrames() const override { return _totalFrames; }
    void setTotalFrames(int frames) override;
    int playHead() const override { return _playHead; }
    void setPlayHead(int frame) override;
    bool needsSaving() const override { return _needsSaving; }
    void setNeedsSaving(bool needsSaving) override { _needsSaving = needsSaving; }
    std::vector<Ref<animator::Subtitle>> subtitles() const override;
    std::vector<Ref<animator::SlideData>> slides() const override;
    void setPlayButton() override;
    void lockCamera() override;
    void unlockCamera() override;
    void exit() override;
    void destroy() override;

    // IRecorderTimeline
    double timelineXPosition() const override;
    double timelineWidth() const override;
    void announcePlayHead(int frame) override;
    void subtitlesChanged() override;

    bool isRecording() const { return _isRecording; }
    /// The list stays shared with the caller, so subtitles added on the track land in it.
    void setSubtitles(std::shared_ptr<SubtitleList> subtitles);
    const std::shared_ptr<SubtitleList>& sharedSubtitles() const;
    void setSlides(std::shared_ptr<SlideList> slides) { _slides = std::move(slides); }
    bool canInsertSubtitle() const;
    void setPauseButton();
    bool isPlaying() const;
    void setIsPlaying(bool playing);
    bool loop() const { return _loop; }
    void setLoop(bool loop);
    double speed() const { return _speed; }
    void setSpeed(double speed);
    bool isPlaybackCameraLocked() const;
    void setPlaybackCameraLocked(bool locked);
    bool isRecordButtonEnabled() const;
    void setRecordButtonEnabled(bool enabled);
    bool isLabelEditMode() const;
    void setLabelEditMode(bool on);
    bool isDestroyed() const { return _isDestroyed; }
    bool isStepping() const { return _stepping.isRepeating(); }

protected:
    void onDispose() override;

private:
    void onCreatedUI();
    void applyRules();
    void updateTime();
    void showFrame(int frame);
    void onRecordPressed();
    void onStopPressed();
    void enterRecording();
    void leaveRecording();
    void onPlayChange();
    void onKeyDown(display::KeyboardEvent& event);
    bool step(bool forward);
    void onScrub(double value);
    void onSpeedReport(double speed);
    void onLabelPressed();
    void onSubtitlePressed();
    void onExitPressed();

    Weak<display::Container> _view;
    Ref<RecorderUI> _ui;
    Ref<SubtitlesPlayController> _subtitlesPlayer;
    std::shared_ptr<SubtitleList> _pendingSubtitles;
    std::shared_ptr<SlideList> _slides;
    double _speed = 1;
    bool _loop = false;
    int _playHead = 0;
    int _totalFrames = 0;
    bool _isRecording = false;
    /// The lock chosen before a recording, put back when it ends or is called off.
    std::optional<bool> _lockBeforeRecording;
    bool _needsSaving = true;
    bool _isDestroyed = false;
    bool _isExiting = false;
    StepRepeater _stepping{this};
};

} // namespace lm::player
