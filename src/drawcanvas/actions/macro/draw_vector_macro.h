#pragma once

#include "drawcanvas/actions/macro/timeline_strategies.h"
#include "drawcanvas/mementos/mementos.h"
#include "drawcanvas/remote/remote_object.h"

#include <limits>

namespace lm::drawcanvas {

class BaseRenderCanvas;
class BrushController;

/// One stroke: a timed macro of its segments, with what undo, redo and playback need. The entry point puts it into
/// the history and starts its recording; the start and stop commands frame it.
///
/// Undo gives the canvas back its picture from before the stroke, redo the picture after it. A stroke of a recording
/// carries the whole picture up to and including itself as render states, so that jumping past it draws that in one
/// call. It enters the live registry when made and whenever its id is written, and leaves it when disposed.
class DrawVectorMacro : public TimedMacro, public IRemoteCommand {
public:
    DrawVectorMacro();

    QString remoteId() const override { return _id; }
    const QString& id() const { return _id; }
    void setId(const QString& id);
    bool isSender() const override { return _isSender; }
    void setIsSender(bool isSender) override { _isSender = isSender; }

    void startRecording();
    void drawFromTo(QPointF from, QPointF to);
    void stopRecording();

    void execute(Callback<> callback = {}) override;
    void undo(Callback<> callback = {}) override;
    void run(Callback<> callback = {}) override;
    void resumeExecution() override;
    Millis position() const;
    void setPosition(Millis position);
    void prepareForDrawing();

    bool isUndoable() const override { return true; }
    bool isRunnable() const override { return true; }

    /// Takes any of the timeline players; anything else is refused with an error.
    void setRunStrategy(Ref<ITimedMacroRunStrategy> strategy) override;
    TimedMacroTimelineStrategy2* timelineController() const { return _timelineController.get(); }
    bool hasRunningTimeline() const { return _timelineController && _timelineController->isRunning(); }

    const QString& canvasId() const { return _canvasId; }
    void setCanvasId(const QString& id) { _canvasId = id; }
    const QString& brushControllerId() const { return _brushControllerId; }
    void setBrushControllerId(const QString& id) { _brushControllerId = id; }
    const Ref<BrushSettings>& brushSettings() const { return _brushSettings; }
    void setBrushSettings(Ref<BrushSettings> settings) { _brushSettings = std::move(settings); }
    std::optional<QPointF> startPosition() const { return _startPosition; }
    void setStartPosition(QPointF point) { _startPosition = point; }
    const std::optional<QRectF>& drawedBounds() const { return _drawedBounds; }
    const std::vector<double>& positions() const { return _positions; }
    const std::optional<RenderStateList>& renderStates() const { return _renderStates; }
    void setRenderStates(std::optional<RenderStateList> states) { _renderStates = std::move(states); }
    bool isRestoredCommand() const { return _isRestoredCommand; }

    Value serialize() override;
    /// Segments of another kind, and a stamp list that does not match the segments, are refused: a stroke keeps only
    /// the segments that have a stamp.
    void deserialize(const Value& form) override;

protected:
    void construct() override;
    void onDispose() override;
    void onRunEnd() override;

private:
    BaseRenderCanvas* canvas();
    BrushController* brush();
    void takeBackup();
    void calculateDrawedBounds();
    void widen(QPointF point);
    void initTimelineControllerIfNeeded();

    double _minX = std::numeric_limits<double>::infinity(), _maxX = -std::numeric_limits<double>::infinity();
    double _minY = std::numeric_limits<double>::infinity(), _maxY = -std::numeric_limits<double>::infinity();
    QString _canvasId, _brushControllerId;
    Weak<BaseRenderCanvas> _canvas;
    std::optional<QRectF> _drawedBounds;
    Ref<IMemento> _backup, _final;
    Ref<BrushSettings> _brushSettings;
    QString _id;
    bool _isSender = false;
    Ref<TimedMacroTimelineStrategy2> _timelineController;
    bool _isRestoredCommand = false;
    std::optional<QPointF> _startPosition;
    std::vector<QPointF> _points;
    std::vector<double> _positions;
    std::optional<RenderStateList> _renderStates;
    Callback<> _runCallback;
};

} // namespace lm::drawcanvas
