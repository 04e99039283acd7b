#pragma once

#include "foundation/designpatterns/command.h"

namespace lm::drawcanvas {

class CanvasHistory;
class DrawCanvas;
class IRemoteCommand;

/// A stroke as the entry point sees it: it enters the history once, under its id, and then takes its segments.
class ICanvasStroke {
public:
    virtual ~ICanvasStroke() = default;
    /// Begins taking segments: the stroke's own `startRecording`.
    virtual void startStroke() = 0;
};

/// The one entry point of every drawing command. In this order: a command is added to the recording being made
/// (except stroke segments and the stop of the recording), handed to the peer pipe when it is a sender, added to the
/// canvas's current history when undoable, and run.
///
/// One instance serves the one canvas root, from the start of its construction to its disposal; meanwhile commands
/// are dropped silently and their callbacks never called.
class CanvasCommandManager final : public Object {
public:
    /// What the entry point asks of the root and of the parts above it, in the order of `run`.
    struct RootHooks {
        /// Hands the command to the recording that the root's recorder is making, if it is making one.
        void (*record)(DrawCanvas& root, const Ref<ICommand>& command) = nullptr;
        void (*send)(IRemoteCommand& command) = nullptr;
        CanvasHistory* (*history)(DrawCanvas& root) = nullptr;
    };

    /// Binds the entry point to the root and fills `RootHooks`; defined beside the root, which stands above it.
    static void init(DrawCanvas& canvas);
    static CanvasCommandManager* getInstance();
    static void execute(const Ref<ICommand>& command, Callback<> callback = {}) {
        if (auto* manager = getInstance())
            manager->run(command, std::move(callback));
    }

    void run(const Ref<ICommand>& command, Callback<> callback);
    /// What `init` does once it has the root's hooks.
    static void bind(Weak<DrawCanvas> canvas, RootHooks hooks);
    DrawCanvas* canvas() const { return _canvas.get(); }

protected:
    void onDispose() override;

private:
    Weak<DrawCanvas> _canvas;
    RootHooks _hooks;
};

} // namespace lm::drawcanvas
