#pragma once

#include "accounts.h"
#include "content.h"
#include "file_store.h"

#include <mutex>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace lm::service {

struct Refusal;

/// The two generations of the interface differ in where the token travels and in how a refusal looks.
enum class Dialect { Current, Legacy };

/// One request and its answer.
class Call {
public:
    Call(const httplib::Request& request, httplib::Response& response, Dialect dialect, Accounts& accounts)
        : _request(request), _response(response), _dialect(dialect), _accounts(accounts) {}

    /// A bracketed part of the route's pattern, counted from 1.
    QString pathPart(int index) const;
    /// From the query, a form or a multipart body; empty when missing.
    QByteArray bytes(const char* field) const;
    QString text(const char* field) const { return QString::fromUtf8(bytes(field)).trimmed(); }
    int number(const char* field) const { return text(field).toInt(); }
    /// The body, which must be a JSON object.
    Value json() const;
    QString query() const;

    QString token() const;
    /// Who is signed in; refuses the request when nobody is.
    Value user();

    /// Answers success, with these members.
    void succeed(std::initializer_list<std::pair<QString, Value>> members = {});
    void send(const QByteArray& content, const char* type = "application/octet-stream");
    void refuse(const Refusal& refusal, const Content& content);

    /// The language of the answer's texts: the user's, once known.
    int languageId = 0;

private:
    const httplib::Request& _request;
    httplib::Response& _response;
    Dialect _dialect;
    Accounts& _accounts;
};

/// The web service, on the loopback address only. It handles one request at a time, each in a transaction of its own.
class Server {
public:
    enum class Method { Get, Post, Put, Delete };
    using Handler = void (*)(Server&, Call&);
    struct Route {
        Method method;
        const char* pattern;
        Handler handler;
    };

    Server(const QString& dataFolder, const QString& installedContent);
    ~Server();

    void addRoutes(Dialect dialect, std::initializer_list<Route> routes);
    /// Port 0 takes a free one. Throws when the port is taken.
    void bind(int port);
    /// Serves until `stop()`, which any thread may call.
    void run();
    void stop();

    /// "http://127.0.0.1:" and the port.
    const QString& address() const { return _address; }
    /// Followed by a file's hash, where the caller can fetch its "content" or "thumb".
    QString downloadPrefix(const Call& call, const char* part) const;

    Database database;
    Accounts accounts{database};
    FileStore files{database};
    const Content content;

private:
    void handle(Handler handler, Call call);

    std::unique_ptr<httplib::Server> _http;
    std::mutex _oneAtATime;
    QString _address;
};

void addAccountRoutes(Server& server);
void addFileRoutes(Server& server);
void addContentRoutes(Server& server);
void addLegacyRoutes(Server& server);

/// The user as the legacy login and the profile update describe them.
Value describeUser(const Server& server, const Value& user);

} // namespace lm::service
