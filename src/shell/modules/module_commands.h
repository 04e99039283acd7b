#pragma once

#include "foundation/designpatterns/cmd_generic.h"
#include "foundation/designpatterns/command.h"
#include "model/records/module_info.h"
#include "platform/core/value.h"

namespace lm {

/// Shows the application screen with a module, once the running one and the user have agreed. It runs once.
class CMDOpenModule final : public CmdGeneric {
public:
    /// The properties reach the module as its `moduleProperties()`.
    explicit CMDOpenModule(Ref<ModuleInfo> module, Value properties = {});

    void execute() override;

private:
    void onDispose() override;

    Ref<ModuleInfo> _module;
    Value _properties;
};

/// Leaves the running module for the screen before it, offering to save first. It never calls its callback.
class CMDExitApplicationModule final : public ACommand {
public:
    bool isExecutable() const override { return true; }
    void execute(Callback<> = {}) override;
};

/// Receives the files with which the system starts or calls the program, and opens one as soon as the shell accepts it.
struct ApplicationInvokation {
    ApplicationInvokation() = delete;

    static void init();
    /// The file that is waiting to be opened, or the empty text.
    static QString CLICKED_FILE();
    static void reset();
};

} // namespace lm
