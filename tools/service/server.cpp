#include "server.h"

#include "connections.h"
#include "form_reader.h"
#include "platform/codec/digests.h"
#include "platform/codec/json.h"
#include "platform/runtime/files.h"
#include "platform/runtime/request_bounds.h"
#include "processors.h"
#include "refusal.h"
#include "turns.h"

#include <condition_variable>
#include <httplib.h>
#include <malloc.h>
#include <stop_token>
#include <sys/socket.h>
#include <thread>

namespace lm::service {
namespace {

constexpr auto Loopback = "127.0.0.1";
/// The program refuses to send more in one request, by the same bound.
constexpr std::size_t LargestRequest = runtime::RequestBounds::LargestRequest;
/// What a request may send before anyone knows who sends it: enough for a login or an error report. It is also what
/// one field of a form may hold, which the program's boxes keep to.
constexpr std::size_t LargestAnonymousBody = runtime::RequestBounds::LargestField;
constexpr int MostRequestsPerConnection = 100;
constexpr int MostAttempts = 5;
/// A download goes out in pieces of this many bytes, so that a large file is never held whole.
constexpr qint64 DownloadPiece = 256 * 1024;

/// Legacy clients name their session in the body, which must be read before anyone knows who sends it; so few such
/// bodies may be under way at once.
constexpr int MostUnknownBodies = 2;

/// Whether the request was answered before its body was read whole.
thread_local bool isAnsweredEarly = false;
/// Whether the request holds one of the places of `MostUnknownBodies`.
thread_local bool holdsUnknownBody = false;
/// The connection whose request the thread serves.
thread_local const Connection* serving = nullptr;

/// A large body from a client who is signed in holds a worker while it arrives, which may take minutes: only so many
/// are read at once, and fewer of one account, so that a few slow clients never hold every worker.
class BodyShares {
public:
    static constexpr int Most = 32;
    static constexpr int MostOfAnAccount = 4;

    bool take(int account) {
        const std::scoped_lock lock(_mutex);
        int& ofAccount = _byAccount[account];
        if (_total >= Most || ofAccount >= MostOfAnAccount)
            return false;
        ++ofAccount;
        ++_total;
        return true;
    }
    void give(int account) {
        const std::scoped_lock lock(_mutex);
        --_total;
        if (--_byAccount[account] == 0)
            _byAccount.erase(account);
    }

private:
    std::mutex _mutex;
    int _total = 0;
    std::map<int, int> _byAccount;
};

BodyShares bodyShares;
/// The account whose share the request holds, if it holds one.
thread_local std::optional<int> heldShare;

/// A whole answer to send straight from a head, for a client that no account is known for: as `Call::refuse` gives it.
std::string answerText(const httplib::Response& response) {
    const std::map<int, const char*> reasons = {{200, "OK"}, {401, "Unauthorized"}, {413, "Payload Too Large"}};
    const auto reason = reasons.find(response.status);
    std::string text = "HTTP/1.1 " + std::to_string(response.status) + ' ' +
                       (reason == reasons.end() ? "Refused" : reason->second) + "\r\n";
    for (const auto& [name, value] : response.headers)
        text += name + ": " + value + "\r\n";
    return text + "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n" +
           response.body;
}

/// Whether a file of the service's own could not be written for want of room on the disk.
bool isForWantOfRoom(const std::exception& error) {
    return QString(error.what()).contains(runtime::NoRoomToWrite);
}

/// Runs the work of accepting in the accepting thread, which only hands each socket over.
class InPlace final : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> work) override { work(); }
    void shutdown() override {}
};

} // namespace

/// The files of a multipart body, each in a temporary file of its own while the request lasts, and what else the
/// reading of a body found wrong with it.
class Uploads {
public:
    /// Whether a file could not be written whole, for want of room on the disk.
    bool isOutOfRoom = false;
    /// The text field that was longer than a field may be, if one was.
    QString tooLongField;
    /// Whether a body that is no form was longer than a field may be.
    bool isTooLarge = false;
    /// Whether a file could not be written for another reason.
    bool isFailed = false;
    Uploads() = default;
    Uploads(const Uploads&) = delete;
    Uploads& operator=(const Uploads&) = delete;
    ~Uploads() {
        for (const auto& path : std::as_const(paths))
            runtime::tryRemovePath(path);
    }

    QHash<QString, QString> paths;
};

