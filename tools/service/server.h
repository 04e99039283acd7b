#pragma once

#include "accounts.h"
#include "connections.h"
#include "content.h"
#include "file_store.h"
#include "platform/runtime/file_lock.h"
#include "rate_limit.h"

#include <regex>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace lm::service {

struct Refusal;
class Uploads;

/// The two generations of the interface differ in where the token travels and in how a refusal looks.
enum class Dialect { Current, Legacy };

/// One request and its answer.
class Call {
public:
    Call(const httplib::Request& request, httplib::Response& response, Dialect dialect, Accounts& accounts,
         const Uploads* uploads = nullptr)
        : _request(request), _response(response), _dialect(dialect), _accounts(accounts), _uploads(uploads) {}

    /// A bracketed part of the route's pattern, counted from 1.
    QString pathPart(int index) const;
    /// From the query, a form or a multipart body; empty when missing.
    QByteArray bytes(const char* field) const;
    QString text(const char* field) const { return QString::fromUtf8(bytes(field)).trimmed(); }
    int number(const char* field) const { return text(field).toInt(); }
    /// A file of a multipart body, which may be waiting on disk.
    FileStore::Blob upload(const char* field) const;
    /// The body, which must be a JSON object.
    Value json() const;
    QString query() const;

    QString token() const;
    /// Who sent the request, for limits on what one client may do: the session when there is one, else the address.
    QByteArray client() const;
    /// Who is signed in; refuses the request when nobody is.
    Value user();

    /// Answers success, with these members.
    void succeed(std::initializer_list<std::pair<QString, Value>> members = {});
    void send(const QByteArray& content, const char* type = "application/octet-stream");
    /// Sends the blob as it is read, a piece at a time, after the request's transaction has ended.
    void send(std::shared_ptr<const Database::BlobReader> content, const char* type = "application/octet-stream");
    void refuse(const Refusal& refusal, const Content& content);
    void setHeader(const char* name, const QString& value);

    /// The language of the answer's texts: the user's, once known.
    int languageId = 0;

private:
    const httplib::Request& _request;
    httplib::Response& _response;
    Dialect _dialect;
    Accounts& _accounts;
    const Uploads* _uploads;
};

class Listener;

/// The web service, on the loopback address only. Several requests run at once, each in a transaction of its own,
/// which takes the write lock at once unless the request is a GET.
///
/// The service reads every body itself: the files of a multipart body go to disk as they arrive, every field of a form,
/// multipart or urlencoded, is refused as soon as it is longer than a field may be, and any other body is held only
/// up to that bound.
class Server {
public:
    enum class Method { Get, Post, Put, Delete };
    /// Whether a handler runs in one transaction, or opens its own around its changes, so that its slow work (hashing a
    /// password) holds up nobody.
    enum class Transaction { Whole, Own };
    using Handler = void (*)(Server&, Call&);
    struct Route {
        Method method;
        const char* pattern;
        Handler handler;
        Transaction transaction = Transaction::Whole;
        /// Whether it answers at once, beside the queue in which the other requests wait for a processor: a check
        /// that the service is alive must not wait behind a busy spell.
        bool isLight = false;
    };

    Server(const QString& dataFolder, const QString& installedContent);
    ~Server();

    void addRoutes(Dialect dialect, std::initializer_list<Route> routes);
    /// Port 0 takes a free one. Throws when the port is taken or not one, or when another service serves the folder.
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
    /// Error reports and analytics, which need no session, are limited by client.
    RateLimit reportRate{20, 20.0 / 60};
    RateLimit analyticsRate{120, 120.0 / 60};

private:
    friend class Listener;

    void handle(const Route& route, Call call);
    /// Whether a request may go on to send its body, checked from its head alone; otherwise it has been answered.
    bool admit(const httplib::Request& request, httplib::Response& response);
    /// What of `admit` needs no database, for a head whose body would take a worker: the answer that refuses it, or
    /// nothing.
    std::string screen(const Connection::Body& head);
    /// Legacy clients send their session among the fields.
    bool hasSessionInBody(const std::string& path) const;

    /// The database's connections and the allocator keep what a busy spell used: each second that finds the service
    /// idle after one hands it back.
    void trimWhenIdle();

    std::unique_ptr<Listener> _http;
    std::unique_ptr<Connections> _connections;
    std::vector<std::regex> _sessionInBody;
    std::atomic<int> _unknownBodies = 0;
    int _workersAtTrim = 0; ///< For the trimming thread alone.
    QString _address;
    const QString _dataFolder;
    /// Where the files of uploads wait while their requests last.
    const QString _uploadsFolder;
    /// Held while the service serves, from `bind`.
    std::optional<runtime::FileLock> _lock;
};

void addAccountRoutes(Server& server);
void addFileRoutes(Server& server);
void addContentRoutes(Server& server);
void addConnectRoutes(Server& server);
void addLegacyRoutes(Server& server);

/// The user as the legacy login and the profile update describe them.
Value describeUser(const Server& server, const Value& user);

} // namespace lm::service
