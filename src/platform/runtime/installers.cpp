#include "platform/runtime/installers.h"

#include <QDir>
#include <QRegularExpression>

namespace lm::runtime {

namespace {

Command authenticodeCheck(const QString& path) {
    // The path goes into a script, so it travels in a form that has no characters to escape.
    const QString encoded = QString::fromLatin1(QDir::toNativeSeparators(path).toUtf8().toBase64());
    const QString script = "$file = [Text.Encoding]::UTF8.GetString([Convert]::FromBase64String('" + encoded +
                           "')); if ((Get-AuthenticodeSignature -LiteralPath $file).Status -eq 'Valid') { exit 0 }; "
                           "exit 1";
    return {.program = R"(C:\Windows\System32\WindowsPowerShell\v1.0\powershell.exe)",
            .arguments = {"-NoProfile", "-NonInteractive", "-Command", script}};
}

/// Each ends with 0 for a valid signature only.
Command signatureCheck(InstallerKind kind, const QString& path) {
    switch (kind) {
    case InstallerKind::Windows: return authenticodeCheck(path);
    case InstallerKind::MacPackage:
        return {.program = "/usr/sbin/spctl", .arguments = {"--assess", "--type", "install", path}};
    case InstallerKind::Deb: return {.program = "/usr/bin/debsig-verify", .arguments = {path}};
    case InstallerKind::Rpm: break;
    }
    // By default the tool is content with the digests of an unsigned package.
    return {.program = "/usr/bin/rpmkeys", .arguments = {"--define", "_pkgverify_level all", "--checksig", path}};
}

} // namespace

void verifyInstaller(InstallerKind kind, const QString& path, Callback<bool> answered) {
    const auto tool = startProcess(signatureCheck(kind, path));
    tool->on(Process::EXIT, Owner::none(), [answered](int code) { answered(code == 0); });
    tool->on(Process::FAILED, Owner::none(), [answered] { answered(false); });
}

Command windowsInstallerCommand(const QString& path, const QString& commandProcessor) {
    // Quotes do not protect these: the processor strips the quotes, or expands what stands between them.
    static const QRegularExpression syntax(R"([&<>()@^|%!",;=\x00-\x1F])");
    if (commandProcessor.isEmpty() || path.contains(syntax))
        return {.program = path, .isDetached = true};
    return {.program = commandProcessor, .arguments = {"/c", QDir::toNativeSeparators(path)}, .isDetached = true};
}

} // namespace lm::runtime
