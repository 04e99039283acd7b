// The stroke commands start, extend and stop the strokes, so they are defined here, beside the strokes that they make
// and drive; they are declared with the other commands, where the entry point and the readers know them by type.
#include "drawcanvas/actions/macro/draw_macro.h"
#include "drawcanvas/actions/macro/draw_vector_macro.h"
#include "drawcanvas/canvas/base_render_canvas.h"
#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/commands/command_forms.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/remote/remote_manager.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/util/log.h"

namespace lm::drawcanvas {
namespace {

using forms::millisValue;
using forms::readId;

/// Whether a start command may make or take a stroke under this id: a live object of another kind keeps its id.
template <class Stroke>
bool strokeIdIsFree(const QString& id) {
    const auto object = RemoteManager::getRemoteObjectById(id);
    if (!object || as<Stroke>(object))
        return true;
    Log::warning("Canvas", "a stroke may not take the id of another object: " + id);
    return false;
}

} // namespace

void CMDDrawVector::execute(Callback<> callback) {
    if (const auto canvas = RemoteManager::get<BaseRenderCanvas>(canvasId))
        canvas->drawVectorTo(to);
    callback();
}

Value CMDDrawVector::serialize() {
    Value form = ARemoteCommand::serialize();
    const auto parent = std::dynamic_pointer_cast<DrawVectorMacro>(parentMacro());
    form.set("version", 1);
    form.set("parentMacroId", parent ? Value(parent->id()) : Value(nullptr));
    form.set("timeStamp", Value::map({{"offset", millisValue(offset)}, {"startTime", millisValue(startTime)}}));
    form.set("canvasId", canvasId);
    form.set("from", pointValue(from));
    form.set("to", pointValue(to));
    return form;
}

void CMDDrawVector::deserialize(const Value& form) {
    canvasId = form["canvasId"].toString();
    from = pointFrom(form["from"]).value_or(QPointF());
    to = pointFrom(form["to"]).value_or(from);
    startTime = millisFrom(form["timeStamp"]["startTime"]);
    offset = millisFrom(form["timeStamp"]["offset"]);
    if (const auto parent = RemoteManager::get<DrawVectorMacro>(form["parentMacroId"].toString()))
        setParentMacro(parent);
}

void CMDStartDrawVectorMacro::createMacro() {
    _macro = make<DrawVectorMacro>();
    _macro->setCanvasId(canvasId);
    _macro->setBrushControllerId(brushControllerId);
    _macro->setIsSender(_isSender);
    _macro->setStartPosition(_startPosition);
    if (!_macroId.isEmpty())
        _macro->setId(_macroId);
    else
        _macroId = _macro->id();
}

void CMDStartDrawVectorMacro::execute(Callback<> callback) {
    if (!_macro && !strokeIdIsFree<DrawVectorMacro>(_macroId))
        return callback();
    if (!_macro)
        _macro = RemoteManager::get<DrawVectorMacro>(_macroId);
    if (!_macro || _macro->isDisposed())
        createMacro();
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_CANVAS_PANEL_DRAWING_BEGIN);
    CanvasCommandManager::execute(_macro);
    callback();
}

Value CMDStartDrawVectorMacro::serialize() {
    Value form = ARemoteCommand::serialize();
    form.set("macroId", _macro ? Value(_macro->id()) : Value(_macroId));
    form.set("canvasId", canvasId);
    form.set("brushControllerId", brushControllerId);
    form.set("macro", _macro && !_macro->isDisposed() ? _macro->serialize() : Value(nullptr));
    form.set("startPosition", pointValue(_startPosition));
    return form;
}

void CMDStartDrawVectorMacro::deserialize(const Value& form) {
    readId(*this, form);
    _macroId = form["macroId"].toString();
    canvasId = form["canvasId"].toString();
    brushControllerId = form["brushControllerId"].toString();
    _startPosition = pointFrom(form["startPosition"]).value_or(QPointF());
}

void CMDStartDrawVectorMacro::onDispose() {
    _macro = nullptr;
    SelfDisposingCommand::onDispose();
}

Ref<DrawVectorMacro> CMDStopDrawVectorMacro::macro() const {
    return RemoteManager::get<DrawVectorMacro>(macroId);
}

bool CMDStopDrawVectorMacro::hasRunningMacro() const {
    const auto stroke = macro();
    return stroke && !stroke->isDisposed() && stroke->hasRunningTimeline();
}

