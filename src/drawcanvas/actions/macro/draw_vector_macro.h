#pragma once

#include "drawcanvas/actions/macro/stroke_macro.h"
#include "drawcanvas/actions/macro/vector_player.h"

namespace lm::drawcanvas {

class CMDDrawVector;

/// One stroke: a timed macro of its segments, with what undo, redo and playback need. The entry point puts it into
/// the history and starts its recording; the start and stop commands frame it.
///
/// Undo gives the canvas back its picture from before the stroke, redo the picture after it. A stroke of a recording
/// carries the whole picture up to and including itself as render states, so that jumping past it draws that in one
/// call.
class DrawVectorMacro : public StrokeMacro<CMDDrawVector> {
public:
    DrawVectorMacro();

    void startRecording();
    void startStroke() override { startRecording(); }
    void drawFromTo(QPointF from, QPointF to);
    void stopRecording();

    void execute(Callback<> callback = {}) override;
    void run(Callback<> callback = {}) override;
    void resumeExecution() override;
    void setPosition(Millis position);
    void prepareForDrawing();

    /// Takes any of the timeline players, which plays this stroke from then on.
    void setRunStrategy(Ref<ITimedMacroRunStrategy> strategy) override;

    const std::vector<double>& positions() const { return _positions; }
    const std::optional<RenderStateList>& renderStates() const { return _renderStates; }
    void setRenderStates(std::optional<RenderStateList> states) { _renderStates = std::move(states); }

    Value serialize() override;
    /// Segments of another kind, and a stamp list that does not match the segments, are refused: a stroke keeps only
    /// the segments that have a stamp.
    void deserialize(const Value& form) override;

protected:
    void onDispose() override;
    void onRunEnd() override;

private:
    void initTimelineControllerIfNeeded();

    std::vector<double> _positions;
    std::optional<RenderStateList> _renderStates;
};

} // namespace lm::drawcanvas
