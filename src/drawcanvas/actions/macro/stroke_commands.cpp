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

// The vector and the bitmap strokes have commands of the same three roles, which differ only in the stroke they
// drive and a field or two. What the two kinds share is written once here; each command keeps the order of its own
// form's keys, since stored recordings and peers read them as they are.

/// Whether a start command may make or take a stroke under this id: a live object of another kind keeps its id.
template <class Stroke>
bool strokeIdIsFree(const QString& id) {
    const auto object = RemoteManager::getRemoteObjectById(id);
    if (!object || as<Stroke>(object))
        return true;
    Log::warning("Canvas", "a stroke may not take the id of another object: " + id);
    return false;
}

/// Where a segment stands in its stroke: `parentMacroId` (null unless its stroke is of its kind), then `timeStamp`.
template <class Stroke, class Segment>
void writePlaceInStroke(Value& form, const Segment& segment) {
    const auto parent = std::dynamic_pointer_cast<Stroke>(segment.parentMacro());
    form.set("parentMacroId", parent ? Value(parent->id()) : Value(nullptr));
    form.set("timeStamp",
             Value::map({{"offset", millisValue(segment.offset)}, {"startTime", millisValue(segment.startTime)}}));
}

/// A segment's canvas, line and times, and its stroke when a live one of its kind has that id. A missing `to` is
/// taken as `from`.
template <class Stroke, class Segment>
void readSegment(Segment& segment, const Value& form) {
    segment.canvasId = form["canvasId"].toString();
    segment.from = pointFrom(form["from"]).value_or(QPointF());
    segment.to = pointFrom(form["to"]).value_or(segment.from);
    segment.startTime = millisFrom(form["timeStamp"]["startTime"]);
    segment.offset = millisFrom(form["timeStamp"]["offset"]);
    if (const auto parent = RemoteManager::get<Stroke>(form["parentMacroId"].toString()))
        segment.setParentMacro(parent);
}

/// A new stroke on the start command's canvas and brush, a sender when the command is one.
template <class Stroke, class Start>
Ref<Stroke> newStroke(const Start& start) {
    auto stroke = make<Stroke>();
    stroke->setCanvasId(start.canvasId);
    stroke->setBrushControllerId(start.brushControllerId);
    stroke->setIsSender(start.isSender());
    return stroke;
}

/// The new stroke takes the start command's id, or the command the stroke's own when it has none.
template <class Stroke>
void shareId(Stroke& stroke, QString& id) {
    if (!id.isEmpty())
        stroke.setId(id);
    else
        id = stroke.id();
}

/// Runs the stroke that the start command holds, else the live one under its id, else a new one; an id that a live
/// object of another kind holds runs nothing.
template <class Stroke, class Start>
void startStroke(Start& start, const Callback<>& callback) {
    if (!start.macro() && !strokeIdIsFree<Stroke>(start.macroId()))
        return callback();
    if (!start.macro())
        start.setMacro(RemoteManager::get<Stroke>(start.macroId()));
    if (!start.macro() || start.macro()->isDisposed())
        start.createMacro();
    NotificationCenter::dispatchEvent(&start, NotificationCenter::ON_CANVAS_PANEL_DRAWING_BEGIN);
    CanvasCommandManager::execute(start.macro());
    callback();
}

/// `type`, `id`, `macroId`, `canvasId`, `brushControllerId` and `macro`, the stroke's own form while it lives.
template <class Start>
Value startForm(Start& start) {
    Value form = start.ARemoteCommand::serialize();
    const auto& stroke = start.macro();
    form.set("macroId", stroke ? Value(stroke->id()) : Value(start.macroId()));
    form.set("canvasId", start.canvasId);
    form.set("brushControllerId", start.brushControllerId);
    form.set("macro", stroke && !stroke->isDisposed() ? stroke->serialize() : Value(nullptr));
    return form;
}

template <class Start>
void readStart(Start& start, QString& macroId, const Value& form) {
    readId(start, form);
    macroId = form["macroId"].toString();
    start.canvasId = form["canvasId"].toString();
    start.brushControllerId = form["brushControllerId"].toString();
}