void CMDStopDrawVectorMacro::execute(Callback<> callback) {
    if (const auto stroke = macro(); stroke && !stroke->isDisposed()) {
        stroke->stopRecording();
        totalTime = stroke->totalTime();
    }
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_CANVAS_PANEL_DRAWING_END);
    callback();
}

Value CMDStopDrawVectorMacro::serialize() {
    Value form = ARemoteCommand::serialize();
    form.set("macroId", macroId);
    form.set("totalTime", millisValue(totalTime));
    return form;
}

void CMDStopDrawVectorMacro::deserialize(const Value& form) {
    readId(*this, form);
    macroId = form["macroId"].toString();
    totalTime = millisFrom(form["totalTime"]);
}

void CMDDraw::execute(Callback<> callback) {
    const auto canvas = RemoteManager::get<BaseRenderCanvas>(canvasId);
    const auto brush = RemoteManager::get<BrushController>(brushControllerId);
    if (canvas && brush)
        canvas->drawFromTo(from, to, brush->brushShape());
    callback();
}

Value CMDDraw::serialize() {
    Value form = ARemoteCommand::serialize();
    const auto parent = std::dynamic_pointer_cast<DrawMacro>(parentMacro());
    form.set("from", pointValue(from));
    form.set("to", pointValue(to));
    form.set("parentMacroId", parent ? Value(parent->id()) : Value(nullptr));
    form.set("timeStamp", Value::map({{"offset", millisValue(offset)}, {"startTime", millisValue(startTime)}}));
    form.set("canvasId", canvasId);
    form.set("brushControllerId", brushControllerId);
    return form;
}

void CMDDraw::deserialize(const Value& form) {
    canvasId = form["canvasId"].toString();
    brushControllerId = form["brushControllerId"].toString();
    from = pointFrom(form["from"]).value_or(QPointF());
    to = pointFrom(form["to"]).value_or(from);
    startTime = millisFrom(form["timeStamp"]["startTime"]);
    offset = millisFrom(form["timeStamp"]["offset"]);
    if (const auto parent = RemoteManager::get<DrawMacro>(form["parentMacroId"].toString()))
        setParentMacro(parent);
}

void CMDStartDrawMacro::createMacro() {
    _macro = make<DrawMacro>();
    _macro->setCanvasId(canvasId);
    _macro->setBrushControllerId(brushControllerId);
    _macro->setIsSender(_isSender);
    if (!_macroId.isEmpty())
        _macro->setId(_macroId);
    else
        _macroId = _macro->id();
}

void CMDStartDrawMacro::execute(Callback<> callback) {
    if (!_macro && !strokeIdIsFree<DrawMacro>(_macroId))
        return callback();
    if (!_macro)
        _macro = RemoteManager::get<DrawMacro>(_macroId);
    if (!_macro || _macro->isDisposed())
        createMacro();
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_CANVAS_PANEL_DRAWING_BEGIN);
    CanvasCommandManager::execute(_macro);
    callback();
}

Value CMDStartDrawMacro::serialize() {
    Value form = ARemoteCommand::serialize();
    form.set("macroId", _macro ? Value(_macro->id()) : Value(_macroId));
    form.set("canvasId", canvasId);
    form.set("brushControllerId", brushControllerId);
    form.set("macro", _macro && !_macro->isDisposed() ? _macro->serialize() : Value(nullptr));
    return form;
}

void CMDStartDrawMacro::deserialize(const Value& form) {
    readId(*this, form);
    _macroId = form["macroId"].toString();
    canvasId = form["canvasId"].toString();
    brushControllerId = form["brushControllerId"].toString();
}

void CMDStartDrawMacro::onDispose() {
    _macro = nullptr;
    SelfDisposingCommand::onDispose();
}

Ref<DrawMacro> CMDStopDrawMacro::macro() const {
    return RemoteManager::get<DrawMacro>(macroId);
}

void CMDStopDrawMacro::execute(Callback<> callback) {
    if (const auto stroke = macro(); stroke && !stroke->isDisposed()) {
        stroke->stopRecording();
        totalTime = stroke->totalTime();
    }
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_CANVAS_PANEL_DRAWING_END);
    callback();
}

Value CMDStopDrawMacro::serialize() {
    Value form = ARemoteCommand::serialize();
    form.set("macroId", macroId);
    form.set("totalTime", millisValue(totalTime));
    return form;
}

void CMDStopDrawMacro::deserialize(const Value& form) {
    readId(*this, form);
    macroId = form["macroId"].toString();
    totalTime = millisFrom(form["totalTime"]);
}

} // namespace lm::drawcanvas
