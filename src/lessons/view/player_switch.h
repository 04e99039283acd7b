#pragma once

#include "animator/records/slide_data.h"
#include "animator/records/subtitle.h"
#include "platform/core/callback.h"
#include "platform/core/event.h"

#include <optional>
#include <vector>

namespace lm::animator {
class LabelController;
class SceneElementController;
} // namespace lm::animator

namespace lm::lessons {

/// The bottom bar of a lesson module as the lessons see it: the switch that shows either the player bar or the
/// recorder bar on the main view, carries the playback state across every swap, and relays whatever the bar shown
/// does to the host callbacks below. The load controller is the host: it sets the callbacks once and never notices a
/// swap. The player's library implements it (`lessonHooks().createPlayerSwitch`).
///
/// The unsaved-work flag lives here rather than in a bar, so that a swap keeps it; the bars set it through
/// `setDirty`, a changed subtitle among the rest, and only a save clears it. Every change of a label, a slide or a
/// subtitle sets it, whichever bar is shown and whatever slide is selected.
class IPlayerRecorderController : public EventDispatcher {
public:
    using Subtitles = std::vector<Ref<animator::Subtitle>>;
    using Slides = std::vector<Ref<animator::SlideData>>;

    // The host's callbacks. Each is looked up when the bar acts, so it may be set or replaced at any time; an empty
    // one is skipped.

    Callback<> callbackPlay;
    Callback<> callbackPause;
    Callback<bool> callbackSetLoop;
    Callback<double> callbackSpeedChange;
    /// Whether the lesson's own camera is to be shown, and the user's camera locked.
    Callback<bool> callbackCameraLock;
    /// The user scrubbed or stepped, or the playhead was moved without animation.
    Callback<int> callbackGoToFrame;
    /// The playhead was moved with animation: the frame, and the tween's length in seconds.
    Callback<int, double> callbackTweenToFrame;
    Callback<> callbackShowLabels;
    Callback<> callbackHideLabels;
    Callback<> callbackStartAddLabelMode;
    Callback<> callbackEndAddLabelMode;
    /// After the player bar has gone, before the recorder bar is built.
    Callback<> callbackSwitchToEditMode;
    /// Once a player bar, or a recorder bar, has been built and set up.
    Callback<> callbackSwitchToPlayer;
    Callback<> callbackSwitchToRecorder;
    Callback<> callbackSaveFile;

    /// Empties every host callback.
    virtual void clearCallbacks();

    /// The lesson's subtitles, the list that the bar shown works on.
    virtual Subtitles subtitles() const = 0;
    /// None is taken as an empty list.
    virtual void setSubtitles(const Subtitles& subtitles) = 0;
    /// Copies of the slides held, so that changing one changes nothing here; empty when none are held.
    virtual Slides slides() const = 0;
    /// None, or an empty list, keeps the list held: a model without slides leaves the project's alone. The bar shown
    /// and its slides panel always share the one list held, so that a save writes exactly the slides shown.
    virtual void setSlides(const std::optional<Slides>& slides) = 0;
    /// The selected slide of the slides panel, -1 when none is selected or there is no panel.
    virtual int selectedSlideIndex() const = 0;

    /// The lesson's length in frames; a bar given a negative count is disabled.
    virtual int totalFrames() const = 0;
    virtual void setTotalFrames(int frames) = 0;
    /// The playhead of the bar shown. Setting it moves the bar's playhead only, never the scene.
    virtual int playHead() const = 0;
    virtual void setPlayHead(int frame) = 0;
    /// Moves the player's playhead as the user would, so that the scene follows: without animation through
    /// `callbackGoToFrame`, with it through `callbackTweenToFrame`. Nothing while the recorder is shown.
    virtual void updatePlayhead(int frame, bool animated) = 0;
    /// Switches the play toggle off; the bar reports that as a pause.
    virtual void setPlayButton() = 0;

    /// The camera-lock look of the bar shown; setting it calls no callback.
    virtual bool isPlaybackCameraLocked() const = 0;
    virtual void setPlaybackCameraLocked(bool locked) = 0;
    /// Blocks and unblocks the user's camera gestures.
    virtual void lockCamera() = 0;
    virtual void unlockCamera() = 0;

    /// What the label buttons of the bar shown say: the player bar's add-label toggle, or its labels toggle; the
    /// recorder bar's one label button, which both shows the labels and lets them be edited.
    virtual bool isLabelEditMode() const = 0;
    virtual bool isLabelVisibleMode() const = 0;

    /// The element structure of the model shown, for the scene display tool; none takes the tool away, so that a
    /// model without structure leaves no tool bound to the one before.
    virtual void setElementSceneController(const Ref<animator::SceneElementController>& controller) = 0;
    /// Set after the element controller, each time a model with structure has been decoded.
    virtual void setLabelController(const Ref<animator::LabelController>& controller) = 0;

    /// Told the slides panel's edit mode whenever it changes; each function once.
    virtual void addCallbackSlidePanelModeChange(const Callback<QString>& callback) = 0;
    virtual void removeCallbackSlidePanelModeChange(const Callback<QString>& callback) = 0;

    /// Before a new project or model: no subtitles, a new empty list of slides, the slides panel closed.
    virtual void reset() = 0;
    /// Takes the bar away and forgets the callbacks.
    virtual void destroy() = 0;

    /// Whether there is unsaved work. It outlives every swap of the bars. An implementation passes a cleared flag on
    /// to what it shows, so that a save leaves nothing there that still counts as unsaved.
    bool isDirty() const { return _dirty; }
    virtual void setDirty(bool dirty) {
        _dirty = dirty;
        _changes += dirty ? 1 : 0;
    }
    /// How many changes have been marked, so that a save can tell whether one came after it took the lesson.
    std::uint64_t changeCount() const { return _changes; }

private:
    bool _dirty = false;
    std::uint64_t _changes = 0;
};

} // namespace lm::lessons
