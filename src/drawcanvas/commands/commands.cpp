/*
 * Carries out commands on a drawing canvas, its brush, its recorder and the on-screen pointer, and
 * turns them into plain forms and back. Commands aimed at the canvas root know it only by id: a
 * run goes through rootNamed() to a DrawCanvas and hands it to functions in the shared rootHooks
 * table, so bindCommandRootHooks() has to run before such commands have any effect. Brush and
 * pointer commands reach their target through its current instance or the remote registry.
 * Commands that undo themselves do so from a snapshot taken during execute, and onDispose releases
 * what they hold.
 */
#include "drawcanvas/commands/commands.h"

#include "drawcanvas/canvas/base_render_canvas.h"
#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/commands/canvas_history.h"
#include "drawcanvas/commands/command_forms.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/controllers/canvas_pointer.h"
#include "drawcanvas/mementos/events.h"
#include "drawcanvas/remote/remote_manager.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/util/log.h"
#include "platform/core/global.h"

namespace lm::drawcanvas {
namespace {

// Only `find` is tested before use. The other hooks are called unchecked once a root has been
// found, so a binding that sets `find` must set them as well.
Global<CommandRootHooks> rootHooks;

const CommandRootHooks& root() {
    return *rootHooks;
}

// Null covers both an unbound table and an unknown id, so callers need a single test. They use the
// pointer within one call and do not store it.
DrawCanvas* rootNamed(const QString& id) {
    return root().find ? root().find(id) : nullptr;
}

using forms::readId;
using forms::settingsFrom;

} // namespace

// Replaces the whole table: a hook left out of a later call becomes null instead of keeping its
// earlier value.
void bindCommandRootHooks(CommandRootHooks hooks) {
    *rootHooks = hooks;
}

// --- the canvas root's state ---

void CanvasStateCommand::execute(Callback<> callback) {
    if (auto* canvas = rootNamed(_drawCanvasId)) {
        // The snapshot must come before change(), or undo would give back the changed state. Each
        // run takes a new one, so undoing after a redo returns to the state just before that redo.
        _memento = root().getMemento(*canvas);
        change(*canvas);
    }
    callback();
}

// Has no effect until a run has found the root, because only that fills _memento. The callback is
// ignored.
void CanvasStateCommand::undo(Callback<>) {
    if (auto* canvas = rootNamed(_drawCanvasId); canvas && _memento)
        root().restoreFromMemento(*canvas, _memento);
}

Value CanvasStateCommand::serialize() {
    Value form = ARemoteCommand::serialize();
    form.set("drawCanvasId", _drawCanvasId);
    return form;
}

void CanvasStateCommand::deserialize(const Value& form) {
    _drawCanvasId = form["drawCanvasId"].toString();
}

void CanvasStateCommand::onDispose() {
    disposeAndClear(_memento);
    ARemoteCommand::onDispose();
}

void CMDBackgroundColor::change(DrawCanvas& canvas) {
    root().setBackgroundColor(canvas, _backgroundColor);
}

Value CMDBackgroundColor::serialize() {
    Value form = CanvasStateCommand::serialize();
    // A double holds any 32-bit value exactly, so the colour loses nothing here: 0xFFFFFF is
    // written as 16777215.
    form.set("backgroundColor", double(_backgroundColor));
    return form;
}

void CMDBackgroundColor::deserialize(const Value& form) {
    CanvasStateCommand::deserialize(form);
    _backgroundColor = colorFrom(form["backgroundColor"], 0xFFFFFF);
}

void CMDBackgroundHide::change(DrawCanvas& canvas) {
    root().hideBackground(canvas);
}

void CMDBackgroundShow::change(DrawCanvas& canvas) {
    root().showBackground(canvas);
}

void CMDCanvasDisabled::change(DrawCanvas& canvas) {
    root().setIsDrawEnabled(canvas, false);
}

void CMDCanvasEnabled::change(DrawCanvas& canvas) {
    root().setIsDrawEnabled(canvas, true);
}

// Replaces the base execute entirely, so no root snapshot is taken: stepping back is the history's
// work, and this command's own undo is empty.
void CMDUndo::execute(Callback<> callback) {
    if (auto* canvas = rootNamed(_drawCanvasId))
        if (auto* history = root().history(*canvas)) {
            // A stroke that is still open is ended first, so that what is undone is a finished stroke.
            if (auto* brush = root().brush(*canvas))
                brush->endOpenStroke();
            history->undo();
        }
    callback();
}

void CMDRedo::execute(Callback<> callback) {
    if (auto* canvas = rootNamed(_drawCanvasId))
        if (auto* history = root().history(*canvas)) {
            // The brush may be null. The redo still runs then, only without settings to keep and
            // give back.
            auto* brush = root().brush(*canvas);
            if (brush)
                brush->endOpenStroke();
            // Redoing a stroke gives the brush that stroke's settings; the user's own come back afterwards, so
            // that the brush goes on as the toolbar shows it.
            const auto userSettings = brush ? brush->settings() : nullptr;
            // The user's settings have to be read before this call, since replaying a stroke
            // changes the brush. The returned command decides what follows: if it is not a vector
            // stroke, the brush stays as the redo left it.
            const auto redone = history->redo();
            if (brush && userSettings && root().isVectorStroke(redone))
                brush->restoreFromMemento(userSettings);
        }
    callback();
}

// --- brush ---

void CMDBrushSettings::execute(Callback<> callback) {
    if (settings)
        if (const auto brush = BrushController::getInstance()) {
            // Reading the old settings has to precede applying the new ones, or undo would restore
            // the new ones. When the command has no settings, no memento is taken and undo changes
            // nothing.
            brushMemento = brush->settings();
            brush->restoreFromMemento(settings);
        }
    callback();
}

void CMDBrushSettings::undo(Callback<>) {
    if (brushMemento)
        if (const auto brush = BrushController::getInstance())
            brush->restoreFromMemento(brushMemento);
}

Value CMDBrushSettings::serialize() {
    Value form = ARemoteCommand::serialize();
    // The key is written even without settings, with null as its value.
    form.set("settings", settings ? settings->toObject() : Value(nullptr));
    return form;
}

void CMDBrushSettings::deserialize(const Value& form) {
    readId(*this, form);
    settings = settingsFrom(form["settings"]);
}

void CMDBrushSettings::onDispose() {
    disposeAndClear(settings);
    disposeAndClear(brushMemento);
    ARemoteCommand::onDispose();
}

// Acts on the brush registered under brushId, unlike CMDBrushSettings, which takes the shared
// instance. It keeps no earlier settings, so there is nothing to undo from.
void CMDSync::execute(Callback<> callback) {
    if (const auto brush = RemoteManager::get<BrushController>(brushId); brush && settings)
        brush->restoreFromMemento(settings);
    callback();
}

Value CMDSync::serialize() {
    Value form = ARemoteCommand::serialize();
    form.set("canvasId", canvasId);
    form.set("brushId", brushId);
    form.set("settings", settings ? settings->toObject() : Value(nullptr));
    return form;
}

void CMDSync::deserialize(const Value& form) {
    readId(*this, form);
    canvasId = form["canvasId"].toString();
    brushId = form["brushId"].toString();
    settings = settingsFrom(form["settings"]);
}

void CMDSync::onDispose() {
    disposeAndClear(settings);
    ARemoteCommand::onDispose();
}

// --- clearing ---

void CMDClearCanvas::execute(Callback<> callback) {
    if (auto* canvas = rootNamed(canvasId)) {
        // The backup is taken before clearing and only once. A redo keeps the first one, which
        // matches the picture that undo has just put back.
        if (!_backup)
            if (auto* render = root().renderCanvas(*canvas))
                _backup = render->getMemento();
        root().clear(*canvas, disposeStoredCommands);
    }
    callback();
}

void CMDClearCanvas::undo(Callback<>) {
    if (auto* canvas = rootNamed(canvasId); canvas && _backup)
        if (auto* render = root().renderCanvas(*canvas))
            render->restoreFromMemento(_backup);
}

Value CMDClearCanvas::serialize() {
    Value form = ARemoteCommand::serialize();
    form.set("canvasId", canvasId);
    form.set("disposeStoredCommands", disposeStoredCommands);
    return form;
}

void CMDClearCanvas::deserialize(const Value& form) {
    readId(*this, form);
    canvasId = form["canvasId"].toString();
    disposeStoredCommands = form["disposeStoredCommands"].toBool();
}

void CMDClearCanvas::onDispose() {
    disposeAndClear(_backup);
    ARemoteCommand::onDispose();
}

// --- recordings ---

DrawCanvas* RecordCommand::canvas() const {
    return rootNamed(canvasId);
}

Value RecordCommand::serialize() {
    Value form = ARemoteCommand::serialize();
    form.set("canvasId", canvasId);
    return form;
}

void RecordCommand::deserialize(const Value& form) {
    readId(*this, form);
    canvasId = form["canvasId"].toString();
}

void CMDStartRecording::execute(Callback<> callback) {
    if (auto* canvas = this->canvas()) {
        // Only a received command sets the brush, so that recording starts with the sender's
        // settings. On the sender's side the brush is the source of those settings and is left
        // alone.
        if (!_isSender && brushSettings)
            if (auto* brush = root().brush(*canvas))
                brush->restoreFromMemento(brushSettings);
        root().startRecording(*canvas);
    }
    callback();
}

Value CMDStartRecording::serialize() {
    // The settings are sampled when the form is made, not when execute runs, so the form shows the
    // sender's brush as it is at that moment. A received command skips this and passes on the
    // settings it was given.
    if (_isSender)
        if (auto* canvas = this->canvas())
            if (auto* brush = root().brush(*canvas))
                brushSettings = brush->settings();
    Value form = RecordCommand::serialize();
    form.set("brushSettings", brushSettings ? brushSettings->toObject() : Value(nullptr));
    return form;
}

void CMDStartRecording::deserialize(const Value& form) {
    RecordCommand::deserialize(form);
    // A form without the key leaves the field as it was.
    if (form.contains("brushSettings"))
        brushSettings = settingsFrom(form["brushSettings"]);
}

void CMDStartRecording::onDispose() {
    disposeAndClear(brushSettings);
    RecordCommand::onDispose();
}

void CMDStopRecord::execute(Callback<> callback) {
    if (auto* canvas = this->canvas())
        root().stopRecording(*canvas);
    callback();
}

void CMDPauseRecord::execute(Callback<> callback) {
    if (auto* canvas = this->canvas())
        root().pauseRecording(*canvas);
    callback();
}

void CMDPlayRecord::execute(Callback<> callback) {
    if (auto* canvas = this->canvas()) {
        const auto& hooks = root();
        // Playing from a stop begins on an empty canvas. False keeps the stored commands and
        // records, which the playback below needs. A recording that is merely paused is not
        // stopped, so its picture stays.
        if (hooks.isStopped(*canvas))
            hooks.clear(*canvas, false);
        // A playback still under way is stopped first, so that playRecording() does not start on
        // top of it.
        if (hooks.isPlaying(*canvas))
            hooks.stopActions(*canvas);
        hooks.playRecording(*canvas);
    }
    callback();
}

// --- strokes ---

void SelfDisposingCommand::construct() {
    ARemoteCommand::construct();
    // The listener captures `this`, so it must not outlive the command. The handle is kept for
    // onDispose() to remove it.
    _disposeAll =
        NotificationCenter::addLightListener(DrawCanvasNotificationType::DISPOSE_ALL, {this, [this] { dispose(); }});
}

void SelfDisposingCommand::onDispose() {
    NotificationCenter::removeLightListener(DrawCanvasNotificationType::DISPOSE_ALL, _disposeAll);
    ARemoteCommand::onDispose();
}

// --- the pointer ---

void AMouseCommand::applyLook() {
    auto* pointer = ICanvasPointer::instance();
    if (!pointer)
        return;
    // A command made here and run directly has _isSender set and no running parent, so it gets the
    // local look. The same command replayed inside a running TimedMacro gets the remote look, as
    // does any command with _isSender false.
    const auto parent = std::dynamic_pointer_cast<TimedMacro>(parentMacro());
    pointer->setIsRemotePointer(!_isSender || (parent && parent->isRunning()));
}

void CMDMousePointerMove::execute(Callback<> callback) {
    if (auto* pointer = ICanvasPointer::instance()) {
        pointer->move(x, y);
        applyLook();
    }
    callback();
}

Value CMDMousePointerMove::serialize() {
    Value form = ARemoteCommand::serialize();
    form.set("x", x);
    form.set("y", y);
    return form;
}

void CMDMousePointerMove::deserialize(const Value& form) {
    // An empty id leaves the command's own id in place.
    const QString id = form["id"].toString();
    if (!id.isEmpty())
        setId(id);
    // Coordinates that are not finite numbers become 0, so the pointer is not moved to NaN or
    // infinity.
    x = finiteOr(form["x"], 0);
    y = finiteOr(form["y"], 0);
}

void CMDMousePointerShape::execute(Callback<> callback) {
    if (auto* pointer = ICanvasPointer::instance()) {
        pointer->updateShape(color, size);
        applyLook();
    }
    callback();
}

Value CMDMousePointerShape::serialize() {
    Value form = ARemoteCommand::serialize();
    form.set("size", size);
    form.set("color", double(color));
    return form;
}

void CMDMousePointerShape::deserialize(const Value& form) {
    // finiteOr() goes first because std::clamp would let NaN through. A size of 5000 becomes 1000,
    // and -3 becomes 0.
    size = std::clamp(finiteOr(form["size"], 0), 0.0, 1000.0);
    color = colorFrom(form["color"]);
}

void CMDMousePointerHide::execute(Callback<> callback) {
    if (auto* pointer = ICanvasPointer::instance()) {
        // The look is applied after hiding too, so the hidden pointer already has the right one
        // when it is next shown.
        pointer->hide();
        applyLook();
    }
    callback();
}

void CMDMousePointerShow::execute(Callback<> callback) {
    if (auto* pointer = ICanvasPointer::instance()) {
        pointer->show();
        applyLook();
    }
    callback();
}

} // namespace lm::drawcanvas