namespace {

/// What one form may hold, in either encoding.
constexpr FormBounds Form{LargestAnonymousBody, runtime::RequestBounds::MostFields,
                          runtime::RequestBounds::LargestForm};

/// Reads a body: the fields of a form into the request, within the form's bounds, the files of a multipart body to
/// disk, and any other body, within a field's bound, as it is.
bool readBody(httplib::Request& request, const httplib::ContentReader& reader, Uploads& uploads,
              const QString& folder) {
    if (!request.is_multipart_form_data()) {
        if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
            FormReader form(request.params, Form);
            if (reader([&](const char* data, std::size_t length) { return form.take(data, length); }) && form.finish())
                return true;
            // A name cut in the middle of a character is no text to show.
            uploads.tooLongField = QString::fromUtf8(form.tooLongField()).remove(QChar::ReplacementCharacter);
            return false;
        }
        return reader([&](const char* data, std::size_t length) {
            request.body.append(data, length);
            if (request.body.size() <= LargestAnonymousBody)
                return true;
            uploads.isTooLarge = true;
            return false;
        });
    }
    std::unique_ptr<runtime::FileAppender> file;
    httplib::MultipartFormData* field = nullptr;
    std::size_t parts = 0, held = 0;
    // Every byte of a file is on the disk before the request goes on, or the request is refused.
    const auto endFile = [&] {
        if (file)
            file->sync();
        file.reset();
    };
    const auto refuse = [&](const std::string& name) {
        uploads.tooLongField = QString::fromStdString(name.substr(0, 64)).remove(QChar::ReplacementCharacter);
        return false;
    };
    try {
        const bool isRead = reader(
            [&](const httplib::MultipartFormData& part) {
                endFile();
                field = nullptr;
                held += FormBounds::FieldCost + part.name.size() + part.filename.size() + part.content_type.size();
                if (++parts > Form.mostFields || held > Form.largestForm)
                    return refuse(part.name);
                if (part.filename.empty()) {
                    field = &request.files.emplace(part.name, part)->second;
                    return true;
                }
                // Of files of one name, the first is kept, as it is of text fields.
                const QString name = QString::fromStdString(part.name);
                if (uploads.paths.contains(name))
                    return true;
                const QString path = runtime::createTemporaryFile(folder);
                uploads.paths.insert(name, path);
                file = std::make_unique<runtime::FileAppender>(path);
                return true;
            },
            [&](const char* data, std::size_t length) {
                if (file) {
                    file->append(data, qint64(length));
                    return true;
                }
                if (!field)
                    return true;
                held += length;
                if (field->content.append(data, length).size() <= Form.longestField && held <= Form.largestForm)
                    return true;
                return refuse(field->name);
            });
        if (isRead)
            endFile();
        return isRead;
    } catch (const Error& error) {
        qWarning("%s", error.what());
        uploads.isOutOfRoom = isForWantOfRoom(error);
        uploads.isFailed = !uploads.isOutOfRoom;
        return false;
    }
}

} // namespace

class Listener final : public httplib::Server {
public:
    explicit Listener(service::Server& owner) : _owner(owner) {
        new_task_queue = [] { return new InPlace; };
    }

    Connections::Next serve(Connection& connection) {
        const bool isLast = ++connection.requests >= MostRequestsPerConnection;
        bool isClosed = false;
        isAnsweredEarly = false;
        serving = &connection;
        const bool isWhole = process_request(connection, isLast, isClosed, nullptr);
        serving = nullptr;
        if (std::exchange(holdsUnknownBody, false))
            --_owner._unknownBodies;
        if (heldShare)
            bodyShares.give(*std::exchange(heldShare, std::nullopt));
        if (isAnsweredEarly)
            return Connections::Next::Drain;
        return isWhole && !isClosed && !isLast ? Connections::Next::Keep : Connections::Next::Close;
    }

