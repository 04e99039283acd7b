#pragma once

#include "foundation/designpatterns/cmd_generic.h"

namespace lm {

/// Opens the on-screen keyboard of Windows or macOS; elsewhere it does nothing. Failures are only logged.
class CMDOpenSystemSoftkeyboard : public CmdGeneric {
public:
    void execute() override;

    /// The programs that run the two systems' scripts; nothing is started when the one needed is missing.
    QString commandInterpreter = QStringLiteral("C:\\Windows\\System32\\cmd.exe");
    QString scriptRunner = QStringLiteral("/usr/bin/osascript");
};

} // namespace lm
