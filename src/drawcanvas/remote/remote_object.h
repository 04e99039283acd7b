#pragma once

#include "foundation/designpatterns/command.h"
#include "foundation/designpatterns/timed_macro.h"
#include "platform/core/value.h"

namespace lm::drawcanvas {

/// Something of the drawing canvas that a peer or a recording names by id and rebuilds from a plain form.
class IRemoteObject {
public:
    virtual ~IRemoteObject() = default;

    /// Empty until the object has one.
    virtual QString remoteId() const = 0;
    /// A map with `type` (the name its class is registered under) and `id` beside its own fields; null for an object
    /// that has no plain form.
    virtual Value serialize() { return nullptr; }
    /// Fills the object from such a map. The map comes from outside: a reader checks what it takes.
    virtual void deserialize(const Value&) {}
};

/// A remote object that is also a command. A sender is a command that the local user's own input made; a command
/// rebuilt from a plain form never is.
class IRemoteCommand : public IRemoteObject {
public:
    virtual bool isSender() const = 0;
    virtual void setIsSender(bool isSender) = 0;
};

/// The base of the canvas's commands. Each enters the live-object registry under its id as it is made, and leaves it
/// when disposed, so that a finished command cannot be found and run again.
class ARemoteCommand : public ACommand, public IRemoteCommand {
public:
    QString remoteId() const override { return id(); }
    /// Takes the id over from whatever live object held it, and leaves the old one.
    void setId(const QString& id) override;

    bool isSender() const override { return _isSender; }
    void setIsSender(bool isSender) override { _isSender = isSender; }

    /// The registered name of the class: the `type` of the plain form.
    virtual QString remoteType() const = 0;
    /// `type` and `id`; subclasses add their fields.
    Value serialize() override;

protected:
    void onDispose() override;

    bool _isSender = false;
};

/// The stored form of a timed macro's commands: their plain forms in order, and their stamps beside them. A command
/// that is disposed or has no plain form is left out with its stamp.
struct StoredCommands {
    Value commands;
    Value timeStamps;
};
StoredCommands storedCommands(const std::vector<MacroTimeStamp>& stamps);

} // namespace lm::drawcanvas