/// Ends the recording of the stroke under the stop command's id, if it lives, and takes its length.
template <class Stop>
void stopStroke(Stop& stop, const Callback<>& callback) {
    if (const auto stroke = stop.macro(); stroke && !stroke->isDisposed()) {
        stroke->stopRecording();
        stop.totalTime = stroke->totalTime();
    }
    NotificationCenter::dispatchEvent(&stop, NotificationCenter::ON_CANVAS_PANEL_DRAWING_END);
    callback();
}

template <class Stop>
Value stopForm(Stop& stop) {
    Value form = stop.ARemoteCommand::serialize();
    form.set("macroId", stop.macroId);
    form.set("totalTime", millisValue(stop.totalTime));
    return form;
}

template <class Stop>
void readStop(Stop& stop, const Value& form) {
    readId(stop, form);
    stop.macroId = form["macroId"].toString();
    stop.totalTime = millisFrom(form["totalTime"]);
}

} // namespace

// The vector stroke.

void CMDDrawVector::execute(Callback<> callback) {
    if (const auto canvas = RemoteManager::get<BaseRenderCanvas>(canvasId))
        canvas->drawVectorTo(to);
    callback();
}

Value CMDDrawVector::serialize() {
    Value form = ARemoteCommand::serialize();
    form.set("version", 1);
    writePlaceInStroke<DrawVectorMacro>(form, *this);
    form.set("canvasId", canvasId);
    form.set("from", pointValue(from));
    form.set("to", pointValue(to));
    return form;
}

void CMDDrawVector::deserialize(const Value& form) {
    readSegment<DrawVectorMacro>(*this, form);
}

void CMDStartDrawVectorMacro::createMacro() {
    _macro = newStroke<DrawVectorMacro>(*this);
    _macro->setStartPosition(_startPosition);
    shareId(*_macro, _macroId);
}

void CMDStartDrawVectorMacro::execute(Callback<> callback) {
    startStroke<DrawVectorMacro>(*this, callback);
}

Value CMDStartDrawVectorMacro::serialize() {
    Value form = startForm(*this);
    form.set("startPosition", pointValue(_startPosition));
    return form;
}

void CMDStartDrawVectorMacro::deserialize(const Value& form) {
    readStart(*this, _macroId, form);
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
    stopStroke(*this, callback);
}

Value CMDStopDrawVectorMacro::serialize() {
    return stopForm(*this);
}

void CMDStopDrawVectorMacro::deserialize(const Value& form) {
    readStop(*this, form);
}

// The bitmap stroke.

void CMDDraw::execute(Callback<> callback) {
    const auto canvas = RemoteManager::get<BaseRenderCanvas>(canvasId);
    const auto brush = RemoteManager::get<BrushController>(brushControllerId);
    if (canvas && brush)
        canvas->drawFromTo(from, to, brush->brushShape());
    callback();
}

Value CMDDraw::serialize() {
    Value form = ARemoteCommand::serialize();
    form.set("from", pointValue(from));
    form.set("to", pointValue(to));
    writePlaceInStroke<DrawMacro>(form, *this);
    form.set("canvasId", canvasId);
    form.set("brushControllerId", brushControllerId);
    return form;
}

void CMDDraw::deserialize(const Value& form) {
    brushControllerId = form["brushControllerId"].toString();
    readSegment<DrawMacro>(*this, form);
}

void CMDStartDrawMacro::createMacro() {
    _macro = newStroke<DrawMacro>(*this);
    shareId(*_macro, _macroId);
}

void CMDStartDrawMacro::execute(Callback<> callback) {
    startStroke<DrawMacro>(*this, callback);
}

Value CMDStartDrawMacro::serialize() {
    return startForm(*this);
}

void CMDStartDrawMacro::deserialize(const Value& form) {
    readStart(*this, _macroId, form);
}

void CMDStartDrawMacro::onDispose() {
    _macro = nullptr;
    SelfDisposingCommand::onDispose();
}

Ref<DrawMacro> CMDStopDrawMacro::macro() const {
    return RemoteManager::get<DrawMacro>(macroId);
}

void CMDStopDrawMacro::execute(Callback<> callback) {
    stopStroke(*this, callback);
}

Value CMDStopDrawMacro::serialize() {
    return stopForm(*this);
}

void CMDStopDrawMacro::deserialize(const Value& form) {
    readStop(*this, form);
}

} // namespace lm::drawcanvas
