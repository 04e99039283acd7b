#pragma once

namespace lm::player {

/// What the subtitle track and its prompt need of the recorder bar and its controller: where the bar's timeline lies
/// and the playhead. The recorder's controller implements it; it must be an `Object`.
class IRecorderTimeline {
public:
    virtual ~IRecorderTimeline() = default;

    /// The x of the bar's first button, and the width from there to the right edge of its last one.
    virtual double timelineXPosition() const = 0;
    virtual double timelineWidth() const = 0;

    virtual int playHead() const = 0;
    /// Refreshes the slider, the time display, the buttons, the subtitles and the playhead line, quietly.
    virtual void setPlayHead(int frame) = 0;
    /// As `setPlayHead`, and then the scene goes to that frame.
    virtual void announcePlayHead(int frame) = 0;

    /// The recording's own unsaved-changes flag.
    virtual void setNeedsSaving(bool needsSaving) = 0;
    /// A subtitle was added, retexted, moved, stretched or deleted: the lesson now has unsaved work.
    virtual void subtitlesChanged() = 0;
};

} // namespace lm::player
