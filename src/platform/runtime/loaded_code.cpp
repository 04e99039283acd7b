#include "platform/runtime/loaded_code.h"

#include "platform/codec/digests.h"
#include "platform/core/errors.h"
#include "platform/runtime/files.h"

#include <QLibrary>
#include <QTemporaryDir>

namespace lm::runtime {

QFunctionPointer loadFunction(const QByteArray& library, const char* name) {
    // Not a `Global`: like the code itself, this outlasts a run.
    static auto& loaded = *new std::map<QByteArray, std::unique_ptr<QLibrary>>;
    const QByteArray digest = codec::sha256(library).toHex();
    auto& code = loaded[digest];
    if (!code) {
        // A private copy, so that what runs is what the caller has checked.
        const QTemporaryDir folder;
        if (!folder.isValid())
            throw Error("loadFunction: " + folder.errorString());
        auto attempt = std::make_unique<QLibrary>(folder.filePath(digest + ".so"));
        writeFile(attempt->fileName(), library, FileAccess::OwnerOnly);
        attempt->setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!attempt->load())
            throw Error("loadFunction: " + attempt->errorString());
        code = std::move(attempt);
    }
    if (const QFunctionPointer function = code->resolve(name))
        return function;
    throw Error("loadFunction: " + code->errorString());
}

} // namespace lm::runtime
