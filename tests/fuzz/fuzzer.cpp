// fuzzer --target=NAME CORPUS_FOLDER [libFuzzer's options]

#include "fuzz/targets.h"
#include "platform/runtime/files.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// LLVMFuzzerInitialize sets this once, and each input then goes through it unchecked, so
// initialisation must not return while it is null.
const lm::test::FuzzTarget* target = nullptr;

// The temporary folder lasts until the program ends, while the `home` inside it is removed after
// each run.
QString home() {
    static const QTemporaryDir folder;
    return folder.filePath("home");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static const QCoreApplication application(*argc, *argv);
    lm::test::fuzzTimeBounded = true;
    const QStringList arguments = QCoreApplication::arguments();
    for (const auto& each : lm::test::fuzzTargets())
        if (arguments.value(1) == QString("--target=") + each.name)
            target = &each;
    if (!target)
        qFatal("The first argument must be --target= and a name of tests/fuzz/targets.cpp");

    // Seeds get the names seed0, seed1 and so on; without a folder as second argument none are
    // written.
    if (QFileInfo(arguments.value(2)).isDir())
        for (int number = 0; const auto& seed : target->wellFormedInputs(home()))
            lm::runtime::writeFile(QDir(arguments[2]).absoluteFilePath("seed" + QString::number(number++)), seed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
    target->run(QByteArray(data, static_cast<qsizetype>(size)), home());
    return 0;
}
