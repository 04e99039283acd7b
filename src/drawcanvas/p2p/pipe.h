#pragma once

#include "platform/core/global.h"
#include "platform/core/value.h"

#include <functional>

namespace lm::drawcanvas {

class BrushController;
class DrawCanvas;
class IRemoteCommand;

/// The canvas's link to a paired peer. Nothing installs a send hook in this program, so no command leaves it; a
/// transport that mirrors canvases sets `sendCMD` and hands what it receives to `receiveCommand`.
struct Pipe {
    Pipe() = delete;

    static inline Global<std::function<void(const Value&)>> sendCMD;

    /// What the pipe asks of the root, which stands above it, for `sync`.
    struct RootHooks {
        QString (*remoteId)(DrawCanvas& root) = nullptr;
        BrushController* (*brush)(DrawCanvas& root) = nullptr;
    };

    /// Binds the pipe to the root and fills `RootHooks`; defined beside the root.
    static void init(DrawCanvas& canvas);
    /// What `init` does once it has the root's hooks.
    static void bind(Weak<DrawCanvas> canvas, RootHooks hooks);
    static void sendCommand(IRemoteCommand& command);
    /// Runs a command received as JSON text. Only commands are made, only of a kind that may come from a peer, and an
    /// id that names something of another kind is refused; anything else is dropped and logged.
    static void receiveCommand(const QByteArray& text);
    static void sync();
};

} // namespace lm::drawcanvas
