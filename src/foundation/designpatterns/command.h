#pragma once

#include "platform/core/object.h"

namespace lm {

class IMacro;

/// A piece of work that is started later and reports its end through a callback. Macros and the history hold these.
class ICommand : public Object {
public:
    /// The macro that holds this command, or null.
    Ref<IMacro> parentMacro() const;
    void setParentMacro(Weak<IMacro> macro) { _parentMacro = std::move(macro); }

    virtual bool isExecutable() const = 0;
    /// Whether the command is started with `run` rather than `execute`.
    virtual bool isRunnable() const = 0;
    virtual bool isUndoable() const = 0;

    virtual void execute(Callback<> callback = {}) = 0;
    /// Starts a timed run; the callback is called when it has ended.
    virtual void run(Callback<> callback = {}) = 0;
    virtual void undo(Callback<> callback = {}) = 0;

protected:
    void onDispose() override;

private:
    Weak<IMacro> _parentMacro;
};

/// A command that holds commands.
class IMacro : public ICommand {
public:
    virtual void add(const Ref<ICommand>& command) = 0;
    virtual void addAndExecute(const Ref<ICommand>& command, Callback<> callback = {}) = 0;
    virtual void remove(const Ref<ICommand>& command) = 0;
    virtual bool isRunning() const = 0;
};

/// The base of commands with a unique id. It does nothing by itself, and never calls a callback: an override must.
/// Disposing the command takes it out of its macro.
class ACommand : public ICommand {
public:
    const QString& id() const { return _id; }
    /// Overrides also see the generated id, during `make`.
    virtual void setId(const QString& id) { _id = id; }

    bool isExecutable() const override { return false; }
    bool isRunnable() const override { return false; }
    bool isUndoable() const override { return false; }

    void execute(Callback<> = {}) override {}
    void run(Callback<> = {}) override {}
    void undo(Callback<> = {}) override {}

protected:
    void construct() override;
    void onDispose() override;

private:
    QString _id;
};

/// A manager that decides how to run the commands handed to it.
class ICommandFacade {
public:
    virtual ~ICommandFacade() = default;
    virtual void execute(const Ref<ICommand>& command, Callback<> callback = {}) = 0;
};

} // namespace lm
