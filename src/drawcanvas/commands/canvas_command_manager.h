#pragma once

#include "foundation/designpatterns/command.h"

namespace lm::drawcanvas {

class DrawCanvas;

/// The one entry point of every drawing command. In this order: a command is added to the recording being made
/// (except stroke segments and the stop of the recording), handed to the peer pipe when it is a sender, added to the
/// canvas's current history when undoable, and run.
///
/// One instance serves the one canvas root, from the start of its construction to its disposal; meanwhile commands
/// are dropped silently and their callbacks never called.
class CanvasCommandManager final : public Object {
public:
    static void init(DrawCanvas& canvas);
    static CanvasCommandManager* getInstance();
    static void execute(const Ref<ICommand>& command, Callback<> callback = {}) {
        if (auto* manager = getInstance())
            manager->run(command, std::move(callback));
    }

    void run(const Ref<ICommand>& command, Callback<> callback);
    DrawCanvas* canvas() const { return _canvas.get(); }

protected:
    void onDispose() override;

private:
    Weak<DrawCanvas> _canvas;
};

} // namespace lm::drawcanvas
