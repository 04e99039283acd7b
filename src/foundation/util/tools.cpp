/*
 * Finds the MP3 encoder for the current platform and runs small file jobs. On macOS and Windows
 * `LAME` copies the shipped encoder to storage and keeps its path in `extractedEncoder`, which
 * `cleanUp` reads to know what to delete. `FileUtil` works apart from that state.
 */
#include "foundation/util/tools.h"

#include "foundation/util/log.h"
#include "foundation/util/system.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/process.h"

namespace lm {
namespace {

Global<QString> extractedEncoder;

QString extractEncoder(const QString& shippedName, const QString& ending) {
    const QString shipped = runtime::installationPath("tools/" + shippedName);
    const QString target = runtime::storagePath("tools/lame" + ending);
    // The write is atomic, so a file that is already there is whole and executable.
    if (runtime::exists(target))
        return target;
    // With neither a copy nor a shipped file the path is empty, which `LAME` takes as not
    // extracted yet, so its next call tries again.
    if (!runtime::exists(shipped))
        return {};
    runtime::writeFile(target, runtime::readFile(shipped), runtime::FileAccess::Executable);
    return target;
}

void logChmodFailure(const QString& text) {
    Log::error("FileUtil.onExitError(event)", text);
}

} // namespace

QString Tools::LAME() {
    if (!extractedEncoder->isEmpty())
        return extractedEncoder;
    if (System::isMac())
        extractedEncoder = extractEncoder("Mac_Lame", ".bin");
    else if (System::isWindows())
        extractedEncoder = extractEncoder("Win_Lame", ".exe");
    else if (System::isDesktop())
        return runtime::findProgram("lame");
    return extractedEncoder;
}

void Tools::cleanUp() {
    // The path is cleared along with the file, so a later `LAME` extracts the encoder again.
    if (const QString path = std::exchange(*extractedEncoder, {}); !path.isEmpty())
        runtime::tryRemovePath(path);
}

void FileUtil::chmod(const QString& path, const QString& mode) {
    const auto process = runtime::startProcess({"chmod", {mode, path}});
    process->on(runtime::Process::FAILED, Owner::none(), logChmodFailure);
    // `path` is captured by value because the handler can run after `chmod` has returned.
    process->on(runtime::Process::EXIT, Owner::none(), [path](int code) {
        if (code != 0)
            logChmodFailure(QString("chmod of %1 ended with exit code %2").arg(path, QString::number(code)));
    });
}

QStringList FileUtil::getDirContent(const QString& folder) {
    return runtime::listDirectory(folder);
}

} // namespace lm
