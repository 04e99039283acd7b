#pragma once

#include "platform/core/callback.h"

#include <functional>
#include <vector>

namespace lm::display {
class Container;
}

namespace lm::animator {

class SlideData;
class Subtitle;

/// What the scene recorder needs of its bar, the strip of record, play and save buttons at the bottom of the screen.
/// The bar's controller lives in the player library, above this one, which hands the recorder a `RecorderBarFactory`.
///
/// The bar only calls back: each slot holds the recorder's handler or nothing, and a slot that holds nothing is
/// skipped. The recorder owns the bar while it records; `exit()` slides the bar out, after which the bar destroys
/// itself. Calls after `destroy()` do nothing.
class IRecorderBar {
public:
    virtual ~IRecorderBar() = default;

    Callback<> callbackStartRecord;
    Callback<> callbackPauseRecord;
    Callback<> callbackContinueRecord;
    Callback<> callbackStopRecord;
    Callback<> callbackPlay;
    Callback<> callbackPause;
    Callback<> callbackShowLabels;
    Callback<> callbackHideLabels;
    Callback<> callbackSaveFile;
    /// With the chosen state: true locks the camera.
    Callback<bool> callbackCameraLock;
    /// The user moved the playhead to this frame.
    Callback<int> callbackGoToFrame;
    /// Frames moved on per played tick.
    Callback<double> callbackSpeedChange;
    Callback<bool> callbackSetLoop;
    /// When set it replaces the bar's own exit.
    Callback<> callbackExitRequest;
    /// The bar has slid in, and has slid out.
    Callback<> callbackOpened;
    Callback<> callbackExit;

    /// The recording look; setting it reports nothing.
    virtual void setIsRecording(bool isRecording) = 0;
    virtual int totalFrames() const = 0;
    virtual void setTotalFrames(int frames) = 0;
    virtual int playHead() const = 0;
    /// Moves the displays only; nothing is reported.
    virtual void setPlayHead(int frame) = 0;
    /// True for a new bar; the subtitle editor sets it too.
    virtual bool needsSaving() const = 0;
    virtual void setNeedsSaving(bool needsSaving) = 0;
    /// A new list, in track order.
    virtual std::vector<Ref<Subtitle>> subtitles() const = 0;
    virtual std::vector<Ref<SlideData>> slides() const = 0;
    /// Back to its play look; a playing bar reports the change as a pause.
    virtual void setPlayButton() = 0;
    /// Tell the camera controllers on the stage to stop following the user, and to follow again.
    virtual void lockCamera() = 0;
    virtual void unlockCamera() = 0;
    virtual void exit() = 0;
    virtual void destroy() = 0;
};

/// Makes the bar in its record variant (exit, save and record buttons) inside the given container, which is on the
/// stage.
using RecorderBarFactory = std::function<Ref<IRecorderBar>(display::Container& container)>;

} // namespace lm::animator
