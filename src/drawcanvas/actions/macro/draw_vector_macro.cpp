/*
 * Keeps one vector stroke both as timed segments and as a flat list of points, and brings it back
 * onto a canvas at once or over time. A live stroke passes through startRecording, drawFromTo and
 * stopRecording, which keeps the finished picture. Later, execute jumps to the result, while run
 * and setPosition open a drawing and leave the segments to the player. A restored stroke has its
 * missing backup taken by execute and run before they draw, since undo needs the earlier picture.
 */
#include "drawcanvas/actions/macro/draw_vector_macro.h"

#include "drawcanvas/canvas/render_canvas.h"
#include "drawcanvas/canvas/vector_render_canvas.h"
#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/remote/remote_manager.h"
#include "foundation/designpatterns/unique_id.h"

#include <cmath>

namespace lm::drawcanvas {
namespace {

constexpr std::size_t MaxSegments = 100'000;

} // namespace

DrawVectorMacro::DrawVectorMacro() : StrokeMacro("DrawVectorMacro") {
    usePlayer(make<TimedMacroTimelineStrategy3>());
    _timelineController->setOwner(this);
}

void DrawVectorMacro::setRunStrategy(Ref<ITimedMacroRunStrategy> strategy) {
    StrokeMacro::setRunStrategy(std::move(strategy));
    _timelineController->setOwner(this);
}

void DrawVectorMacro::startRecording() {
    // A stroke played again begins in its own brush, not in whatever the stroke before it left on the brush; a new
    // one takes its settings from the brush.
    const bool playedAgain = _brushSettings != nullptr;
    StrokeMacro::startRecording();
    if (position() == 0ms)
        if (auto* target = canvas()) {
            if (playedAgain)
                restoreBrush();
            target->startVectorDrawing(_startPosition.value_or(QPointF()));
        }
}

// Only the end of each segment is stored, as the first start lives in _startPosition: (0,0) to
// (3,4) to (6,8) adds 3, 4, 6, 8. Where the bounds are known beforehand, the backup is taken now,
// before this segment reaches the canvas.
void DrawVectorMacro::drawFromTo(QPointF from, QPointF to) {
    if (_drawedBounds && !_backup)
        takeBackup();
    _positions.insert(_positions.end(), {to.x(), to.y()});
    StrokeMacro::drawFromTo(from, to);
}

void DrawVectorMacro::stopRecording() {
    TimedMacro::stopRecording();
    // The order matters: the bounds say which area the picture covers, and the drawing is closed
    // before the picture is taken. A picture already held is kept when recording stops again.
    if (!_drawedBounds)
        calculateDrawedBounds();
    if (auto* target = canvas()) {
        target->stopVectorDrawing();
        if (!_final)
            _final = target->getMemento(_drawedBounds);
    }
    if (_timelineController && !_timelineController->timeStamps())
        initTimelineControllerIfNeeded();
}

void DrawVectorMacro::initTimelineControllerIfNeeded() {
    if (_timelineController && !_timelineController->timeStamps())
        bindPlayer();
}

// Jumps to the stroke's end without playing. On a vector canvas render states win over the picture
// after the stroke, which counts only when it carries render states itself; another canvas takes
// whatever picture there is.
void DrawVectorMacro::execute(Callback<> callback) {
    if (_isRestoredCommand && !_backup)
        takeBackup();
    if (isRunning())
        stopExecution();
    restoreBrush();
    if (auto* vector = dynamic_cast<VectorRenderCanvas*>(canvas())) {
        if (_renderStates)
            vector->drawFromRenderStates(*_renderStates);
        else if (const auto after = as<CanvasMemento>(_final); after && after->renderStates)
            vector->restoreFromMemento(_final);
    } else if (auto* other = canvas(); other && _final) {
        other->restoreFromMemento(_final);
    } else if (auto* bitmap = dynamic_cast<RenderCanvas*>(other);
               bitmap && _startPosition && !bitmap->isDrawing() && !bitmap->isErasing()) {
        // Read and not yet played on the bitmap canvas, it has no picture of its own after it: it is drawn through
        // the same points as playing draws it.
        bitmap->startVectorDrawing(*_startPosition);
        bitmap->drawVectorThrough(_positions);
        bitmap->stopVectorDrawing();
    }
    if (_timelineController) {
        initTimelineControllerIfNeeded();
        _timelineController->setAsfinished();
    }
    callback();
}

void DrawVectorMacro::prepareForDrawing() {
    restoreBrush();
    // A drawing or erasing that is already open is left alone, so a second call begins nothing
    // over it.
    if (auto* target = canvas(); target && !target->isDrawing() && !target->isErasing())
        target->startVectorDrawing(_startPosition.value_or(QPointF()));
}

void DrawVectorMacro::run(Callback<> callback) {
    if (_isRestoredCommand && !_backup)
        takeBackup();
    initTimelineControllerIfNeeded();
    if (position() == 0ms)
        prepareForDrawing();
    // Kept before the run begins, because onRunEnd calls it and a run may end inside the next
    // call.
    _runCallback = callback;
    TimedMacro::run(callback);
}

void DrawVectorMacro::resumeExecution() {
    initTimelineControllerIfNeeded();
    TimedMacro::resumeExecution();
}

void DrawVectorMacro::onRunEnd() {
    setIsRunning(false);
    _runCallback();
}

void DrawVectorMacro::setPosition(Millis position) {
    if (!_timelineController)
        return;
    if (this->position() == 0ms && position > 0ms)
        prepareForDrawing();
    _timelineController->setPosition(position);
}

Value DrawVectorMacro::serialize() {
    auto positions = std::make_shared<ValueList>();
    for (const double number : _positions)
        positions->items.emplace_back(number);
    return storedForm({{"startPosition", _startPosition ? pointValue(*_startPosition) : Value(nullptr)},
                       {"positions", Value(positions)}});
}

void DrawVectorMacro::deserialize(const Value& form) {
    readStoredForm(form);
    _positions.clear();
    // A list over the limit is not cut short but passed over as if absent, and the points are
    // tried instead.
    if (const auto positions = form["positions"].asList(); positions && positions->items.size() <= 2 * MaxSegments) {
        for (const auto& item : positions->items) {
            // A number that is not finite becomes 0; dropping it would swap x and y in every later
            // pair.
            const double number = item.toNumber();
            _positions.push_back(std::isfinite(number) ? number : 0);
        }
        // A last number without a partner goes: five numbers leave two points.
        if (_positions.size() % 2)
            _positions.pop_back();
    } else if (const auto points = form["points"].asList(); points && points->items.size() <= MaxSegments) {
        for (const auto& item : points->items)
            if (const auto point = pointFrom(item))
                _positions.insert(_positions.end(), {point->x(), point->y()});
    }
    if (const auto start = pointFrom(form["startPosition"]))
        _startPosition = *start;
    bindPlayer();
}

void DrawVectorMacro::onDispose() {
    _renderStates.reset();
    StrokeMacro::onDispose();
}

} // namespace lm::drawcanvas
