#pragma once

#include "platform/core/object.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lm {

/// The name of one outcome of a promise, and the arguments that its slots receive.
template <class... Args>
struct Action {
    std::string_view name;
};

/// What all promises have in common: they can be disposed.
class IPromise : public Object {};

/// The base of everything that reports through named slots. A subclass pairs a slot method with a trigger:
///
///     static constexpr Action<QString> ON_ERROR{"onError"};
///     Loader& onError(Callback<QString> slot) { storeSlot(ON_ERROR, slot); return *this; }
///     void fail(const QString& text) { execCommand(ON_ERROR, text); }
///
/// Slots run synchronously, in the order added, on every firing. An error in one passes to the trigger's caller.
class AbstractPromise : public IPromise {
public:
    /// The deferred work that `execute` starts. It belongs to the promise and may capture the promise's `this`, but no
    /// other object's: pass a `Callback` for that.
    const std::function<void()>& command() const { return _command; }
    void setCommand(std::function<void()> command) { _command = std::move(command); }
    Millis executionDelay() const { return _executionDelay; }
    /// Never below 1 ms.
    void setExecutionDelay(Millis delay);

    /// While on, a slot added after its action has fired is called at once with the latest arguments. Off by default.
    bool rememberExecutedActions() const { return _rememberExecutedActions; }
    virtual void setRememberExecutedActions(bool remember) { _rememberExecutedActions = remember; }

    bool hasHandlerForAction(std::string_view name) const;
    template <class... Args>
    bool hasHandlerForAction(const Action<Args...>& action) const {
        return hasHandlerForAction(action.name);
    }

    /// Runs the command after the delay, so slots added right after this call are in place. The promise stays alive
    /// until then, and nothing cancels the run, not even `dispose()`. Throws when there is no command.
    void execute();

    /// Drops all slots and remembered firings, and so ends a firing under way. Slots can be added again afterwards.
    void dispose();

protected:
    /// An empty slot is ignored. One added during a firing of its action is not reached by that firing.
    template <class... Args>
    void storeSlot(const Action<Args...>& action, const std::type_identity_t<Callback<Args...>>& slot) {
        if (!slot)
            return;
        const auto state = stateOf(action);
        state->slots.push_back(slot);
        if (const auto remembered = state->remembered)
            std::apply(slot, *remembered);
    }

    template <class... Args>
    void execCommand(const Action<Args...>& action, std::type_identity_t<Args>... arguments) {
        const auto self = ref(this);
        const auto state = stateOf(action);
        state->remembered.reset();
        if (_rememberExecutedActions)
            state->remembered.emplace(arguments...);
        for (const auto& slot : std::vector(state->slots))
            if (!state->isDropped)
                slot(arguments...);
    }

    template <class... Args>
    bool hasExecutedAction(const Action<Args...>& action) const {
        const auto found = _actions.find(action.name);
        return found != _actions.end() && found->second->isRemembered();
    }

    void onDispose() override;

private:
    struct ActionState {
        virtual ~ActionState() = default;
        virtual bool hasSlots() const = 0;
        virtual bool isRemembered() const = 0;

        bool isDropped = false;
    };

    template <class... Args>
    struct ActionStateOf final : ActionState {
        bool hasSlots() const override { return !slots.empty(); }
        bool isRemembered() const override { return remembered.has_value(); }

        std::vector<Callback<Args...>> slots;
        std::optional<std::tuple<Args...>> remembered;
    };

    /// Throws when the name is already in use with other arguments.
    template <class... Args>
    Ref<ActionStateOf<Args...>> stateOf(const Action<Args...>& action) {
        auto& state = _actions[std::string(action.name)];
        if (!state)
            state = std::make_shared<ActionStateOf<Args...>>();
        return {state, &dynamic_cast<ActionStateOf<Args...>&>(*state)};
    }

    void dropActions();

    std::map<std::string, Ref<ActionState>, std::less<>> _actions;
    std::function<void()> _command;
    Millis _executionDelay = 1ms;
    bool _rememberExecutedActions = false;
};

} // namespace lm