    /// The port that the listening socket really has.
    int port() const {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(svr_sock_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return -1;
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    }

    /// The library's queue of connections not yet accepted is a handful long, which many clients at once overflow.
    void lengthenQueue() { ::listen(svr_sock_, SOMAXCONN); }

private:
    bool process_and_close_socket(socket_t socket) override {
        _owner._connections->add(socket);
        return true;
    }

    service::Server& _owner;
};

QString Call::pathPart(int index) const {
    return QString::fromStdString(_request.matches[static_cast<std::size_t>(index)]);
}

FileStore::Blob Call::upload(const char* field) const {
    if (_uploads && _uploads->paths.contains(field))
        return {{}, _uploads->paths.value(field)};
    return {bytes(field), {}};
}

QByteArray Call::bytes(const char* field) const {
    if (_uploads && _uploads->paths.contains(field))
        return runtime::readFile(_uploads->paths.value(field));
    return QByteArray::fromStdString(_request.has_file(field) ? _request.get_file_value(field).content
                                                              : _request.get_param_value(field));
}

Value Call::json() const {
    const Value body = codec::tryParseJson(QByteArray::fromStdString(_request.body));
    if (!body.isMap())
        throw Refusal{Refusal::BadRequest, "bad_request"};
    return body;
}

QString Call::query() const {
    return QString::fromStdString(_request.target).section('?', 1);
}

QByteArray Call::client() const {
    const QString token = this->token();
    return token.isEmpty() ? QByteArray::fromStdString("address " + _request.remote_addr)
                           : "session " + codec::sha256(token.toUtf8());
}

QString Call::token() const {
    return _dialect == Dialect::Legacy ? text("sessionId")
                                       : QString::fromStdString(_request.get_header_value("Api-Token"));
}

Value Call::user() {
    const Value user = _accounts.userOfToken(token());
    languageId = user["language_id"].toInt();
    return user;
}

void Call::succeed(std::initializer_list<std::pair<QString, Value>> members) {
    const Value answer = Value::map({{_dialect == Dialect::Legacy ? "status" : "code", 0}, {"message", ""}});
    for (const auto& [name, value] : members)
        answer.set(name, value);
    send(codec::jsonText(answer).toUtf8(), "application/json");
}

void Call::send(const QByteArray& content, const char* type) {
    _response.set_content(content.toStdString(), type);
}

void Call::send(std::shared_ptr<const Database::BlobReader> content, const char* type) {
    const auto size = std::size_t(content->size());
    _response.set_content_provider(
        size, type, [content = std::move(content)](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            const QByteArray piece = content->read(qint64(offset), std::min(qint64(length), DownloadPiece));
            return !piece.isEmpty() && sink.write(piece.constData(), std::size_t(piece.size()));
        });
}

void Call::setHeader(const char* name, const QString& value) {
    _response.set_header(name, value.toStdString());
}

void Call::refuse(const Refusal& refusal, const Content& content) {
    // A refusal that came before the handler knew the user, or that ended the session, still speaks the language of
    // whoever holds the token.
    if (languageId == 0)
        languageId = _accounts.languageOfToken(token());
    const int status = refusal.status;
    const Value answer = Value::map({{"code", status}, {"message", content.message(refusal.message, languageId)}});
    if (!refusal.fields.isEmpty())
        answer.set("messages", Value::map());
    for (const auto& [field, key] : refusal.fields.asKeyValueRange())
        answer["messages"].set(field, content.message(key, languageId));

    // Legacy clients read a refusal only out of a successful transfer.
    if (_dialect == Dialect::Legacy)
        answer.set("status", status);
    _response.status = _dialect == Dialect::Legacy ? 200 : status;
    send(codec::jsonText(answer).toUtf8(), "application/json");
}

Server::Server(const QString& dataFolder, const QString& installedContent)
    : database(dataFolder), content({dataFolder + "/content", installedContent}),
      _http(std::make_unique<Listener>(*this)), _dataFolder(dataFolder), _uploadsFolder(dataFolder + "/uploads") {
    _http->set_payload_max_length(LargestRequest);
    _http->set_keep_alive_max_count(MostRequestsPerConnection);
    _http->set_keep_alive_timeout(Connections::KeepAlive.count());
    _http->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        return admit(request, response) ? httplib::Server::HandlerResponse::Unhandled
                                        : httplib::Server::HandlerResponse::Handled;
    });
    _http->set_expect_100_continue_handler([this](const httplib::Request& request, httplib::Response& response) {
        return admit(request, response) ? 100 : response.status;
    });
    // The library's default would let a second service share the port.
    _http->set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    addAccountRoutes(*this);
    addFileRoutes(*this);
    addContentRoutes(*this);
    addConnectRoutes(*this);
    addLegacyRoutes(*this);

    const Handler unknown = [](Server&, Call&) { throw Refusal::notFound(); };
    for (const auto method : {Method::Get, Method::Post, Method::Put, Method::Delete})
        addRoutes(Dialect::Current, {{method, ".*", unknown}});
}

Server::~Server() = default;

