#include "drawcanvas/commands/commands.h"
#include "drawcanvas/p2p/pipe.h"
#include "drawcanvas/remote/remote_manager.h"
#include "drawing/cmd/shape_commands.h"
#include "fuzz/targets.h"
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
    const Value form = codec::tryParseJson(input);
    if (form.isMap()) {
        const QString type = form["type"].toString();
        if (RemoteManager::kindOf(type) == RemoteManager::Kind::Command)
            if (const auto command = as<drawcanvas::ARemoteCommand>(
                    RemoteManager::createRemoteInstance(type, {RemoteManager::Kind::Command}))) {
                command->deserialize(form);
                codec::encodeAmf3(command->serialize());
                command->execute();
                if (command->isUndoable())
                    command->undo();
                command->dispose();
            }
    }
    RemoteManager::removeAll();
}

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

const FuzzTargets DrawingTargets{"drawing", {{"shape_command", readShapeCommand, shapeCommandSeeds}}};

} // namespace
} // namespace lm::test
