/// lesson-tool: works on the content of lessons.
///
///     lesson-tool dump FILE             prints a scene file's header, blocks and tree; exits with 1 when it cannot be
///     read
///     lesson-tool make-sample FOLDER    writes the sample lesson module "praxel": its app data and its models
///     lesson-tool make-damaged FOLDER   writes the tests' damaged models of "praxel", with a catalogue that lists them

#include "platform/core/global.h"
#include "sample_lessons.h"
#include "scene_dump.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

int makeSample(int argc, char** argv, const QString& command, const QString& folder) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTextStream err(stderr);
    const bool made = command == "make-sample" ? lm::tools::makeSampleLessons(folder, err)
                                               : lm::tools::makeDamagedLessons(folder, err);
    lm::resetGlobals();
    return made ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() == 3 && (arguments[1] == "make-sample" || arguments[1] == "make-damaged"))
        return makeSample(argc, argv, arguments[1], arguments[2]);
    if (arguments.size() != 3 || arguments[1] != "dump") {
        err << "usage: lesson-tool dump FILE | lesson-tool make-sample FOLDER | lesson-tool make-damaged FOLDER\n";
        return 2;
    }
    QCoreApplication application(argc, argv);
    QFile file(arguments[2]);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "lesson-tool: cannot read " << arguments[2] << ": " << file.errorString() << "\n";
        return 1;
    }
    return lm::tools::dumpScene(file.readAll(), out) ? 0 : 1;
}
