/*
 * Starts a promise's command after its delay, and drops its action states by emptying the map and
 * flagging each one.
 */
#include "foundation/react/abstract_promise.h"

#include "platform/core/errors.h"

#include <algorithm>

namespace lm {

void AbstractPromise::setExecutionDelay(Millis delay) {
    _executionDelay = std::max<Millis>(delay, 1ms);
}

bool AbstractPromise::hasHandlerForAction(std::string_view name) const {
    const auto found = _actions.find(name);
    return found != _actions.end() && found->second->hasSlots();
}

void AbstractPromise::execute() {
    if (!_command)
        throw Error("You must provide a command before calling execute.");
    // Works on a copy of the command, so a later `setCommand` does not change this run.
    Clock::after(_executionDelay, {Owner::none(), [self = shared_from_this(), command = _command] { command(); }});
}

// Slots can be added after disposal, so a repeated call must still drop them.
void AbstractPromise::dispose() {
    if (isDisposed())
        dropActions();
    else
        IPromise::dispose();
}

void AbstractPromise::onDispose() {
    dropActions();
    IPromise::onDispose();
}

void AbstractPromise::dropActions() {
    // The flag stops a firing that still holds its state.
    for (const auto& [name, state] : std::exchange(_actions, {}))
        state->isDropped = true;
}

} // namespace lm
