#pragma once

#include "platform/core/object.h"

namespace lm {

namespace nembrel {

/// The general framework's synchronous command; unrelated to `lm::ICommand`.
class ICommand : public Object {
public:
    virtual void execute() = 0;
    virtual void undo() = 0;
    virtual bool isUndoable() const = 0;
};

} // namespace nembrel

/// A stored call, and the base of the shell's commands, which override `execute` and release their own references in
/// `onDispose`. One that waits for an answer calls `holdSelf()`, and `destroy()` when it is done.
class CmdGeneric : public nembrel::ICommand {
public:
    CmdGeneric() = default;
    explicit CmdGeneric(Callback<> call) : _call(std::move(call)) {}
    template <class... Args>
    requires(sizeof...(Args) > 0) CmdGeneric(const Callback<Args...>& function, std::type_identity_t<Args>... arguments)
        : _call(function.with(std::move(arguments)...)) {}

    void execute() override { _call(); }
    void undo() override {}
    bool isUndoable() const override { return false; }

    void destroy() { dispose(); }

protected:
    void onDispose() override {
        _call = nullptr;
        Object::onDispose();
    }

private:
    Callback<> _call;
};

} // namespace lm
