/*
 * Keeps commands in order, links each added one back to the macro and disposes them along with it.
 * Executing passes through the whole list at once, whereas a run lasts until onRunEnd is called.
 */
#include "foundation/designpatterns/macro.h"

#include <algorithm>

namespace lm {

void Macro::add(const Ref<ICommand>& command) {
    command->setParentMacro(this);
    _commands.push_back(command);
}

void Macro::addAndExecute(const Ref<ICommand>& command, Callback<> callback) {
    add(command);
    command->execute(std::move(callback));
}

void Macro::remove(const Ref<ICommand>& command) {
    if (const auto found = std::ranges::find(_commands, command); found != _commands.end())
        _commands.erase(found);
}

void Macro::execute(Callback<> callback) {
    // Walks a copy, since a command may remove itself or others from the macro while it executes.
    // One disposed on the way is still in the copy and is skipped.
    for (const auto& command : Commands(_commands))
        if (!command->isDisposed())
            command->execute();
    callback();
}

void Macro::run(Callback<> callback) {
    _isRunning = true;
    _runEndCallback = std::move(callback);
}

void Macro::onRunEnd() {
    _isRunning = false;
    // The callback is taken out before it is called, so it can start a new run whose own callback
    // is not overwritten.
    std::exchange(_runEndCallback, nullptr)();
}

void Macro::onDispose() {
    // The list is detached first because a disposed command may call remove on this macro, which
    // would otherwise erase from the vector being walked.
    for (const auto& command : std::exchange(_commands, {}))
        command->dispose();
    _runEndCallback = nullptr;
    IMacro::onDispose();
}

} // namespace lm
