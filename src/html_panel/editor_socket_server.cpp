#include "html_panel/editor_socket_server.h"

#include "html_panel/kilnserver/kiln_socket_server.h"
#include "platform/core/global.h"

namespace lm {
namespace {

using kilnserver::KilnSocketServer;

Global<int> instanceCount;
Global<quint16> startPort{[] { return KilnSocketServer::DefaultFirstPort; }};

/// The document that a report or an answer of the page carries first, none when what comes first is not a text: the
/// page always sends a text, so anything else tells of no document.
std::optional<QString> textOf(const std::vector<Value>& arguments) {
    if (arguments.empty() || !arguments.front().isText())
        return std::nullopt;
    return arguments.front().toString();
}

/// The number of the document that a report of the page was made on: the page's second argument, none before the
/// program has set one.
double documentOf(const std::vector<Value>& arguments) {
    return arguments.size() > 1 ? arguments[1].toNumber() : 0;
}

} // namespace

quint16& EditorSocketServer::firstPort() {
    return startPort.get();
}

EditorSocketServer::EditorSocketServer()
    : _channel("EditorSocketServer" + QString::number(instanceCount.get()++)),
      _server(make<KilnSocketServer>(firstPort(), _channel)) {
    _server->on(KilnSocketServer::CONNECTED, this, [this] {
        if (const auto started = std::exchange(_onStarted, {}))
            started();
    });
    const auto holds = [this](const kilnserver::ChannelJoin& join) {
        // Only the page that holds the channel is the editor's: another client that joins it is sent nothing, and
        // its join brings the page no document again.
        if (join.channel != _channel || !join.client || !join.holds)
            return;
        _members.insert(join.client->id());
        // The page may have come again with a document of its own, made while it was away or on a fresh load: what
        // it reports now is the page's until the program sets another.
        _sentDocument = 0;
        onConnectedClientCallback();
    };
    _server->on(KilnSocketServer::CLIENT_ADDED_TO_CHANNEL, this, holds);
    // A member that the channel passes to, once its holder has left, is served as one that has just joined.
    _server->on(KilnSocketServer::CHANNEL_PASSED, this, holds);
    // Any connection to the port ends in a removal, also one that never got past its opening request: only the page
    // that held the channel leaving means the page has gone.
    _server->on(KilnSocketServer::CLIENT_REMOVED, this, [this](const Ref<kilnserver::Client>& client) {
        if (!_members.erase(client->id()) || !_members.empty())
            return;
        onDisconnectedClientCallback();
    });
    _server->on(KilnSocketServer::MESSAGE_REFUSED, this, [this](const kilnserver::ChannelJoin& refused) {
        if (refused.channel == _channel && refused.client && _members.contains(refused.client->id()))
            onContentRefusedCallback();
    });
    // A report made on a document that another has replaced since may still be on its way when that one is set: it
    // tells of nothing that the page shows any longer, and would put the earlier text in the later one's place. The
    // numbers only grow, so one below that of the last document sent is such a report.
    const auto relay = [this](ContentCallback EditorSocketServer::*slot) {
        return [this, slot](const std::vector<Value>& arguments) {
            if (const auto text = textOf(arguments); text && documentOf(arguments) >= _sentDocument)
                (this->*slot)(*text);
            return Value();
        };
    };
    _server->addRemoteMethod("onChange", _channel, this, relay(&EditorSocketServer::onContentChangeCallback));
    _server->addRemoteMethod("onSelectionChange", _channel, this,
                             relay(&EditorSocketServer::onSelectionChangeCallback));
    _server->addRemoteMethod("onDocumentSet", _channel, this, [this](const std::vector<Value>& arguments) {
        if (!arguments.empty() && arguments.front().toNumber() >= _sentDocument)
            onDocumentTakenCallback();
        return Value();
    });
    _server->addRemoteMethod("onLoadedContent", _channel, this, [this](const std::vector<Value>& arguments) {
        if (const auto answer = std::exchange(_contentAnswer, {}))
            answer(textOf(arguments));
        return Value();
    });
}

qsizetype EditorSocketServer::maxContentSize() {
    return kilnserver::ChunkJoin::maxSize.get();
}

void EditorSocketServer::connect(Callback<> onStarted) {
    _onStarted = std::move(onStarted);
    _server->connect();
}

void EditorSocketServer::setContent(const QString& html) {
    _sentDocument = ++_documents;
    _server->callRemoteMethod(_channel, "setContent",
                              {html.isNull() ? Value(nullptr) : Value(html), Value(double(_sentDocument))});
}

void EditorSocketServer::insertContent(const QString& html) {
    _server->callRemoteMethod(_channel, "insertContent", {html});
}

void EditorSocketServer::getContent(AnswerCallback callback) {
    _contentAnswer = std::move(callback);
    _server->callRemoteMethod(_channel, "getContent", {"onLoadedContent"});
}

bool EditorSocketServer::hasClients() const {
    return _server && _server->hasClients();
}

quint16 EditorSocketServer::port() const {
    return _server ? _server->usedPort() : 0;
}

QString EditorSocketServer::token() const {
    return _server ? _server->token() : QString();
}

void EditorSocketServer::onDispose() {
    onContentChangeCallback = {};
    onSelectionChangeCallback = {};
    onConnectedClientCallback = {};
    onDisconnectedClientCallback = {};
    onContentRefusedCallback = {};
    _onStarted = {};
    _contentAnswer = {};
    _members.clear();
    disposeAndClear(_server);
    EventDispatcher::onDispose();
}

} // namespace lm
