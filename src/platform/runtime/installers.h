#pragma once

#include "platform/runtime/process.h"

namespace lm::runtime {

enum class InstallerKind { Windows, MacPackage, Deb, Rpm };

/// Has the system's own tool check an installer's signature. A file without one fails, and so does every file on a
/// system that lacks the tool.
void verifyInstaller(InstallerKind kind, const QString& path, Callback<bool> answered);

/// The detached command that runs a Windows installer: through `commandProcessor` unless that is empty or would take
/// any of the path for its own syntax.
Command windowsInstallerCommand(const QString& path, const QString& commandProcessor);

} // namespace lm::runtime
