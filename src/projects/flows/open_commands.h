#pragma once

/// The actions that leave the running module's project for another. Each first offers to save unsaved changes, and
/// does nothing when the user backs out or the save fails. None needs to be kept after `execute`.

#include "foundation/designpatterns/cmd_generic.h"

namespace lm {

/// Shows the chooser that suits the device and the network.
class CMDOpenFileChooser final : public CmdGeneric {
public:
    void execute() override;
};

/// Shows the module's templates; for a module without any, starts an empty project.
class CMDOpenTemplatesOrNewProject final : public CmdGeneric {
public:
    void execute() override;
};

class CMDCreateNewProject final : public CmdGeneric {
public:
    void execute() override;
};

} // namespace lm
