/*
 * Turns shape edits, brush sync and overlay messages into commands that can be run and written to
 * or read from plain forms; the shape commands can also be undone. Commands hold ids, not
 * pointers, and look up the shape or canvas in RemoteManager each time they run. If the target is
 * gone they change nothing, but the callback is still called. Reading a form checks the kind
 * first, and an unknown kind leaves the shape fields untouched.
 */
#include "drawing/cmd/shape_commands.h"

#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/draw_canvas.h"
#include "drawcanvas/remote/remote_manager.h"
#include "drawcanvas/shape_container.h"
#include "drawing/shapes/shapes.h"
#include "platform/display/native_stage.h"
#include "platform/display/stage.h"

namespace lm::drawing {

using drawcanvas::RemoteManager;

namespace {

/// A command read back keeps its id only when nothing but a command holds it: an id of a canvas part, a stroke or a
/// shape stays with its owner.
void readCommandId(drawcanvas::ARemoteCommand& command, const Value& form) {
    const QString id = form["id"].toString();
    if (id.isEmpty())
        return;
    const auto holder = RemoteManager::getRemoteObjectById(id);
    if (!holder || as<drawcanvas::ARemoteCommand>(holder))
        command.setId(id);
}

/// A memento of the kind from a plain form, or from a stored memento object of the same kind.
Ref<ShapeMemento> mementoFrom(const QString& type, const Value& settings) {
    auto memento = ShapeMemento::forType(type);
    if (!memento)
        return nullptr;
    // A stored memento is copied through its plain form, so the command fills a memento of its own
    // and does not share the stored one.
    if (const auto stored = settings.asObject<ShapeMemento>())
        memento->restoreFromObject(stored->toObject());
    else
        memento->restoreFromObject(settings);
    return memento;
}

} // namespace

Ref<ShapeObject> ShapeCommand::shapeNamed(const QString& id) {
    return id.isEmpty() ? nullptr : RemoteManager::get<ShapeObject>(id);
}

Ref<ShapeObject> ShapeCommand::createShape(const QString& type) {
    if (!ShapeTypes::isShapeType(type))
        return nullptr;
    // Asks for a part, the kind under which registerDrawingTypes enters the three shapes.
    return as<ShapeObject>(RemoteManager::createRemoteInstance(type, {RemoteManager::Kind::Part}));
}

drawcanvas::DrawCanvas* ShapeCommand::canvasNamed(const QString& id) {
    return RemoteManager::get<drawcanvas::DrawCanvas>(id).get();
}

Ref<ShapeObject> ShapeCommand::buildShape(const QString& type, const QString& id, const QString& canvasId,
                                          const Ref<ShapeMemento>& settings) {
    auto* canvas = canvasNamed(canvasId);
    // The canvas, settings and id are checked before a shape is made, so a refusal here leaves
    // nothing half built. An id held by any remote object is refused, not only one held by a
    // shape.
    if (!canvas || !settings || id.isEmpty() || RemoteManager::getRemoteObjectById(id))
        return nullptr;
    auto shape = createShape(type);
    if (!shape)
        return nullptr;
    shape->setId(id);
    shape->setCanvasId(canvasId);
    shape->restoreFromMemento(settings);
    // The first settings also become the baseline, which a later undoable CMDShapeSettings takes
    // as the state to go back to.
    shape->setActualSettings(settings);
    auto container = make<drawcanvas::ShapeContainer>();
    container->addChild(shape);
    canvas->addChild(container);
    return shape;
}

void ShapeCommand::removeShape(const QString& id) {
    const auto shape = shapeNamed(id);
    if (!shape)
        return;
    // A shape from buildShape sits in a container of its own, so the container goes as a whole. A
    // shape with another kind of parent is taken out alone, and that parent stays.
    if (const auto container = ref(dynamic_cast<drawcanvas::ShapeContainer*>(shape->parent()))) {
        container->removeFromParent();
        container->dispose();
    } else {
        shape->removeFromParent();
        shape->dispose();
    }
}

Value ShapeCommand::serialize() {
    Value form = ARemoteCommand::serialize();
    // The memento goes in as an object, not as a plain map; mementoFrom accepts either when the
    // form is read.
    form.set("settings", _settings ? Value(Ref<Object>(_settings)) : Value(nullptr));
    form.set("shapeType", _shapeType);
    form.set("shapeId", _shapeId);
    return form;
}

void ShapeCommand::deserialize(const Value& form) {
    const QString type = form["shapeType"].toString();
    if (!ShapeTypes::isShapeType(type))
        return;
    // The command id is taken only after the kind has passed. In a new command a refused form
    // leaves _shapeType empty, and the subclasses test that before they read their own fields.
    readCommandId(*this, form);
    _shapeType = type;
    _shapeId = form["shapeId"].toString();
    _settings = mementoFrom(type, form["settings"]);
}

void ShapeCommand::onDispose() {
    _settings = nullptr;
    ARemoteCommand::onDispose();
}

Value CanvasShapeCommand::serialize() {
    Value form = ShapeCommand::serialize();
    form.set("canvasId", _canvasId);
    return form;
}

void CanvasShapeCommand::deserialize(const Value& form) {
    ShapeCommand::deserialize(form);
    if (!_shapeType.isEmpty())
        _canvasId = form["canvasId"].toString();
}

void CMDNewShape::execute(Callback<> callback) {
    // Running this for a shape that already exists adds no second one and leaves its state as it
    // is.
    if (!RemoteManager::getRemoteObjectById(_shapeId))
        buildShape(_shapeType, _shapeId, _canvasId, _settings);
    callback();
}

void CMDNewShape::undo(Callback<> callback) {
    removeShape(_shapeId);
    callback();
}

void CMDDeleteShape::execute(Callback<> callback) {
    removeShape(_shapeId);
    callback();
}

void CMDDeleteShape::undo(Callback<> callback) {
    // A shape that is still there, or back already, is only reset to the stored settings;
    // otherwise it is built anew under its old id.
    if (const auto shape = shapeNamed(_shapeId)) {
        if (_settings) {
            shape->restoreFromMemento(_settings);
            shape->setActualSettings(_settings);
        }
    } else {
        buildShape(_shapeType, _shapeId, _canvasId, _settings);
    }
    callback();
}

void CMDShapeSettings::execute(Callback<> callback) {
    const auto shape = shapeNamed(_shapeId);
    if (_settings && shape) {
        // The baseline is taken once, so a redo keeps the first one. With baseline A and settings
        // B, the first run stores A and makes B the baseline, undo brings back A as state and
        // baseline, and a redo leads to B again.
        if (_isUndoable && !_memento)
            _memento = shape->actualSettings();
        shape->restoreFromMemento(_settings);
        if (_isUndoable)
            shape->setActualSettings(_settings);
    }
    callback();
}

void CMDShapeSettings::undo(Callback<> callback) {
    // Without a memento there is nothing to go back to, as with a command that has not run or was
    // not undoable.
    if (const auto shape = shapeNamed(_shapeId); shape && _memento) {
        shape->restoreFromMemento(_memento);
        shape->setActualSettings(_memento);
    }
    callback();
}

Value CMDShapeSettings::serialize() {
    Value form = ShapeCommand::serialize();
    form.set("isUndoable", _isUndoable);
    return form;
}

void CMDShapeSettings::deserialize(const Value& form) {
    ShapeCommand::deserialize(form);
    if (!_shapeType.isEmpty())
        _isUndoable = form["isUndoable"].toBool();
}

void CMDShapeSettings::onDispose() {
    _memento = nullptr;
    ShapeCommand::onDispose();
}

void CMDSyncPeers::execute(Callback<> callback) {
    // The sender's canvas is the source of the brush, so only the receiving side applies it.
    if (!isSender() && _brushSettings)
        if (auto* canvas = ShapeCommand::canvasNamed(canvasId); canvas && canvas->brush())
            canvas->brush()->restoreFromMemento(_brushSettings);
    callback();
}

Value CMDSyncPeers::serialize() {
    Value form = ARemoteCommand::serialize();
    Value brush = nullptr;
    // Only a sender reads its live brush and stage. Otherwise the stage size already held is
    // written and the brush goes out as null.
    if (isSender()) {
        if (auto* canvas = ShapeCommand::canvasNamed(canvasId); canvas && canvas->brush()) {
            _brushSettings = drawcanvas::BrushSettings::from(canvas->brush());
            brush = _brushSettings->toObject();
        }
        const QSizeF size = display::nativeStage().stageSize();
        _stageWidth = toInt(size.width());
        _stageHeight = toInt(size.height());
    }
    form.set("brushSettings", brush);
    form.set("stageWidth", _stageWidth);
    form.set("stageHeight", _stageHeight);
    form.set("canvasId", canvasId);
    return form;
}

void CMDSyncPeers::deserialize(const Value& form) {
    readCommandId(*this, form);
    // Sizes from a form are kept within 0 and 65536, so 70000 becomes 65536 and -5 becomes 0.
    _stageWidth = std::clamp(toInt(drawcanvas::finiteOr(form["stageWidth"], 0)), 0, 1 << 16);
    _stageHeight = std::clamp(toInt(drawcanvas::finiteOr(form["stageHeight"], 0)), 0, 1 << 16);
    canvasId = form["canvasId"].toString();
    // Cleared first, so that reading a form without a brush map does not keep the brush of an
    // earlier one.
    _brushSettings = nullptr;
    if (const Value brush = form["brushSettings"]; brush.isMap()) {
        _brushSettings = make<drawcanvas::BrushSettings>();
        _brushSettings->restoreFromObject(brush);
    }
}

void CMDSyncPeers::onDispose() {
    _brushSettings = nullptr;
    ARemoteCommand::onDispose();
}

void CMDCanvasMessage::execute(Callback<> callback) {
    // A sender skips the receiver, so its own overlay does not get its message back.
    if (!isSender())
        receiver(message);
    callback();
}

Value CMDCanvasMessage::serialize() {
    Value form = ARemoteCommand::serialize();
    form.set("message", message);
    return form;
}

void CMDCanvasMessage::deserialize(const Value& form) {
    readCommandId(*this, form);
    // The message is a map or null after reading; text, numbers and lists are dropped.
    message = form["message"].isMap() ? form["message"] : Value(nullptr);
}

void registerDrawingTypes() {
    using Kind = RemoteManager::Kind;
    // Each name equals what the command's remoteType() returns, so the two must be changed
    // together.
    RemoteManager::registerRemoteType<CMDNewShape>("CMDNewShape", Kind::Command);
    RemoteManager::registerRemoteType<CMDShapeSettings>("CMDShapeSettings", Kind::Command);
    RemoteManager::registerRemoteType<CMDDeleteShape>("CMDDeleteShape", Kind::Command);
    RemoteManager::registerRemoteType<CMDSyncPeers>("CMDSyncPeers", Kind::Command);
    RemoteManager::registerRemoteType<CMDCanvasMessage>("CMDCanvasMessage", Kind::Command);
    // Shapes are made only by these commands and the overlay's restore, never straight from a plain form.
    RemoteManager::registerRemoteType<RectangleObject>(ShapeTypes::RECTANGLE, Kind::Part);
    RemoteManager::registerRemoteType<EllipseObject>(ShapeTypes::ELLIPSE, Kind::Part);
    RemoteManager::registerRemoteType<LineObject>(ShapeTypes::LINE, Kind::Part);
    registerShapeAliases();
}

} // namespace lm::drawing
