#pragma once

#include "foundation/designpatterns/command_history.h"
#include "platform/core/listener_set.h"

namespace lm::drawcanvas {

class CanvasHistory;

/// Whatever has a current history that replayed commands go to: the canvas root, as the timeline players see it.
class ICanvasHistoryHolder {
public:
    virtual ~ICanvasHistoryHolder() = default;
    virtual CanvasHistory* history() const = 0;
};

/// The undo history of the canvas (10 levels) and of each recording (no limit). The history made last, or the one
/// last made current, is `instance()`; the timeline players add to it.
///
/// A command that a recording holds belongs to the recording: when this history lets go of such a command it only
/// drops its reference, so the recording keeps a live command to replay.
class CanvasHistory : public CommandHistory {
public:
    static CanvasHistory* instance();
    static void setInstance(CanvasHistory* history);

    /// While false, additions are ignored: the command still runs but cannot be undone.
    bool isActive() const { return _isActive; }
    void setIsActive(bool active) { _isActive = active; }

    void add(Ref<ICommand> command) override;
    void addAndExecute(Ref<ICommand> command, Callback<> callback = {}) override;

protected:
    void construct() override;
    void onDispose() override;
    void discard(const Ref<ICommand>& command) override;

private:
    bool _isActive = true;
    ListenerSet::Handle _disposeAll = 0;
};

} // namespace lm::drawcanvas
