/*
 * Moves commands between two stacks whose newest entries are at the back. Adding empties the redo
 * stack and then trims the undo stack from its front, while undo and redo carry one command
 * across. Each of these, like a clear, ends by announcing the new counts.
 */
#include "foundation/designpatterns/command_history.h"

namespace lm {
namespace {

Ref<ICommand> pop(std::deque<Ref<ICommand>>& stack) {
    if (stack.empty())
        return nullptr;
    auto command = std::move(stack.back());
    stack.pop_back();
    return command;
}

} // namespace

void CommandHistory::discardAll(Stack& stack) {
    // The stack is emptied before the first command is discarded, so code that runs during a
    // disposal finds it empty and cannot disturb the loop.
    for (const auto& command : std::exchange(stack, {}))
        discard(command);
}

void CommandHistory::add(Ref<ICommand> command) {
    _undoables.push_back(command);
    resetUndoList();
    applyLevelLimit();
    announce(HistoryEvent::ADDED, command);
}

void CommandHistory::addAndExecute(Ref<ICommand> command, Callback<> callback) {
    _undoables.push_back(command);
    // The command is already the latest undoable while it executes, but the old redo list stands
    // until this returns.
    command->execute(std::move(callback));
    resetUndoList();
    applyLevelLimit();
    announce(HistoryEvent::ADDED_AND_EXECUTED, command);
}

Ref<ICommand> CommandHistory::undo(Callback<> callback) {
    const auto command = pop(_undoables);
    if (!command)
        return nullptr;
    if (command->isUndoable())
        command->undo(std::move(callback));
    // Pushed only after the undo call, so a callback that runs within that call finds the command
    // in neither stack.
    _redoables.push_back(command);
    announce(HistoryEvent::ON_UNDO, command);
    return command;
}

Ref<ICommand> CommandHistory::redo(Callback<> callback) {
    const auto command = pop(_redoables);
    if (!command)
        return nullptr;
    command->execute(std::move(callback));
    _undoables.push_back(command);
    announce(HistoryEvent::ON_REDO, command);
    return command;
}

void CommandHistory::clear(bool disposeStoredCommands) {
    if (disposeStoredCommands) {
        discardAll(_undoables);
        discardAll(_redoables);
    }
    // These matter when nothing was discarded: the references are dropped and the commands are not
    // disposed.
    _undoables.clear();
    _redoables.clear();
    announce(HistoryEvent::CLEAR, nullptr);
}

void CommandHistory::setUndoLevels(int levels) {
    _undoLevels = levels;
    applyLevelLimit();
}

void CommandHistory::resetUndoList() {
    discardAll(_redoables);
}

void CommandHistory::applyLevelLimit() {
    // With a limit of 10 and 12 undoables the two oldest go; with 0 the loop never starts.
    while (_undoLevels > 0 && countUndoables() > _undoLevels) {
        const auto oldest = std::move(_undoables.front());
        _undoables.pop_front();
        discard(oldest);
    }
}

void CommandHistory::announce(const EventType<HistoryEventData>& type, const Ref<ICommand>& command) {
    dispatch(type, {countUndoables(), countRedoables(), command, type});
}

void CommandHistory::onDispose() {
    discardAll(_undoables);
    discardAll(_redoables);
    EventDispatcher::onDispose();
}

} // namespace lm
