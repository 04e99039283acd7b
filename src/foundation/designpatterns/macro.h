#pragma once

#include "foundation/designpatterns/command.h"

#include <vector>

namespace lm {

using Commands = std::vector<Ref<ICommand>>;

/// An ordered list of commands, which it owns and disposes.
class Macro : public IMacro {
public:
    const Commands& commands() const { return _commands; }
    void setCommands(Commands commands) { _commands = std::move(commands); }

    void add(const Ref<ICommand>& command) override;
    void addAndExecute(const Ref<ICommand>& command, Callback<> callback = {}) override;
    /// Removes the first entry that is this very command.
    void remove(const Ref<ICommand>& command) override;

    /// Executes every command without waiting for any, then calls back.
    void execute(Callback<> callback = {}) override;
    /// A plain macro only notes that it runs.
    void run(Callback<> callback = {}) override;
    void undo(Callback<> = {}) override {}

    bool isExecutable() const override { return true; }
    bool isRunnable() const override { return false; }
    bool isUndoable() const override { return false; }
    bool isRunning() const override { return _isRunning; }

protected:
    void onDispose() override;
    void setIsRunning(bool isRunning) { _isRunning = isRunning; }
    /// Ends the run; its callback is called at most once.
    virtual void onRunEnd();

private:
    Commands _commands;
    Callback<> _runEndCallback;
    bool _isRunning = false;
};

} // namespace lm
