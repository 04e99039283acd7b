#include "drawcanvas/commands/commands.h"

#include "drawcanvas/actions/canvas_actions.h"
#include "drawcanvas/actions/macro/draw_macro.h"
#include "drawcanvas/actions/macro/draw_vector_macro.h"
#include "drawcanvas/canvas/base_render_canvas.h"
#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/commands/canvas_history.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/controllers/canvas_pointer.h"
#include "drawcanvas/draw_canvas.h"
#include "drawcanvas/io/recording.h"
#include "drawcanvas/remote/remote_manager.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/util/log.h"

namespace lm::drawcanvas {
namespace {

DrawCanvas* rootNamed(const QString& id) {
    return RemoteManager::get<DrawCanvas>(id).get();
}

Value millisValue(Millis time) {
    return double(time.count());
}

Ref<BrushSettings> settingsFrom(const Value& form) {
    if (!form.isMap() && !form.asObject())
        return nullptr;
    auto settings = make<BrushSettings>();
    settings->restoreFromObject(form);
    return settings;
}

void readId(ARemoteCommand& command, const Value& form) {
    const QString id = form["id"].toString();
    if (!id.isEmpty())
        command.setId(id);
}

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

// --- the canvas root's state ---

void CanvasStateCommand::execute(Callback<> callback) {
    if (auto* canvas = rootNamed(_drawCanvasId)) {
        _memento = canvas->getMemento();
        change(*canvas);
    }
    callback();
}

void CanvasStateCommand::undo(Callback<>) {
    if (auto* canvas = rootNamed(_drawCanvasId); canvas && _memento)
        canvas->restoreFromMemento(_memento);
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
    canvas.setBackgroundColor(_backgroundColor);
}

Value CMDBackgroundColor::serialize() {
    Value form = CanvasStateCommand::serialize();
    form.set("backgroundColor", double(_backgroundColor));
    return form;
}

void CMDBackgroundColor::deserialize(const Value& form) {
    CanvasStateCommand::deserialize(form);
    _backgroundColor = colorFrom(form["backgroundColor"], 0xFFFFFF);
}

void CMDBackgroundHide::change(DrawCanvas& canvas) {
    canvas.hideBackground();
}

void CMDBackgroundShow::change(DrawCanvas& canvas) {
    canvas.showBackground();
}

void CMDCanvasDisabled::change(DrawCanvas& canvas) {
    canvas.setIsDrawEnabled(false);
}

void CMDCanvasEnabled::change(DrawCanvas& canvas) {
    canvas.setIsDrawEnabled(true);
}

void CMDUndo::execute(Callback<> callback) {
    if (auto* canvas = rootNamed(_drawCanvasId))
        if (auto* history = canvas->history()) {
            // A stroke that is still open is ended first, so that what is undone is a finished stroke.
            if (auto* brush = canvas->brush())
                brush->endOpenStroke();
            history->undo();
        }
    callback();
}

void CMDRedo::execute(Callback<> callback) {
    if (auto* canvas = rootNamed(_drawCanvasId))
        if (auto* history = canvas->history()) {
            auto* brush = canvas->brush();
            if (brush)
                brush->endOpenStroke();
            // Redoing a stroke gives the brush that stroke's settings; the user's own come back afterwards, so
            // that the brush goes on as the toolbar shows it.
            const auto userSettings = brush ? brush->settings() : nullptr;
            const auto redone = history->redo();
            if (brush && userSettings && as<DrawVectorMacro>(redone))
                brush->restoreFromMemento(userSettings);
        }
    callback();
}

// --- brush ---

void CMDBrushSettings::execute(Callback<> callback) {
    if (settings)
        if (const auto brush = BrushController::getInstance()) {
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
        if (!_backup)
            if (auto* render = canvas->canvas())
                _backup = render->getMemento();
        canvas->clear(disposeStoredCommands);
    }
    callback();
}

void CMDClearCanvas::undo(Callback<>) {
    if (auto* canvas = rootNamed(canvasId); canvas && _backup)
        if (auto* render = canvas->canvas())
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
    if (auto* root = canvas()) {
        if (!_isSender && brushSettings)
            if (auto* brush = root->brush())
                brush->restoreFromMemento(brushSettings);
        if (auto* recorder = root->recorder())
            recorder->startRecording();
    }
    callback();
}

Value CMDStartRecording::serialize() {
    if (_isSender)
        if (auto* root = canvas(); root && root->brush())
            brushSettings = root->brush()->settings();
    Value form = RecordCommand::serialize();
    form.set("brushSettings", brushSettings ? brushSettings->toObject() : Value(nullptr));
    return form;
}

void CMDStartRecording::deserialize(const Value& form) {
    RecordCommand::deserialize(form);
    if (form.contains("brushSettings"))
        brushSettings = settingsFrom(form["brushSettings"]);
}

void CMDStartRecording::onDispose() {
    disposeAndClear(brushSettings);
    RecordCommand::onDispose();
}

void CMDStopRecord::execute(Callback<> callback) {
    if (auto* root = canvas())
        if (auto* recorder = root->recorder())
            recorder->stop();
    callback();
}

void CMDPauseRecord::execute(Callback<> callback) {
    if (auto* root = canvas())
        if (auto* recorder = root->recorder())
            recorder->pause();
    callback();
}

void CMDPlayRecord::execute(Callback<> callback) {
    if (auto* root = canvas()) {
        if (root->isStopped())
            root->clear(false);
        if (root->isPlaying())
            if (auto* actions = root->action())
                actions->stop();
        root->playRecording();
    }
    callback();
}

// --- strokes ---

void SelfDisposingCommand::construct() {
    ARemoteCommand::construct();
    _disposeAll =
        NotificationCenter::addLightListener(DrawCanvasNotificationType::DISPOSE_ALL, {this, [this] { dispose(); }});
}

void SelfDisposingCommand::onDispose() {
    NotificationCenter::removeLightListener(DrawCanvasNotificationType::DISPOSE_ALL, _disposeAll);
    ARemoteCommand::onDispose();
}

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

// --- the pointer ---

void AMouseCommand::applyLook() {
    auto* pointer = ICanvasPointer::instance();
    if (!pointer)
        return;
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
    const QString id = form["id"].toString();
    if (!id.isEmpty())
        setId(id);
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
    size = std::clamp(finiteOr(form["size"], 0), 0.0, 1000.0);
    color = colorFrom(form["color"]);
}

void CMDMousePointerHide::execute(Callback<> callback) {
    if (auto* pointer = ICanvasPointer::instance()) {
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

void registerCommandTypes() {
    using Kind = RemoteManager::Kind;
    RemoteManager::registerRemoteType<CMDBrushSettings>("CMDBrushSettings", Kind::Command);
    RemoteManager::registerRemoteType<CMDRedo>("CMDRedo", Kind::Command);
    RemoteManager::registerRemoteType<CMDUndo>("CMDUndo", Kind::Command);
    RemoteManager::registerRemoteType<CMDStartRecording>("CMDStartRecording", Kind::Command);
    RemoteManager::registerRemoteType<CMDStopRecord>("CMDStopRecord", Kind::Command);
    RemoteManager::registerRemoteType<CMDPlayRecord>("CMDPlayRecord", Kind::Command);
    RemoteManager::registerRemoteType<CMDPauseRecord>("CMDPauseRecord", Kind::Command);
    RemoteManager::registerRemoteType<CMDClearCanvas>("CMDClearCanvas", Kind::Command);
    RemoteManager::registerRemoteType<CMDDrawVector>("CMDDrawVector", Kind::Segment);
    RemoteManager::registerRemoteType<CMDStartDrawVectorMacro>("CMDStartDrawVectorMacro", Kind::Command);
    RemoteManager::registerRemoteType<CMDStopDrawVectorMacro>("CMDStopDrawVectorMacro", Kind::Command);
    RemoteManager::registerRemoteType<DrawVectorMacro>("DrawVectorMacro", Kind::StrokeMacro);
    RemoteManager::registerRemoteType<CMDDraw>("CMDDraw", Kind::Segment);
    RemoteManager::registerRemoteType<CMDStartDrawMacro>("CMDStartDrawMacro", Kind::Command);
    RemoteManager::registerRemoteType<CMDStopDrawMacro>("CMDStopDrawMacro", Kind::Command);
    RemoteManager::registerRemoteType<DrawMacro>("DrawMacro", Kind::StrokeMacro);
    RemoteManager::registerRemoteType<CMDMousePointerMove>("CMDMousePointerMove", Kind::Command);
    RemoteManager::registerRemoteType<CMDMousePointerShape>("CMDMousePointerShape", Kind::Command);
    RemoteManager::registerRemoteType<CMDMousePointerHide>("CMDMousePointerHide", Kind::Command);
    RemoteManager::registerRemoteType<CMDMousePointerShow>("CMDMousePointerShow", Kind::Command);
    RemoteManager::registerRemoteType<CMDBackgroundColor>("CMDBackgroundColor", Kind::Command);
    RemoteManager::registerRemoteType<CMDBackgroundHide>("CMDBackgroundHide", Kind::Command);
    RemoteManager::registerRemoteType<CMDBackgroundShow>("CMDBackgroundShow", Kind::Command);
    RemoteManager::registerRemoteType<CMDCanvasDisabled>("CMDCanvasDisabled", Kind::Command);
    RemoteManager::registerRemoteType<CMDCanvasEnabled>("CMDCanvasEnabled", Kind::Command);
    RemoteManager::registerRemoteType<CMDSync>("CMDSync", Kind::Command);
}

} // namespace lm::drawcanvas
