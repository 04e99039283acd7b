#include "server.h"

#include "platform/codec/json.h"
#include "refusal.h"

#include <httplib.h>

namespace lm::service {
namespace {

constexpr auto Loopback = "127.0.0.1";
constexpr std::size_t LargestRequest = 64 * 1024 * 1024;

} // namespace

QString Call::pathPart(int index) const {
    return QString::fromStdString(_request.matches[static_cast<std::size_t>(index)]);
}

QByteArray Call::bytes(const char* field) const {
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

void Call::refuse(const Refusal& refusal, const Content& content) {
    const int status = refusal.status;
    const Value answer = Value::map({{"code", status}, {"message", content.message(refusal.message, languageId)}});
    if (!refusal.fields.isEmpty())
        answer.set("messages", Value::map());
    for (const auto& [field, key] : refusal.fields.asKeyValueRange())
        answer["messages"].set(field, content.message(key, languageId));

    // Legacy clients read a refusal only out of a successful transfer.
    if (_dialect == Dialect::Legacy)
        answer.set("status", status);
    else
        _response.status = status;
    send(codec::jsonText(answer).toUtf8(), "application/json");
}

Server::Server(const QString& dataFolder, const QString& installedContent)
    : database(dataFolder), content({dataFolder + "/content", installedContent}),
      _http(std::make_unique<httplib::Server>()) {
    _http->set_payload_max_length(LargestRequest);
    _http->set_keep_alive_max_count(1); // An idle connection would hold one of the few threads.
    // The library's default would let a second service share the port.
    _http->set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    addAccountRoutes(*this);
    addFileRoutes(*this);
    addContentRoutes(*this);
    addLegacyRoutes(*this);

    const Handler unknown = [](Server&, Call&) { throw Refusal::notFound(); };
    for (const auto method : {Method::Get, Method::Post, Method::Put, Method::Delete})
        addRoutes(Dialect::Current, {{method, ".*", unknown}});
}

Server::~Server() = default;

void Server::addRoutes(Dialect dialect, std::initializer_list<Route> routes) {
    for (const auto& [method, pattern, handler] : routes) {
        const httplib::Server::Handler serve = [=, this](const httplib::Request& request, httplib::Response& response) {
            handle(handler, Call(request, response, dialect, accounts));
        };
        switch (method) {
        case Method::Get: _http->Get(pattern, serve); break;
        case Method::Post: _http->Post(pattern, serve); break;
        case Method::Put: _http->Put(pattern, serve); break;
        case Method::Delete: _http->Delete(pattern, serve); break;
        }
    }
}

void Server::handle(Handler handler, Call call) {
    const std::scoped_lock lock(_oneAtATime);
    try {
        database.transaction([&] { handler(*this, call); });
    } catch (const Refusal& refusal) {
        call.refuse(refusal, content);
    } catch (const std::exception& error) {
        qWarning("%s", error.what());
        call.refuse({Refusal::Failed, "failed"}, content);
    }
}

void Server::bind(int port) {
    const int bound = port == 0 ? _http->bind_to_any_port(Loopback) : _http->bind_to_port(Loopback, port) ? port : -1;
    if (bound < 0)
        throw Error("Port " + QString::number(port) + " is not available");
    _address = QString("http://%1:%2").arg(Loopback).arg(bound);
}

void Server::run() {
    _http->listen_after_bind();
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
