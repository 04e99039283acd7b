#pragma once

#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/mementos/mementos.h"
#include "drawcanvas/remote/remote_object.h"
#include "foundation/designpatterns/timed_macro.h"

#include <limits>

namespace lm::drawcanvas {

class BaseRenderCanvas;
class BrushController;
class CMDDraw;
class CMDDrawVector;
class TimedMacroTimelineStrategy;
class TimedMacroTimelineStrategy2;

/// The player that each kind of stroke takes: the bitmap strokes' own, or any of the vector timeline players.
template <class Segment>
struct StrokePlayer;
template <>
struct StrokePlayer<CMDDraw> {
    using type = TimedMacroTimelineStrategy;
};
template <>
struct StrokePlayer<CMDDrawVector> {
    using type = TimedMacroTimelineStrategy2;
};

/// What the two kinds of stroke share: a timed macro of `Segment` commands, each a line from one point to the next,
/// with the canvas and brush it draws with, the bounds it has covered, the canvas's pictures from before and after it,
/// its stored form and its player. It enters the live registry when made and whenever its id is written, and leaves
/// it when disposed.
template <class Segment>
class StrokeMacro : public TimedMacro, public IRemoteCommand, public ICanvasStroke {
public:
    using Player = typename StrokePlayer<Segment>::type;

    QString remoteId() const override { return _id; }
    const QString& id() const { return _id; }
    void setId(const QString& id);
    bool isSender() const override { return _isSender; }
    void setIsSender(bool isSender) override { _isSender = isSender; }

    /// Takes the brush's settings and the canvas's picture from before the stroke, unless it has them.
    void startRecording();
    void startStroke() override { startRecording(); }
    void drawFromTo(QPointF from, QPointF to);

    bool isUndoable() const override { return true; }
    bool isRunnable() const override { return true; }

    const QString& canvasId() const { return _canvasId; }
    void setCanvasId(const QString& id) { _canvasId = id; }
    const QString& brushControllerId() const { return _brushControllerId; }
    void setBrushControllerId(const QString& id) { _brushControllerId = id; }
    const Ref<BrushSettings>& brushSettings() const { return _brushSettings; }
    void setBrushSettings(Ref<BrushSettings> settings) { _brushSettings = std::move(settings); }
    std::optional<QPointF> startPosition() const { return _startPosition; }
    /// Where a stroke made from a start command begins: it bounds a stroke that has no segment.
    void setStartPosition(QPointF point) { _startPosition = point; }
    const std::optional<QRectF>& drawedBounds() const { return _drawedBounds; }
    bool isRestoredCommand() const { return _isRestoredCommand; }

    /// Stops a run and gives the canvas back its picture from before the stroke.
    void undo(Callback<> callback = {}) override;
    /// Takes only a player of this kind of stroke; anything else is refused with an error.
    void setRunStrategy(Ref<ITimedMacroRunStrategy> strategy) override;
    Player* timelineController() const { return _timelineController.get(); }
    bool hasRunningTimeline() const;
    Millis position() const;

protected:
    /// `kind` begins its ids and is the type of its stored form.
    explicit StrokeMacro(const char* kind) : _kind(kind) {}

    void construct() override;
    void onDispose() override;

    BaseRenderCanvas* canvas();
    BrushController* brush();
    /// Gives the brush the settings the stroke was drawn with.
    void restoreBrush();
    void takeBackup();
    /// Once the recording ends: the covered bounds, widened by the brush and a margin, unless they are known.
    void calculateDrawedBounds();
    void widen(QPointF point);

    /// The stored form; `extras` come before the id, in their order.
    Value storedForm(std::initializer_list<ValueMap::Member> extras = {});
    /// Reads what every stroke stores, and the segments of its own kind that have a stamp.
    void readStoredForm(const Value& form);
    /// Plays with this player from now on.
    void usePlayer(Ref<Player> player);
    /// Hands the player the stamps as they stand, to play up to the stroke's whole time.
    void bindPlayer();

    double _minX = std::numeric_limits<double>::infinity(), _maxX = -std::numeric_limits<double>::infinity();
    double _minY = std::numeric_limits<double>::infinity(), _maxY = -std::numeric_limits<double>::infinity();
    QString _canvasId, _brushControllerId;
    Weak<BaseRenderCanvas> _canvas;
    std::optional<QRectF> _drawedBounds;
    Ref<IMemento> _backup, _final;
    Ref<BrushSettings> _brushSettings;
    QString _id;
    bool _isSender = false;
    bool _isRestoredCommand = false;
    std::optional<QPointF> _startPosition;
    Callback<> _runCallback;
    Ref<Player> _timelineController;

private:
    const char* _kind;
};

} // namespace lm::drawcanvas
