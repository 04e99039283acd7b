#include "drawcanvas/canvas/vector_render_canvas.h"
#include "drawcanvas/draw_canvas.h"
#include "drawcanvas/mementos/mementos.h"
#include "drawcanvas/p2p/pipe.h"
#include "foundation/designpatterns/notification_center.h"
#include "fuzz/targets.h"
#include "platform/codec/amf3.h"
#include "platform/codec/json.h"

namespace lm::test {
namespace {

using namespace drawcanvas;

/// A small canvas, so that each run stays quick; it names its parts as the real one does.
Ref<DrawCanvas> smallCanvas() {
    return make<DrawCanvas>(64);
}

void closeCanvas(const Ref<DrawCanvas>& canvas) {
    canvas->dispose();
    NotificationCenter::dispatchEvent({}, DrawCanvasNotificationType::DISPOSE_ALL);
}

void readCanvasMemento(const QByteArray& input) {
    try {
        const auto memento = CanvasMemento::fromValue(codec::decodeAmf3(input));
        if (!memento)
            return;
        const auto canvas = smallCanvas();
        canvas->canvas()->restoreFromMemento(memento);
        codec::encodeAmf3(memento->toValue());
        closeCanvas(canvas);
    } catch (const Error&) {
    }
}

QByteArrayList canvasMementoSeeds() {
    RenderState state;
    state.blendMode = "normal";
    state.alpha = 0.999;
    state.add({10, 10, 0, 1, 0, 0, 1, 10, 10, 20, 10, 0, 1, 0, 0, 1, 20, 10, 10, 20, 0, 1, 0, 0, 1, 10, 20}, {0, 1, 2});
    RenderState erase = state;
    erase.blendMode = "erase";
    erase.alpha = 1;
    CanvasMemento memento;
    memento.bounds = QRectF(0, 0, 64, 64);
    memento.renderStates = RenderStateList({state, state, erase});
    CanvasMemento empty;
    empty.renderStates = RenderStateList();
    return {codec::encodeAmf3(memento.toValue()), codec::encodeAmf3(empty.toValue())};
}

void readPeerCommand(const QByteArray& input) {
    const auto canvas = smallCanvas();
    Pipe::receiveCommand(input);
    closeCanvas(canvas);
}

QByteArrayList peerCommandSeeds() {
    return {
        R"({"type":"CMDBackgroundColor","id":"a","drawCanvasId":"DrawCanvas_1","backgroundColor":255})",
        R"({"type":"CMDStartDrawVectorMacro","id":"s","macroId":"m","canvasId":"mainCanvas_1","brushControllerId":"mainBrush_1","startPosition":{"x":5,"y":6}})",
        R"({"type":"CMDDrawVector","parentMacroId":"m","canvasId":"mainCanvas_1","from":{"x":5,"y":6},"to":{"x":30,"y":40},"timeStamp":{"offset":3,"startTime":3}})",
        R"({"type":"CMDStopDrawVectorMacro","id":"t","macroId":"m","totalTime":40})",
        R"({"type":"CMDBrushSettings","id":"b","settings":{"size":12,"color":16711680,"alpha":0.5,"blendMode":"erase"}})",
        R"({"type":"CMDClearCanvas","id":"c","canvasId":"DrawCanvas_1","disposeStoredCommands":true})",
        R"({"type":"CMDUndo","drawCanvasId":"DrawCanvas_1"})",
        R"({"type":"CMDMousePointerMove","x":10,"y":20})",
    };
}

const FuzzTargets DrawCanvasTargets{
    "drawcanvas",
    {{"canvas_memento", readCanvasMemento, canvasMementoSeeds}, {"peer_command", readPeerCommand, peerCommandSeeds}}};

} // namespace
} // namespace lm::test
