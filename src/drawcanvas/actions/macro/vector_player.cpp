#include "drawcanvas/actions/macro/vector_player.h"

#include "drawcanvas/actions/macro/draw_macro.h"
#include "drawcanvas/actions/macro/draw_vector_macro.h"
#include "drawcanvas/canvas/render_canvas.h"
#include "drawcanvas/canvas/vector_render_canvas.h"
#include "drawcanvas/commands/canvas_history.h"
#include "drawcanvas/commands/commands.h"
#include "platform/core/frames.h"

namespace lm::drawcanvas {

void TimedMacroTimelineStrategy3::beginTicking() {
    if (isMainTimeline)
        listen(true);
    else
        onTick();
}

void TimedMacroTimelineStrategy3::reset() {
    _drawStrategies.clear();
    _playedBySeek.reset();
    TimedMacroTimelineStrategy2::reset();
}

void TimedMacroTimelineStrategy3::onTick() {
    const auto self = ref(this);
    if (tickToClock())
        return;
    const int count = int(_timeStamps.size());
    for (const auto& strategy : std::vector(_drawStrategies))
        if (const auto player = strategy.lock(); player && !player->isDisposed())
            player->onTick();
    if (isDisposed())
        return;
    // What a seek already played is not played again.
    if (_playedBySeek && *_playedBySeek == _actualIndex && _actualIndex < count)
        ++_actualIndex;
    _playedBySeek.reset();
    while (_actualIndex < count && !isDisposed()) {
        const MacroTimeStamp stamp = _timeStamps[std::size_t(_actualIndex)];
        const auto& command = stamp.command;
        const auto stop = as<CMDStopDrawVectorMacro>(command);
        if ((stop && stop->hasRunningMacro()) || stamp.startTime > _elapsedTime)
            return;
        if (const auto stroke = as<DrawVectorMacro>(command); stroke && !stroke->isDisposed()) {
            // A stroke joins the tick list once, when it is due.
            auto* player = dynamic_cast<TimedMacroTimelineStrategy3*>(stroke->timelineController());
            if (player &&
                std::ranges::none_of(_drawStrategies, [&](const auto& known) { return known.get() == player; }))
                _drawStrategies.emplace_back(player);
        }
        if (isLive(command)) {
            _executed->push_back(command);
            executeCommand(command, false, stamp.startTime);
            if (isDisposed())
                return;
        }
        if (_actualIndex < count - 2 && isUndoOrRedo(_timeStamps[std::size_t(_actualIndex + 1)].command)) {
            ++_actualIndex;
            return;
        }
        ++_actualIndex;
    }
}

void TimedMacroTimelineStrategy3::setPosition(Millis position) {
    if (isMainTimeline)
        seekTo(position);
    else
        drawTo(position);
}

void TimedMacroTimelineStrategy3::seekTo(Millis target) {
    const auto self = ref(this);
    reset();
    if (_timeStamps.empty())
        return;
    _actualMacro = nullptr;
    // What the seek replays enters the history afresh: the entries of an earlier walk would be doubled otherwise,
    // and they belong to the recording, so they are only dropped.
    if (auto* target = currentHistory())
        target->clear(false);
    // Only the vector canvas keeps the whole picture after each stroke; on the bitmap canvas a stroke's picture covers
    // its own bounds, so every completed stroke is drawn in its turn.
    const bool drawsFromRenderStates = dynamic_cast<VectorRenderCanvas*>(BaseRenderCanvas::instance()) != nullptr;
    Ref<DrawVectorMacro> lastCompleted;
    Ref<CMDStartDrawVectorMacro> pendingStart;
    int lastHandled = -1;
    const auto end = walkTo(target, [&](int i, const MacroTimeStamp& stamp) {
        const auto& command = stamp.command;
        lastHandled = i;
        if (!isLive(command))
            return Step::Next;
        if (const auto start = as<CMDStartDrawVectorMacro>(command))
            pendingStart = start;
        const auto stroke = as<DrawVectorMacro>(command);
        if (!stroke && stamp.startTime < _elapsedTime)
            return Step::Next;
        if (stroke && (stroke->position() >= stroke->totalTime() || stamp.startTime + stroke->totalTime() <= target)) {
            pendingStart = nullptr;
            if (drawsFromRenderStates) {
                lastCompleted = stroke;
                return Step::Next;
            }
            stroke->execute();
            return isDisposed() ? Step::Disposed : Step::Next;
        }
        _elapsedTime = stamp.startTime;
        if (as<CMDClearCanvas>(command))
            lastCompleted = nullptr;
        if (const auto bitmapStroke = as<DrawMacro>(command);
            bitmapStroke && stamp.startTime + bitmapStroke->totalTime() > target) {
            // A bitmap stroke in progress at the target is stamped again from its first segment up to there, after
            // what came before it; a resume then completes it at once, as resuming one always does.
            if (const auto before = std::exchange(lastCompleted, nullptr))
                before->execute();
            bitmapStroke->stopExecution();
            if (auto* player = bitmapStroke->timelineController())
                player->reset();
            bitmapStroke->setPosition(target - stamp.startTime);
            _actualMacro = bitmapStroke;
            return isDisposed() ? Step::Disposed : Step::Next;
        }
        if (stroke) {
            if (lastCompleted)
                lastCompleted->execute();
            if (pendingStart)
                pendingStart->execute();
            if (isDisposed())
                return Step::Disposed;
            lastCompleted = nullptr;
            pendingStart = nullptr;
            stroke->setPosition(target - stamp.startTime);
            _actualMacro = stroke;
            return Step::StopHere;
        }
        if (!as<CMDStopDrawVectorMacro>(command) && !pendingStart)
            executeCommand(command, true, stamp.startTime);
        return isDisposed() ? Step::Disposed : Step::Next;
    });
    if (!end)
        return;
    standAfterWalk(target, *end);
    if (lastCompleted && !pendingStart)
        lastCompleted->execute();
    if (lastHandled >= 0 && _actualIndex == lastHandled)
        _playedBySeek = _actualIndex;
}

void TimedMacroTimelineStrategy3::drawTo(Millis target) {
    reset();
    if (_timeStamps.empty())
        return;
    _actualMacro = nullptr;
    std::vector<double> path;
    const int count = int(_timeStamps.size());
    int end = count;
    int lastDrawn = -1;
    for (int i = 0; i < count; ++i) {
        const MacroTimeStamp& stamp = _timeStamps[std::size_t(i)];
        if (stamp.startTime > target) {
            _elapsedTime = target;
            end = i;
            break;
        }
        if (const auto segment = as<CMDDrawVector>(stamp.command); segment && !segment->isDisposed()) {
            _elapsedTime = stamp.startTime;
            path.insert(path.end(), {segment->to.x(), segment->to.y()});
            lastDrawn = i;
        }
    }
    _startTime = macroClock() - _elapsedTime;
    _actualIndex = std::max(0, end - 1);
    // At 0 the stroke is only rewound: nothing of it shows yet.
    if (path.empty() || target <= 0ms)
        return;
    auto* canvas = BaseRenderCanvas::instance();
    if (auto* vector = dynamic_cast<VectorRenderCanvas*>(canvas))
        vector->drawVectorFromNumbers(path);
    else if (auto* bitmap = dynamic_cast<RenderCanvas*>(canvas); bitmap && (bitmap->isDrawing() || bitmap->isErasing()))
        // The bitmap canvas takes its stroke in progress on through the same points as playing draws it.
        bitmap->drawVectorThrough(path);
    else
        return;
    // Played on, the stroke goes on after the last point drawn here: that point twice would bend the bitmap canvas's
    // smoothed curve.
    if (_actualIndex == lastDrawn)
        _playedBySeek = _actualIndex;
}

void TimedMacroTimelineStrategy3::onDispose() {
    _drawStrategies.clear();
    TimedMacroTimelineStrategy2::onDispose();
}

} // namespace lm::drawcanvas
