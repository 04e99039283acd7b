/*
 * Runs stored canvas drawings and peer commands through the drawing code without a window. A
 * memento goes from AMF3 to render states, through the merge and a painter, and back to AMF3,
 * while a command goes as JSON straight to the pipe. Commands need their types registered before
 * the pipe receives them, and RemoteManager is static, so it is emptied after each input to keep
 * one input from affecting the next.
 */
#include "drawcanvas/canvas/vector_render_canvas.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/mementos/mementos.h"
#include "drawcanvas/p2p/pipe.h"
#include "drawcanvas/remote/remote_manager.h"
#include "fuzz/targets.h"
#include "platform/codec/amf3.h"
#include "platform/display/triangle_mesh.h"

#include <QPainter>

namespace lm::test {
namespace {

using namespace drawcanvas;

/// A stored canvas drawing: read, merged as a restore merges it, drawn and written again.
void readCanvasMemento(const QByteArray& input) {
    // An Error from any step, from decoding to encoding, is an accepted end for an input.
    try {
        const auto memento = CanvasMemento::fromValue(codec::decodeAmf3(input));
        if (!memento || !memento->renderStates)
            return;
        const RenderStateList merged = VectorRenderCanvas::copyRenderStates(*memento->renderStates);
        QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        // At this scale the 64 pixels span about 2133 canvas units, so a vertex at x = 1000 lands
        // on pixel 30.
        painter.scale(0.03, 0.03);
        // One mesh serves all the states; vertices and indices are both replaced before each
        // render, so no state is drawn with the indices of another.
        const auto mesh = make<display::TriangleMesh>();
        merged.forEach([&](const RenderState& state) {
            mesh->setVertices(state.vertices());
            mesh->setIndices(state.indices());
            mesh->render(painter);
        });
        // Painting is finished before the encoding starts. If an exception leaves earlier, the
        // painter is still destroyed before the picture it paints on, because it is declared after
        // it.
        painter.end();
        // Encodes the memento as it was read, not the merged list, so writing is tried on the
        // states as they were stored.
        codec::encodeAmf3(memento->toValue());
    } catch (const Error&) {
    }
}

QByteArrayList canvasMementoSeeds() {
    RenderState state;
    state.blendMode = "normal";
    state.alpha = 0.999;
    // Nine numbers for each of three vertices, starting with x and y and ending with the same pair
    // again: the corners are (10, 10), (20, 10) and (10, 20), joined by the indices into one
    // triangle.
    state.add({10, 10, 0, 1, 0, 0, 1, 10, 10, 20, 10, 0, 1, 0, 0, 1, 20, 10, 10, 20, 0, 1, 0, 0, 1, 10, 20}, {0, 1, 2});
    RenderState erase = state;
    erase.blendMode = "erase";
    erase.alpha = 1;
    CanvasMemento memento;
    memento.bounds = QRectF(0, 0, 64, 64);
    // Two equal neighbours, then a state with another blend mode and alpha, so that the merge
    // meets both cases.
    memento.renderStates = RenderStateList({state, state, erase});
    CanvasMemento empty;
    // A list with no states is not the same as a missing list, which the reader turns away before
    // painting.
    empty.renderStates = RenderStateList();
    return {codec::encodeAmf3(memento.toValue()), codec::encodeAmf3(empty.toValue())};
}

/// A command from a peer, read as the pipe reads it. Without a canvas root nothing runs it: this is the reading.
void readPeerCommand(const QByteArray& input) {
    registerCommandTypes();
    Pipe::receiveCommand(input);
    // The same bytes again, so that the second reading meets whatever the first one left behind.
    // The clearing therefore comes after both, not between them.
    Pipe::receiveCommand(input);
    RemoteManager::removeAll();
}

// Each string is an input by itself, not a step in one conversation: the start, draw and stop that
// share the macro id m arrive in separate calls, with RemoteManager emptied in between.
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
        R"({"type":"DrawVectorMacro","id":"m2","commands":[{"type":"CMDDrawVector","to":{"x":1,"y":2}}],"timeStamps":[{"offset":1,"startTime":1}],"positions":[1,2],"totalTime":5})",
        R"({"type":"CMDStartDrawMacro","id":"s1","macroId":"b1","canvasId":"mainCanvas_1","brushControllerId":"mainBrush_1"})",
        R"({"type":"CMDDraw","parentMacroId":"b1","canvasId":"mainCanvas_1","brushControllerId":"mainBrush_1","from":{"x":5,"y":6},"to":{"x":90,"y":40},"timeStamp":{"offset":3,"startTime":3}})",
        R"({"type":"CMDStopDrawMacro","id":"t1","macroId":"b1","totalTime":40})",
        R"({"type":"DrawMacro","id":"b2","commands":[{"type":"CMDDraw","from":{"x":0,"y":0},"to":{"x":1,"y":2}}],"timeStamps":[{"offset":1,"startTime":1}],"drawedBounds":{"x":0,"y":0,"width":40,"height":40},"totalTime":5})",
    };
}

const FuzzTargets DrawCanvasTargets{
    "drawcanvas",
    {{"canvas_memento", readCanvasMemento, canvasMementoSeeds}, {"peer_command", readPeerCommand, peerCommandSeeds}}};

} // namespace
} // namespace lm::test
