/*
 * Turns outgoing canvas commands into plain values for an installed send hook, and turns a peer's
 * JSON text back into commands that run here. Incoming text is narrowed step by step: its length,
 * its JSON shape, the kind its type is registered under, then the object its id names. Only what
 * passes all of these is filled and run. `sync` is the one user of the bound root and does nothing
 * until `bind` has supplied it together with both hooks.
 */
#include "drawcanvas/p2p/pipe.h"

#include "drawcanvas/actions/macro/draw_macro.h"
#include "drawcanvas/actions/macro/draw_vector_macro.h"
#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/remote/remote_manager.h"
#include "foundation/util/log.h"
#include "platform/codec/json.h"

namespace lm::drawcanvas {
namespace {

// The root is held weakly, so this global does not keep a canvas alive, and `sync` has to lock it
// on each call.
struct PipeRoot {
    Weak<DrawCanvas> canvas;
    Pipe::RootHooks hooks;
};

Global<PipeRoot> pipeRoot;

/// The longest message taken from a peer.
constexpr qsizetype MaxMessage = 4 << 20;

void drop(const QString& why) {
    Log::warning("Pipe", why);
}

} // namespace

void Pipe::bind(Weak<DrawCanvas> canvas, RootHooks hooks) {
    *pipeRoot = {std::move(canvas), hooks};
}

void Pipe::sendCommand(IRemoteCommand& command) {
    // Without a hook the command is not even serialized.
    if (*sendCMD)
        (*sendCMD)(command.serialize());
}

void Pipe::receiveCommand(const QByteArray& text) {
    // Tested before parsing, so an oversized text costs no parse. The limit is 4 << 20 = 4194304
    // bytes, and a message of exactly that length still passes.
    if (text.size() > MaxMessage)
        return drop("a peer's message is too long");
    const Value form = codec::tryParseJson(text);
    if (!form.isMap())
        return drop("a peer's message is not a JSON object");
    const QString type = form["type"].toString();
    if (type.isEmpty())
        return;
    const auto kind = RemoteManager::kindOf(type);
    if (!kind || (*kind != RemoteManager::Kind::Command && *kind != RemoteManager::Kind::Segment))
        return drop("a peer sent an object of a kind that it may not send: " + type);

    // An id that is already live is reused: the message then refills that command instead of
    // making a second one under the same id.
    Ref<Object> object = RemoteManager::getRemoteObjectById(form["id"].toString());
    if (object) {
        const auto* known = dynamic_cast<const ARemoteCommand*>(object.get());
        if (!known || known->remoteType() != type || object->isDisposed())
            return drop("a peer's message names an object of another kind: " + type);
    } else {
        object = RemoteManager::createRemoteInstance(type, {*kind});
    }
    const auto command = as<ARemoteCommand>(object);
    if (!command)
        return drop("a peer sent what is not a command: " + type);
    command->deserialize(form);
    // Set after the form is read, so the command counts as a peer's whatever the form held.
    command->setIsSender(false);
    if (const auto segment = as<CMDDrawVector>(command)) {
        // A segment goes to its stroke, which stamps it and draws it.
        if (const auto stroke = std::dynamic_pointer_cast<DrawVectorMacro>(segment->parentMacro()))
            stroke->drawFromTo(segment->from, segment->to);
        return;
    }
    if (const auto segment = as<CMDDraw>(command)) {
        if (const auto stroke = std::dynamic_pointer_cast<DrawMacro>(segment->parentMacro()))
            stroke->drawFromTo(segment->from, segment->to);
        return;
    }
    CanvasCommandManager::execute(command);
}

void Pipe::sync() {
    const auto& [root, hooks] = *pipeRoot;
    const auto canvas = root.lock();
    if (!canvas || !hooks.remoteId || !hooks.brush)
        return;
    const auto command = make<CMDSync>();
    command->setIsSender(true);
    command->canvasId = hooks.remoteId(*canvas);
    // Without a brush the command still goes out, with its brush id and settings left as they were
    // made.
    if (auto* brush = hooks.brush(*canvas)) {
        command->brushId = brush->remoteId();
        command->settings = brush->settings();
    }
    CanvasCommandManager::execute(command);
}

} // namespace lm::drawcanvas
