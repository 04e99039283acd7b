#pragma once

#include "foundation/designpatterns/command.h"
#include "platform/core/event_dispatcher.h"

#include <deque>

namespace lm {

struct HistoryEventData;

/// What a `CommandHistory` raises after each change.
struct HistoryEvent {
    static constexpr EventType<HistoryEventData> ON_UNDO{"on_undo"};
    static constexpr EventType<HistoryEventData> ON_REDO{"on_redo"};
    static constexpr EventType<HistoryEventData> ADDED{"on_added_to_stack"};
    static constexpr EventType<HistoryEventData> ADDED_AND_EXECUTED{"on_added_to_stack_and_executed"};
    static constexpr EventType<HistoryEventData> CLEAR{"on_cleared_stack"};
};

struct HistoryEventData {
    int countUndoables = 0;
    int countRedoables = 0;
    /// Null after `clear`.
    Ref<ICommand> command;
    EventName eventAction;

    bool isUndo() const { return eventAction == HistoryEvent::ON_UNDO; }
    bool isRedo() const { return eventAction == HistoryEvent::ON_REDO; }
    bool isClear() const { return eventAction == HistoryEvent::CLEAR; }
    bool isAdded() const { return eventAction == HistoryEvent::ADDED; }
    bool isAddedAndExecuted() const { return eventAction == HistoryEvent::ADDED_AND_EXECUTED; }
};

/// The undo and redo stacks. The history owns its commands and disposes those that it discards.
class CommandHistory : public EventDispatcher {
public:
    /// Takes a command that has already been executed.
    virtual void add(Ref<ICommand> command);
    virtual void addAndExecute(Ref<ICommand> command, Callback<> callback = {});
    /// Both answer the command that changed stacks, or null. One that is not undoable moves without being undone.
    virtual Ref<ICommand> undo(Callback<> callback = {});
    virtual Ref<ICommand> redo(Callback<> callback = {});
    virtual void clear(bool disposeStoredCommands = true);

    Ref<ICommand> getLatest() const { return _undoables.empty() ? nullptr : _undoables.back(); }
    int countUndoables() const { return static_cast<int>(_undoables.size()); }
    int countRedoables() const { return static_cast<int>(_redoables.size()); }

    /// The most commands that can be undone; 0 is no limit. A lower limit applies at once, without an event.
    int undoLevels() const { return _undoLevels; }
    void setUndoLevels(int levels);

protected:
    using Stack = std::deque<Ref<ICommand>>;

    void onDispose() override;
    /// Disposes and removes every command that could be redone.
    virtual void resetUndoList();
    /// Called for every command that the history lets go of for good: past its levels, with the redo list, on a clear
    /// that disposes and on its own disposal. It disposes the command; an override may leave one alive that something
    /// else still holds.
    virtual void discard(const Ref<ICommand>& command) { command->dispose(); }
    /// Oldest first.
    const Stack& undoables() const { return _undoables; }

private:
    void applyLevelLimit();
    void discardAll(Stack& stack);
    void announce(const EventType<HistoryEventData>& type, const Ref<ICommand>& command);

    Stack _undoables;
    Stack _redoables;
    int _undoLevels = 0;
};

} // namespace lm
