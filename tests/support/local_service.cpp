/*
 * Runs the service program that lies beside the test program as a child process on one data
 * folder. A one-off run adds the default user before the server starts, and the server's first
 * output line becomes the address. Problems with these processes are reported as test failures.
 */
#include "support/local_service.h"

#include "platform/runtime/files.h"

#include <QCoreApplication>
#include <QProcess>
#include <csignal>
#include <gmock/gmock.h>
#include <sys/prctl.h>

namespace lm::test {

LocalService::LocalService() {
    addUser(User, Password, "Ada Lovelace");
    start();
}

LocalService::~LocalService() {
    stop();
}

std::unique_ptr<QProcess> LocalService::launch(const QStringList& arguments) const {
    auto process = std::make_unique<QProcess>();
    // Only errors are forwarded; standard output stays readable, since `start` takes the address
    // from it.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test program that crashes must not leave the service behind: it would hold the test runner's output open.
    process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process->start(QCoreApplication::applicationDirPath() + "/lumetras-service",
                   arguments + QStringList{"--data", _data.path()});
    return process;
}

void LocalService::start() {
    // Asks for port 0 while `_url` names none, and for the former port on a later start.
    _server = launch({"serve", "--port", QString::number(QUrl(_url).port(0))});
    // Output may arrive in pieces, so it waits for a whole line.
    while (!_server->canReadLine())
        ASSERT_TRUE(_server->waitForReadyRead(60'000)) << "The service did not start";
    _url = _server->readLine().trimmed();
}

void LocalService::stop() {
    // Emptying `_server` first makes a second stop, such as the destructor's, do nothing.
    if (const auto server = std::exchange(_server, nullptr)) {
        server->terminate();
        EXPECT_TRUE(server->waitForFinished(60'000));
        EXPECT_EQ(server->exitCode(), 0);
    }
}

void LocalService::addUser(const QString& login, const QString& password, const QString& name) {
    run({"add-user", login, "--name", name, "--institution", "Hilltop School", "--password-stdin"}, password.toUtf8());
}

void LocalService::run(const QStringList& arguments, const QByteArray& input) {
    const auto process = launch(arguments);
    process->write(input);
    // Marks the end of the input for a command that reads it.
    process->closeWriteChannel();
    EXPECT_TRUE(process->waitForFinished(60'000));
    EXPECT_EQ(process->exitCode(), 0);
}

void LocalService::publish(const QString& path, const QByteArray& content) {
    runtime::writeFile(_data.filePath("content/" + path), content);
}

} // namespace lm::test
