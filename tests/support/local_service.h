#pragma once

#include <QTemporaryDir>
#include <memory>

class QProcess;

namespace lm::test {

/// The real `lumetras-service`, on a free port and with a data folder of its own, in which "ada" has an account. The
/// test program must depend on that target (`add_dependencies` in its `tests.cmake`).
class LocalService {
public:
    static constexpr auto User = "ada", Password = "analytical engine";

    LocalService();
    ~LocalService();

    /// The same across `stop()` and `start()`.
    const QString& url() const { return _url; }
    void stop();
    void start();

    void addUser(const QString& login, const QString& password, const QString& name);
    /// Runs one of the program's other commands on the same data.
    void run(const QStringList& arguments, const QByteArray& input = {});
    /// Adds a file to what the service publishes: "modules/sample.json".
    void publish(const QString& path, const QByteArray& content);

private:
    std::unique_ptr<QProcess> launch(const QStringList& arguments) const;

    QTemporaryDir _data;
    std::unique_ptr<QProcess> _server;
    QString _url;
};

} // namespace lm::test