void Server::addRoutes(Dialect dialect, std::initializer_list<Route> routes) {
    for (const auto& route : routes) {
        const httplib::Server::Handler serve = [=, this](const httplib::Request& request, httplib::Response& response) {
            handle(route, Call(request, response, dialect, accounts));
        };
        // Legacy clients send their session among the fields.
        if (dialect == Dialect::Legacy)
            _sessionInBody.emplace_back(route.pattern);
        if (route.method == Method::Post || route.method == Method::Put) {
            const httplib::Server::HandlerWithContentReader read = [=, this](const httplib::Request& request,
                                                                             httplib::Response& response,
                                                                             const httplib::ContentReader& reader) {
                httplib::Request whole = request;
                Uploads uploads;
                if (readBody(whole, reader, uploads, _uploadsFolder))
                    return handle(route, Call(whole, response, dialect, accounts, &uploads));
                // The rest of the body is dropped, so that the client, which may still be sending it, sees the answer.
                isAnsweredEarly = true;
                Call call(whole, response, dialect, accounts);
                if (uploads.isOutOfRoom)
                    call.refuse({Refusal::NoRoom, "no_room"}, content);
                else if (uploads.isFailed)
                    call.refuse({Refusal::Failed, "failed"}, content);
                else if (serving && serving->isPastDeadline())
                    call.refuse({Refusal::TooSlow, "too_slow"}, content);
                else if (uploads.isTooLarge)
                    call.refuse({Refusal::TooLarge, "too_large"}, content);
                else if (!uploads.tooLongField.isEmpty())
                    call.refuse({Refusal::BadRequest, "too_long", {{uploads.tooLongField, "too_long"}}}, content);
                else
                    call.refuse({Refusal::BadRequest, "bad_request"}, content);
            };
            route.method == Method::Put ? _http->Put(route.pattern, read) : _http->Post(route.pattern, read);
        }
        // Also for a request without a body, which the library does not hand to a reader.
        switch (route.method) {
        case Method::Get: _http->Get(route.pattern, serve); break;
        case Method::Post: _http->Post(route.pattern, serve); break;
        case Method::Put: _http->Put(route.pattern, serve); break;
        case Method::Delete: _http->Delete(route.pattern, serve); break;
        }
    }
}

bool Server::hasSessionInBody(const std::string& path) const {
    return std::ranges::any_of(_sessionInBody,
                               [&](const std::regex& pattern) { return std::regex_match(path, pattern); });
}

std::string Server::screen(const Connection::Body& head) {
    httplib::Request request;
    request.method = head.method;
    request.path = head.path;
    httplib::Response response;
    const bool isLegacy = hasSessionInBody(head.path);
    const auto refuse = [&](const Refusal& refusal) {
        Call(request, response, isLegacy ? Dialect::Legacy : Dialect::Current, accounts).refuse(refusal, content);
        return answerText(response);
    };
    if (head.length > LargestRequest || (head.method != "POST" && head.method != "PUT"))
        return refuse({Refusal::TooLarge, "too_large"});
    if (!head.hasToken && !isLegacy)
        return refuse({Refusal::NotSignedIn, "not_signed_in"});
    return {};
}

bool Server::admit(const httplib::Request& request, httplib::Response& response) {
    const bool hasSessionInBody = this->hasSessionInBody(request.path);
    const auto refuse = [&](const Refusal& refusal) {
        Call(request, response, hasSessionInBody ? Dialect::Legacy : Dialect::Current, accounts)
            .refuse(refusal, content);
        response.set_header("Connection", "close");
        isAnsweredEarly = true;
        return false;
    };
    try {
        // A body of unknown length could grow without bound.
        if (request.has_header("Transfer-Encoding"))
            return refuse({Refusal::LengthRequired, "bad_request"});
        // Without a length, the library would read these until the client closes.
        const bool isReadHere = request.method == "POST" || request.method == "PUT";
        if ((isReadHere || request.method == "PATCH" || request.method == "PRI") &&
            !request.has_header("Content-Length"))
            return refuse({Refusal::LengthRequired, "bad_request"});
        const auto length = std::strtoull(request.get_header_value("Content-Length").c_str(), nullptr, 10);
        // Only the service's own reading of a POST's or a PUT's body holds each field within its bound.
        if (length > LargestRequest || (length > LargestAnonymousBody && !isReadHere))
            return refuse({Refusal::TooLarge, "too_large"});
        if (length <= LargestAnonymousBody)
            return true;
        if (!hasSessionInBody) {
            const Value user = accounts.userOfToken(QString::fromStdString(request.get_header_value("Api-Token")));
            if (!heldShare) {
                if (!bodyShares.take(user["id"].toInt()))
                    return refuse({Refusal::Busy, "busy"});
                heldShare = user["id"].toInt();
            }
        } else if (!holdsUnknownBody) {
            if (++_unknownBodies > MostUnknownBodies) {
                --_unknownBodies;
                return refuse({Refusal::Busy, "busy"});
            }
            holdsUnknownBody = true;
        }
        return true;
    } catch (const Refusal& refusal) {
        return refuse(refusal);
    } catch (const std::exception& error) {
        qWarning("%s", error.what());
        return refuse({Refusal::Failed, "failed"});
    }
}

