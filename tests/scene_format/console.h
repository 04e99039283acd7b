#pragma once

#include <QStringList>
#include <QtGlobal>

namespace lm::scene::test {

/// Keeps what is printed to the console while it lives, in place of printing it.
struct Console {
    Console() { lines().clear(); }
    ~Console() { qInstallMessageHandler(former); }
    static QStringList& lines() {
        static QStringList printed;
        return printed;
    }
    QtMessageHandler former =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { lines() << text; });
};

} // namespace lm::scene::test
