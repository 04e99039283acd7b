#pragma once

#include <QByteArray>
#include <QMap>

#include <functional>
#include <memory>
#include <vector>

namespace lm::test {

/// A real HTTP server on a free loopback port, with scripted answers. An unscripted path answers 404.
///
///     TestServer server;
///     server.answer("/api/login", {.body = R"({"code":200})"});
///     command->execute();
///     ASSERT_TRUE(waitUntil([&] { return isDone; }));
///     EXPECT_EQ(server.requests().back().header("Api-Token"), "abc");
class TestServer {
public:
    enum class Delivery {
        Whole,
        Stalls, ///< sends half of the body, then nothing until `release`
        Cuts,   ///< sends half of the body, then closes the connection
    };

    struct Answer {
        int status = 200;
        QByteArray body;
        QString contentType = "application/json";
        QMap<QString, QString> headers;
        Delivery delivery = Delivery::Whole;
    };

    struct Part {
        QString fileName;
        QByteArray content;
    };

    struct Request {
        QString method;
        QString path;                   ///< decoded, without the query
        QString target;                 ///< as it was sent
        QByteArray body;                ///< empty for a multipart form
        QMap<QString, QString> fields;  ///< of the query or a URL-encoded form
        QMap<QString, Part> parts;      ///< of a multipart form
        QMap<QString, QString> headers; ///< by lower-case name

        QString header(const QString& name) const { return headers.value(name.toLower()); }
    };

    TestServer();
    ~TestServer();

    /// "http://127.0.0.1:<port>" followed by the path.
    QString url(const QString& path = {}) const;

    /// For every later request of that path, whatever its method.
    void answer(const QString& path, Answer answer);
    /// The same, with an answer made for each request, on the server's thread.
    void answerEach(const QString& path, std::function<Answer(const Request&)> answering);
    /// Lets stalled answers go on.
    void release();

    std::vector<Request> requests() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace lm::test
