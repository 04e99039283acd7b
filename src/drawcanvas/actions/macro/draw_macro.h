#pragma once

#include "drawcanvas/actions/macro/timed_macro_timeline_strategy.h"
#include "drawcanvas/mementos/mementos.h"
#include "drawcanvas/remote/remote_object.h"

#include <limits>

namespace lm::drawcanvas {

class BaseRenderCanvas;
class BrushController;

/// The older stroke, of the bitmap canvas: a timed macro of segments that each stamp the brush's shape along a line
/// into the canvas. It is made only when a stored or received start command of its kind is read.
///
/// Undo gives the canvas back the pixels it had under the stroke before it, redo those after it. Its player is the
/// self-ticking one of the bitmap strokes, and resuming it draws every remaining segment at once.
class DrawMacro : public TimedMacro, public IRemoteCommand {
public:
    DrawMacro();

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

    bool isUndoable() const override { return true; }
    bool isRunnable() const override { return true; }

    /// Takes only the bitmap strokes' player; anything else is refused with an error.
    void setRunStrategy(Ref<ITimedMacroRunStrategy> strategy) override;
    TimedMacroTimelineStrategy* timelineController() const { return _timelineController.get(); }
    bool hasRunningTimeline() const { return _timelineController && _timelineController->isRunning(); }

    const QString& canvasId() const { return _canvasId; }
    void setCanvasId(const QString& id) { _canvasId = id; }
    const QString& brushControllerId() const { return _brushControllerId; }
    void setBrushControllerId(const QString& id) { _brushControllerId = id; }
    const Ref<BrushSettings>& brushSettings() const { return _brushSettings; }
    void setBrushSettings(Ref<BrushSettings> settings) { _brushSettings = std::move(settings); }
    /// Where a stroke made from a start command begins: it bounds a stroke that has no segment.
    void setStartPosition(QPointF point) { _startPosition = point; }
    const std::optional<QRectF>& drawedBounds() const { return _drawedBounds; }
    bool isRestoredCommand() const { return _isRestoredCommand; }

    Value serialize() override;
    /// Only segments of its own kind are taken, each with its stamp; the rest is left out.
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
    Ref<TimedMacroTimelineStrategy> _timelineController;
    bool _isRestoredCommand = false;
    std::optional<QPointF> _startPosition;
    Callback<> _runCallback;
};

} // namespace lm::drawcanvas
