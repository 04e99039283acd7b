/*
 * Opens the on-screen keyboard of Windows or macOS by running a small script, and logs what the
 * process reports. On another system, or when the script's interpreter is missing, execute() does
 * nothing.
 */
#include "input/keys/cmd_open_system_softkeyboard.h"

#include "foundation/util/log.h"
#include "foundation/util/system.h"
#include "platform/core/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/process.h"

namespace lm {

using runtime::Process;

namespace {

void start(const runtime::Command& command) {
    const auto process = runtime::startProcess(command);
    // The raw pointer avoids a listener that keeps its own process alive. The Windows interpreter
    // echoes a line before running it, so the name appears in the output as the keyboard starts; a
    // second later the script is ended.
    process->on(Process::OUTPUT, process, [script = process.get()](const QByteArray& chunk) {
        Log::info("process onOutputData", QString::fromUtf8(chunk));
        // The script would wait for the keyboard to close; the keyboard outlives it.
        if (chunk.contains("osk.exe"))
            script->after(1000ms, &Process::kill);
    });
    process->on(Process::ERROR_OUTPUT, process,
                [](const QByteArray& chunk) { Log::info("process onErrorData", QString::fromUtf8(chunk)); });
    process->on(Process::FAILED, process, [](const QString& reason) { Log::info("error", reason); });
    process->on(Process::EXIT, process, [] { Log::info("process", "exit"); });
}

void startWindowsScript() {
    const QString script = runtime::storagePath("tools/keyboard.cmd");
    try {
        // The script is written only when absent, so an existing one is run as it stands.
        if (!runtime::exists(script))
            runtime::writeFile(script, "C:\\Windows\\System32\\osk.exe");
        start({script, {}, {}});
    } catch (const Error& error) {
        Log::info("error", error.message());
    }
}

} // namespace

void CMDOpenSystemSoftkeyboard::execute() {
    if (System::isWindows() && runtime::exists(commandInterpreter))
        startWindowsScript();
    else if (System::isMac() && runtime::exists(scriptRunner))
        start({scriptRunner, {runtime::installationPath("tools/keyboard.applescript")}, runtime::installationPath()});
}

} // namespace lm
