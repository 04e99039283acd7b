#include "drawcanvas/actions/macro/vector_player_base.h"

#include "drawcanvas/actions/macro/draw_vector_macro.h"
#include "drawcanvas/canvas/render_canvas.h"
#include "drawcanvas/commands/canvas_history.h"

namespace lm::drawcanvas {
namespace {

/// The bitmap canvas shows a stroke in progress on a shape of its own, which neither undo nor a picture restored
/// touches: a stroke drawn again from its start begins on a clear one, or its earlier points would stay and grow.
void clearBitmapStrokeShape() {
    if (auto* bitmap = dynamic_cast<RenderCanvas*>(BaseRenderCanvas::instance()))
        bitmap->clearShape();
}

} // namespace

void TimedMacroTimelineStrategy2::setOwner(TimedMacro* owner) {
    _owner = owner;
    _ownerIsStroke = dynamic_cast<DrawVectorMacro*>(owner) != nullptr;
}

void TimedMacroTimelineStrategy2::reset() {
    SelfTickingTimeline::reset();
    for (const auto& stamp : std::vector<MacroTimeStamp>(_timeStamps))
        if (const auto stroke = as<DrawVectorMacro>(stamp.command); stroke && !stroke->isDisposed())
            stroke->setPosition(0ms);
}

CanvasHistory* TimedMacroTimelineStrategy2::currentHistory() const {
    if (const auto root = canvasRoot.lock())
        return root->history();
    if (const auto* recording = dynamic_cast<const ITimelineRecording*>(_owner.get()))
        return recording->commandHistory();
    return nullptr;
}

void TimedMacroTimelineStrategy2::endRun() {
    _runEndCallback();
    listen(false);
    _state = STOPPED;
    execEndCallback();
}

bool TimedMacroTimelineStrategy2::resumeAtEnd() {
    // A recording's own timeline starts again through the recording, which plays its strokes from the start too.
    if (!isMainTimeline)
        return false;
    if (const auto recording = Weak<ITimelineRecording>(dynamic_cast<ITimelineRecording*>(_owner.get())).lock())
        recording->playFromStart();
    return true;
}

void TimedMacroTimelineStrategy2::setPosition(Millis target) {
    const auto self = ref(this);
    if (_ownerIsStroke) {
        // One stroke is drawn again from its first segment: its picture from before, then segment by segment.
        const auto stroke = Weak<DrawVectorMacro>(dynamic_cast<DrawVectorMacro*>(_owner.get())).lock();
        clearBitmapStrokeShape();
        if (_elapsedTime > 0ms && stroke)
            stroke->undo();
        else
            reset();
        if (target > 0ms) {
            if (stroke)
                stroke->prepareForDrawing();
            seekForward(target);
        }
        return;
    }
    if (target > _elapsedTime)
        seekForward(target);
    else
        seekBackward(target);
}

void TimedMacroTimelineStrategy2::seekForward(Millis target) {
    // A stroke played to its end is passed over; the one that the target falls in is drawn again up to there.
    replayForward(
        target, [](DrawVectorMacro& stroke, const MacroTimeStamp&) { return stroke.position() >= stroke.totalTime(); },
        [this](const Ref<DrawVectorMacro>& stroke, Millis offset) {
            stroke->undo();
            stroke->setPosition(offset);
            _actualMacro = stroke;
        },
        [this] { return !isMainTimeline; });
}

void TimedMacroTimelineStrategy2::seekBackward(Millis target) {
    // Strokes, and the commands from the target on, are undone; a stroke complete by the target is drawn whole again,
    // and the one that the target falls in is drawn up to there and stops the walk.
    if (!_timeStamps.empty())
        clearBitmapStrokeShape();
    const auto walk = undoBackTo(
        target,
        [target](const MacroTimeStamp& stamp) { return as<TimedMacro>(stamp.command) || stamp.startTime >= target; },
        [this, target](const Ref<DrawVectorMacro>& stroke, const MacroTimeStamp& stamp) {
            if (stamp.startTime + stroke->totalTime() > target) {
                stroke->setPosition(target - stamp.startTime);
                _actualMacro = stroke;
                _elapsedTime = target;
                return Step::StopHere;
            }
            executeCommand(stroke, true, target);
            return Step::Next;
        });
    if (!walk)
        return;
    if (isMainTimeline && walk->reached > 0) {
        const int at = std::min(walk->reached, int(_timeStamps.size()) - 1);
        if (target < _timeStamps[std::size_t(at)].startTime)
            _elapsedTime = target;
    }
    _startTime = macroClock() - _elapsedTime;
    // Without a stroke in progress the next tick looks at the stamps again from the first.
    _actualIndex = walk->stroke ? std::max(0, *walk->stroke - 1) : 0;
}

void TimedMacroTimelineStrategy2::onDispose() {
    _owner = nullptr;
    execEndCallback = nullptr;
    SelfTickingTimeline::onDispose();
}

} // namespace lm::drawcanvas