namespace {

/// Requests under way, and whether any ran since memory was last handed back.
std::atomic<int> running = 0;
std::atomic<bool> ranSinceTrim = false;

} // namespace

void Server::handle(const Route& route, Call call) {
    ++running;
    ranSinceTrim = true;
    const auto ended = qScopeGuard([] { --running; });
    // Only about as many requests run as the service has processors for; the rest wait without taking any, so that a
    // light one that goes ahead of them finds a processor free.
    const auto atOnce = [] { return std::max(4, 2 * Processors::shared().count()); };
    static Turns running(atOnce());
    std::optional<Turns::Held> turn;
    if (!route.isLight) {
        running.setAtOnce(atOnce());
        turn.emplace(running);
    }
    const auto lock = route.method == Method::Get ? Database::Lock::Deferred : Database::Lock::Immediate;
    for (int attempt = 1;; ++attempt) {
        try {
            if (route.transaction == Transaction::Whole)
                database.transaction([&] { route.handler(*this, call); }, lock);
            else
                route.handler(*this, call);
            return;
        } catch (const DatabaseBusy& error) {
            // What the transaction read changed meanwhile; it had changed nothing yet itself.
            if (attempt < MostAttempts)
                continue;
            qWarning("%s", error.what());
            call.refuse({Refusal::Failed, "failed"}, content);
        } catch (const Refusal& refusal) {
            call.refuse(refusal, content);
        } catch (const DatabaseFull& error) {
            qWarning("%s", error.what());
            call.refuse({Refusal::NoRoom, "no_room"}, content);
        } catch (const std::exception& error) {
            qWarning("%s", error.what());
            call.refuse({Refusal::Failed, "failed"}, content);
        }
        return;
    }
}

void Server::trimWhenIdle() {
    if (running != 0)
        return;
    // Workers that end after a busy spell leave their share behind as well.
    const int workers = _connections ? _connections->workerCount() : 0;
    if (!ranSinceTrim.exchange(false) && workers == std::exchange(_workersAtTrim, workers))
        return;
    _workersAtTrim = workers;
    if (_connections)
        _connections->joinEnded();
    database.closeIdleConnections();
    malloc_trim(0);
}

void Server::bind(int port) {
    if (port < 0 || port > 65535)
        throw Error("The port must be a number from 0 to 65535");
    // One service at a time on a folder: a second would empty the uploads of the first under its requests. The lock
    // of a run that ended, however it ended, is no longer held.
    qint64 holder = 0;
    _lock.reset();
    if (auto lock = runtime::FileLock::tryTake(_dataFolder + "/service.lock", &holder))
        _lock.emplace(std::move(*lock));
    if (!_lock)
        throw Error(QString("Another service (process %1) already serves %2").arg(holder).arg(_dataFolder));
    // A run that was killed during an upload left its files behind; no other service uses the folder, and this is
    // done before anyone can reach this one.
    runtime::tryRemovePath(_uploadsFolder);
    runtime::makeDirectory(_uploadsFolder);
    const bool isBound = port == 0 ? _http->bind_to_any_port(Loopback) >= 0 : _http->bind_to_port(Loopback, port);
    if (!isBound)
        throw Error("Port " + QString::number(port) + " is not available");
    _http->lengthenQueue();
    _address = QString("http://%1:%2").arg(Loopback).arg(_http->port());
}

void Server::run() {
    // Logins that wait for a turn to hash hold workers, and so do large bodies while they arrive; enough stay free for
    // every other request.
    const int workers = Accounts::MostHashesWanted + BodyShares::Most + 32;
    _connections = std::make_unique<Connections>(
        workers, [this](Connection& connection) { return _http->serve(connection); },
        [this](const Connection::Body& head) { return screen(head); });
    accounts.sweepSessions();
    std::jthread trimmer([this](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        while (!stop.stop_requested()) {
            wake.wait_for(lock, stop, 1s, [] { return false; });
            trimWhenIdle();
        }
    });
    _http->listen_after_bind();
    _connections->stop();
}

void Server::stop() {
    // A stop that comes before the server runs would be lost.
    while (!_http->is_running())
        std::this_thread::yield();
    _http->stop();
}

QString Server::downloadPrefix(const Call& call, const char* part) const {
    return _address + "/download/" + part + "?key=" + Accounts::linkKey(call.token()) + "&hash=";
}

} // namespace lm::service
