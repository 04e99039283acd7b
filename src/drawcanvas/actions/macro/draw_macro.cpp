#include "drawcanvas/actions/macro/draw_macro.h"

#include "drawcanvas/canvas/base_render_canvas.h"
#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/remote/remote_manager.h"
#include "foundation/designpatterns/unique_id.h"

#include <cmath>

namespace lm::drawcanvas {
DrawMacro::DrawMacro() : StrokeMacro("DrawMacro") {
    usePlayer(make<TimedMacroTimelineStrategy>());
}

void DrawMacro::stopRecording() {
    TimedMacro::stopRecording();
    if (!_drawedBounds)
        calculateDrawedBounds();
    if (auto* target = canvas(); target && !_final)
        _final = target->getMemento(_drawedBounds);
    initTimelineControllerIfNeeded();
}

void DrawMacro::initTimelineControllerIfNeeded() {
    if (!_timelineController || _timelineController->isBound())
        return;
    _timelineController->init(timeStamps(), {this, [this] { onRunEnd(); }});
}

void DrawMacro::execute(Callback<> callback) {
    if (_isRestoredCommand && !_backup)
        takeBackup();
    if (isRunning())
        stopExecution();
    if (auto* target = canvas(); target && _final) {
        target->restoreFromMemento(_final);
    } else {
        // Stamped again, its segments take its own brush, as playing it does.
        restoreBrush();
        for (const auto& command : std::vector(commands()))
            if (command && !command->isDisposed())
                command->execute();
    }
    callback();
}

void DrawMacro::run(Callback<> callback) {
    if (_isRestoredCommand && !_backup)
        takeBackup();
    restoreBrush();
    _runCallback = callback;
    TimedMacro::run(callback);
}

void DrawMacro::resumeExecution() {
    setIsRunning(true);
    TimedMacro::resumeExecution();
    // A bitmap stroke that goes on completes at once.
    if (_timelineController && _timelineController->isBound())
        _timelineController->goToEnd();
}

void DrawMacro::onRunEnd() {
    setIsRunning(false);
    // A replayed stroke may be told to stop before its own player has stamped it all: its picture after the stroke is
    // the one at the end of its playback.
    if (auto* target = _isRestoredCommand ? canvas() : nullptr) {
        disposeAndClear(_final);
        _final = target->getMemento(_drawedBounds);
    }
    _runCallback();
}

void DrawMacro::setPosition(Millis position) {
    if (!_timelineController)
        return;
    // What it stamps again takes the stroke's own brush, as playing it does.
    if (position > 0ms)
        restoreBrush();
    _timelineController->setPosition(position);
}

Value DrawMacro::serialize() {
    return storedForm();
}

void DrawMacro::deserialize(const Value& form) {
    readStoredForm(form);
    bindPlayer();
}

} // namespace lm::drawcanvas
