#pragma once

#include "drawcanvas/actions/macro/bitmap_stroke_player.h"
#include "drawcanvas/actions/macro/stroke_macro.h"

namespace lm::drawcanvas {

class CMDDraw;

/// The older stroke, of the bitmap canvas: a timed macro of segments that each stamp the brush's shape along a line
/// into the canvas. It is made only when a stored or received start command of its kind is read.
///
/// Undo gives the canvas back the pixels it had under the stroke before it, redo those after it. Its player is the
/// self-ticking one of the bitmap strokes, and resuming it draws every remaining segment at once.
class DrawMacro : public StrokeMacro<CMDDraw> {
public:
    DrawMacro();

    void stopRecording();

    void execute(Callback<> callback = {}) override;
    void run(Callback<> callback = {}) override;
    void resumeExecution() override;
    /// Its player to that time; the segments stamped on the way take the stroke's own brush.
    void setPosition(Millis position);

    Value serialize() override;
    /// Only segments of its own kind are taken, each with its stamp; the rest is left out.
    void deserialize(const Value& form) override;

protected:
    void onRunEnd() override;

private:
    void initTimelineControllerIfNeeded();
};

} // namespace lm::drawcanvas
