/// lesson-tool: works on the content of lessons.
///
///     lesson-tool dump FILE     prints a scene file's header, blocks and tree; exits with 1 when it cannot be read

#include "scene_dump.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3 || arguments[1] != "dump") {
        err << "usage: lesson-tool dump FILE\n";
        return 2;
    }
    QFile file(arguments[2]);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "lesson-tool: cannot read " << arguments[2] << ": " << file.errorString() << "\n";
        return 1;
    }
    return lm::tools::dumpScene(file.readAll(), out) ? 0 : 1;
}
