/*
 * Works out the program's standard folders and resolves relative paths against them. The path
 * functions read the shared record at each call, so a field changed through folders() takes effect
 * at once.
 */
#include "platform/runtime/folders.h"

#include "platform/core/global.h"
#include "platform/runtime/paths.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace lm::runtime {

// Shipped files are found from the executable: a program in /opt/x/bin looks in
// /opt/x/share/lumetras. Qt knows that place only once the application object exists, so the first
// use has to come after it.
Folders::Folders()
    : storage(resolvePath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), "lumetras")),
      installation(resolvePath(QCoreApplication::applicationDirPath(), "../share/lumetras")),
      desktop(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)),
      documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) {}

Folders& folders() {
    static Global<Folders> current;
    return current;
}

QString storagePath(const QString& relativePath) {
    return resolvePath(folders().storage, relativePath);
}

QString installationPath(const QString& relativePath) {
    return resolvePath(folders().installation, relativePath);
}

QString desktopPath(const QString& relativePath) {
    return resolvePath(folders().desktop, relativePath);
}

QString documentsPath(const QString& relativePath) {
    return resolvePath(folders().documents, relativePath);
}

} // namespace lm::runtime
