/*
 * Reads shape commands from JSON, and notes and overlay states from AMF3, and encodes again what
 * it could read. Type and alias registration comes first in each reader, and also in the seed
 * makers that encode objects, since these are written and found again by their aliases. A shape
 * command is taken twice, once by the pipe and once by hand, because only the second way is sure
 * to run it.
 */
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/p2p/pipe.h"
#include "drawcanvas/remote/remote_manager.h"
#include "drawing/annotations/annotations_layer.h"
#include "drawing/canvas_panel.h"
#include "drawing/cmd/shape_commands.h"
#include "fuzz/targets.h"
#include "model/records/annotation.h"
#include "model/records/class_aliases.h"
#include "platform/codec/amf3.h"
#include "platform/codec/json.h"

namespace lm::test {
namespace {

using namespace drawing;
using drawcanvas::RemoteManager;

/// A shape command from a peer or a recording: read as the pipe reads it, then read, written and run by hand.
void readShapeCommand(const QByteArray& input) {
    drawcanvas::registerCommandTypes();
    registerDrawingTypes();
    drawcanvas::Pipe::receiveCommand(input);
    // Parsed afresh, apart from what the pipe made of the same bytes. Anything but a map goes
    // straight to the clearing at the end.
    const Value form = codec::tryParseJson(input);
    if (form.isMap()) {
        const QString type = form["type"].toString();
        // The type is text from the input, so its kind is looked up before an instance is created;
        // a name registered as something other than a command goes no further. The cast then has
        // to succeed as well.
        if (RemoteManager::kindOf(type) == RemoteManager::Kind::Command)
            if (const auto command = as<drawcanvas::ARemoteCommand>(
                    RemoteManager::createRemoteInstance(type, {RemoteManager::Kind::Command}))) {
                command->deserialize(form);
                // Written before it is run, so that the output shows the command as read and not
                // as execution may have changed it.
                codec::encodeAmf3(command->serialize());
                command->execute();
                // Follows the execution directly, so that what is undone is this very command.
                if (command->isUndoable())
                    command->undo();
                command->dispose();
            }
    }
    // Stands outside the check for a map, because the pipe has been given the input in either
    // case.
    RemoteManager::removeAll();
}

// Among the ordinary commands, the line has a null rotation and runs from right to left, and the
// deletion names the id of the canvas as that of its shape. The settings commands come both
// undoable and not.
QByteArrayList shapeCommandSeeds() {
    return {
        R"({"type":"CMDNewShape","id":"n","shapeType":"RectangleObject","shapeId":"RectangleObject_1","canvasId":"DrawCanvas_1","settings":{"x":100,"y":80,"width":204,"height":304,"rotation":0,"fillColor":13673,"fillAlpha":0,"strokeColor":8255,"strokeAlpha":1,"strokeThickness":4}})",
        R"({"type":"CMDShapeSettings","id":"s","shapeType":"EllipseObject","shapeId":"EllipseObject_1","isUndoable":true,"settings":{"x":1,"y":2,"width":120,"height":200,"rotation":0.5}})",
        R"({"type":"CMDShapeSettings","id":"l","shapeType":"LineObject","shapeId":"LineObject_1","isUndoable":false,"settings":{"x":0,"y":0,"rotation":null,"from":{"x":300,"y":10},"to":{"x":4,"y":5},"strokeColor":255,"strokeAlpha":0.5,"strokeThickness":4}})",
        R"({"type":"CMDDeleteShape","id":"d","shapeType":"LineObject","shapeId":"DrawCanvas_1","canvasId":"DrawCanvas_1","settings":{}})",
        R"({"type":"CMDSyncPeers","id":"y","canvasId":"DrawCanvas_1","stageWidth":1920,"stageHeight":1080,"brushSettings":{"size":12,"color":255,"alpha":1,"blendMode":"normal"}})",
        R"({"type":"CMDCanvasMessage","id":"m","message":{"message":"onSavedLPL"}})",
    };
}

/// A layer of notes as a module stores it: records read without a window, as a lesson's loader reads them.
void readNoteBlob(const QByteArray& input) {
    registerModelClassAliases();
    bool complete = false;
    try {
        for (const auto& record : AnnotationsLayer::extractAnnotations(input, &complete))
            codec::encodeAmf3(Value(Ref<Object>(record)));
    } catch (const codec::SizeError&) {
    }
}

QByteArrayList noteBlobSeeds() {
    registerModelClassAliases();
    QByteArray blob;
    for (const char* id : {"annotation1", "slide7"}) {
        auto record = make<Annotation>();
        record->title = "Iron";
        record->text = "<p>Fe</p>";
        // A writer for each record, so that AMF3 back references cannot reach into an earlier
        // record and each value can be read by itself.
        codec::Amf3Writer writer;
        // Records follow one another without a count: a 16-bit length, the bytes of the id, then
        // the value. For annotation1 the length is 11, so its value starts at byte 13.
        writer.write<std::uint16_t>(static_cast<std::uint16_t>(qstrlen(id)));
        writer.writeBytes(QByteArray(id));
        writer.writeValue(Value(Ref<Object>(record)));
        blob += writer.bytes();
    }
    // The second seed is the same blob cut in half, for input that stops too early.
    return {blob, blob.left(blob.size() / 2)};
}

/// The overlay's stored state: strokes and shape states, read under their aliases as a saved project brings them.
void readOverlayState(const QByteArray& input) {
    registerDrawingAliases();
    try {
        codec::Amf3Reader reader(input);
        // Has to be set before the value is read, so that an alias nobody registered is refused
        // during the reading.
        reader.refusesUnknownAliases = true;
        if (const auto memento = reader.readValue().asObject<CanvasPanelMemento>())
            for (const auto& shape : memento->shapes)
                if (ShapeTypes::isShapeType(shape->type))
                    codec::encodeAmf3(shape->toObject());
    } catch (const codec::FormatError&) {
    }
}

QByteArrayList overlayStateSeeds() {
    registerDrawingAliases();
    auto memento = make<CanvasPanelMemento>();
    auto rectangle = make<RectangleMemento>();
    rectangle->id = "RectangleObject_1";
    rectangle->x = rectangle->y = 100;
    rectangle->width = rectangle->height = 200;
    auto line = make<LineMemento>();
    line->id = "LineObject_1";
    line->from = QPointF(1, 2);
    line->to = QPointF(300, 4);
    memento->shapes = {rectangle, line};
    return {codec::encodeAmf3(Value(Ref<Object>(memento)))};
}

const FuzzTargets DrawingTargets{"drawing",
                                 {{"shape_command", readShapeCommand, shapeCommandSeeds},
                                  {"note_blob", readNoteBlob, noteBlobSeeds},
                                  {"overlay_state", readOverlayState, overlayStateSeeds}}};

} // namespace
} // namespace lm::test
