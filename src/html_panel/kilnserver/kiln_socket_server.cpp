/*
 * Runs a message server on the first port that opens and lets the program and its clients call
 * each other's methods over named channels. What clients send arrives in `handleMessage`, which
 * lets them join, checks membership before a call or a chunk is carried out, and answers the
 * sender. The served channel has one holder among its members: the program's calls on it go to the
 * holder alone, and the place passes on when the holder leaves. Members are kept as client numbers
 * and looked up at each use, so one that has gone is simply not found.
 */
#include "html_panel/kilnserver/kiln_socket_server.h"

#include "foundation/util/log.h"
#include "html_panel/kilnserver/socket_end_point.h"
#include "html_panel/kilnserver/websocket_client_handler.h"
#include "platform/codec/json.h"
#include "platform/core/errors.h"

#include <QRandomGenerator>

namespace lm::kilnserver {
namespace {

// Four 32-bit words from the system's random source make 16 bytes, or 32 hexadecimal digits.
QString randomToken() {
    QByteArray bytes;
    for (int i = 0; i < 4; ++i) {
        const quint32 word = QRandomGenerator::system()->generate();
        bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
    }
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

KilnSocketServer::KilnSocketServer(quint16 firstPort, QString servedChannel)
    : _firstPort(firstPort), _servedChannel(std::move(servedChannel)), _token(randomToken()) {}

void KilnSocketServer::connect() {
    // A second call starts the search over instead of running two at once. Since the first try
    // waits for the timer, listeners added right after this call still get CONNECTING and
    // CONNECTED.
    _attempt.cancel();
    _attempt = after(30ms, [this] { tryPort(_firstPort); });
}

bool KilnSocketServer::hasClients() const {
    return _server && !_server->clients().empty();
}

void KilnSocketServer::tryPort(quint16 port) {
    disposeAndClear(_server);
    _server = make<KilnServer>();
    auto factory = std::make_shared<WebSocketClientHandlerFactory>(std::make_shared<JSONSerializer>("\n"),
                                                                   HandshakePolicy{.path = "/" + _token});
    factory->waits = {.opening = OpeningWait, .joining = _servedChannel.isEmpty() ? 0ms : JoinWait};
    _server->addEndPoint(make<SocketEndPoint>(port, std::move(factory)));
    try {
        _server->start();
    } catch (const Error&) {
        disposeAndClear(_server);
        // The search only goes upwards and ends at 65535; this test also keeps `port + 1` from
        // wrapping round to 0 in a `quint16`. Each further try runs from its own timer, so a long
        // row of taken ports neither nests calls nor blocks the thread throughout.
        if (port < 65535)
            _attempt = after(10ms, [this, port] { tryPort(quint16(port + 1)); });
        else
            Log::error("KilnSocketServer.connect", "No port is free for the message server.", true);
        return;
    }
    // The port is already open here. CONNECTING comes before `_usedPort` is set, CONNECTED after
    // the server's events are hooked up.
    dispatch(CONNECTING, int(port));
    _usedPort = port;
    _server->on(KilnServer::CLIENT_ADDED, this, [this](const Ref<Client>& client) { dispatch(CLIENT_ADDED, client); });
    _server->on(KilnServer::CLIENT_REMOVED, this, [this](const Ref<Client>& client) {
        const auto self = ref(this);
        // The order matters: the holder's place is cleared and the client taken off the member
        // lists before listeners hear of it, and the served channel passes on last, so it cannot
        // go back to the client that left. A listener may dispose this server, hence the test
        // before that step.
        const bool held = _holder == client->id();
        if (held)
            _holder.reset();
        leaveChannels(client->id());
        dispatch(CLIENT_REMOVED, client);
        if (held && !isDisposed())
            passServedChannel();
    });
    _server->on(KilnServer::MESSAGE_RECEIVED, this, &KilnSocketServer::handleMessage);
    dispatch(CONNECTED, int(port));
}

void KilnSocketServer::addRemoteMethod(const QString& methodName, const QString& channel, const Owner& owner,
                                       RemoteMethod handler) {
    // Added behind the others, never in place of one: a name can have handlers for several
    // channels and owners, and they run in this order.
    _remoteMethods[methodName].push_back({channel, owner, std::move(handler)});
}

bool KilnSocketServer::hasRemoteMethod(const QString& methodName, const QString& channel, const Owner& owner) const {
    const auto found = _remoteMethods.find(methodName);
    return found != _remoteMethods.end() && std::any_of(found->second.begin(), found->second.end(), [&](const auto& e) {
               return e.channel == channel && e.owner == owner;
           });
}

void KilnSocketServer::removeRemoteMethod(const QString& methodName, const QString& channel, const Owner& owner) {
    const auto found = _remoteMethods.find(methodName);
    if (found == _remoteMethods.end())
        return;
    auto& entries = found->second;
    // Takes away one entry, the oldest that matches; a handler registered twice with the same
    // name, channel and owner needs two calls.
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const auto& e) { return e.channel == channel && e.owner == owner; });
    if (entry != entries.end())
        entries.erase(entry);
}

void KilnSocketServer::callRemoteMethod(const QString& channel, const QString& methodName,
                                        std::vector<Value> arguments) {
    const auto found =
        std::find_if(_channels.begin(), _channels.end(), [&](const auto& c) { return c.first == channel; });
    // The page's calls are the page's: a member that only joined its channel would have the program send its whole
    // document again for each.
    const bool isServed = !_servedChannel.isEmpty() && channel == _servedChannel;
    // A call that nobody can take is logged and dropped; it does not wait for a later member.
    if (isDisposed() || !_server || found == _channels.end() || (isServed && !_holder)) {
        Log::error("KilnSocketServer.callRemoteMethod",
                   QStringLiteral("Nobody has joined the channel %1 to call %2 on.").arg(channel, methodName), true);
        return;
    }
    Message message;
    message.senderId = 1;
    message.command = "REMOTE_CALL";
    message.channel = channel;
    message.data = Value::map({{"remoteMethod", methodName}, {"arguments", Value::list(std::move(arguments))}});
    const auto server = _server;
    // A copy, because sending may close a client, and its removal edits the member list, or erases
    // the channel, during the loop. `server` is held for the same reason.
    const std::vector<quint32> members = isServed ? std::vector{*_holder} : found->second;
    for (const quint32 id : members)
        if (const auto client = server->getClientById(id); client && client->isConnected())
            client->sendMessage(message);
}

void KilnSocketServer::onDispose() {
    // Cancelled first, as a pending try would make a new server after this one is gone.
    _attempt.cancel();
    disposeAndClear(_server);
    _channels.clear();
    _remoteMethods.clear();
    EventDispatcher::onDispose();
}

void KilnSocketServer::leaveChannels(quint32 clientId) {
    // A channel that everybody has left goes too: pages that come and go would otherwise leave their numbers behind.
    for (auto& [name, members] : _channels)
        std::erase(members, clientId);
    std::erase_if(_channels, [](const auto& channel) { return channel.second.empty(); });
}

void KilnSocketServer::passServedChannel() {
    // Whoever knows the secret is trusted as the page, so the holder may have been another client that joined while
    // the page was away. The page joins again whenever its connection comes back; without this, a holder that left
    // would leave it a member that is never served.
    const auto found =
        std::find_if(_channels.begin(), _channels.end(), [&](const auto& c) { return c.first == _servedChannel; });
    if (!_server || found == _channels.end())
        return;
    for (const quint32 id : std::vector(found->second)) {
        const auto client = _server->getClientById(id);
        if (!client || !client->isConnected())
            continue;
        // The first connected member in order of joining gets the place: with members 4, 7 and 9
        // and 4 no longer connected, it is 7. Set before `admit` and the event, so a listener that
        // calls a method at once reaches the new holder. With no connected member the place stays
        // empty, and the next client to join takes it.
        _holder = id;
        client->admit(true);
        dispatch(CHANNEL_PASSED, ChannelJoin{client, _servedChannel, true});
        return;
    }
}

void KilnSocketServer::refuse(quint32 clientId, const QString& why) {
    Log::warning("KilnSocketServer.handleMessage", QStringLiteral("A client %1; it is closed.").arg(why), true);
    // Closing comes back through CLIENT_REMOVED, which edits `_channels` and may pass the served
    // channel on. Call this outside any loop over the channels, and keep no iterator into them
    // across it.
    if (const auto client = _server ? _server->getClientById(clientId) : nullptr)
        client->close();
}

bool KilnSocketServer::join(const Ref<Client>& client, const QString& channel) {
    const quint32 id = client->id();
    // What a membership keeps: the name, and its place among the channel's members.
    const auto cost = [](const QString& name) { return name.size() * qsizetype(sizeof(QChar)) + 64; };
    int joined = 0;
    qsizetype kept = 0;
    for (const auto& [name, members] : _channels)
        if (std::find(members.begin(), members.end(), id) != members.end()) {
            // Joining again succeeds without a second entry or charge, so a client's number stands
            // at most once in a channel.
            if (name == channel)
                return true;
            ++joined;
            kept += cost(name);
        }
    // `joined` leaves out the channel asked for, so a client may reach the maximum exactly and is
    // refused at the one after.
    if (joined >= MaxChannelsPerClient) {
        refuse(id, QStringLiteral("would join more than %1 channels").arg(MaxChannelsPerClient));
        return false;
    }
    // The charge is the whole new sum, not the increase: a client in channels with names of 10 and
    // 20 characters that joins one of 5 asks for 84 + 104 + 74 = 262 bytes. This comes before
    // `_channels` is touched, so a refused join leaves no empty channel behind.
    if (!client->keep(kept + cost(channel))) {
        refuse(id, "would keep more channel names than its connection may hold");
        return false;
    }
    auto found = std::find_if(_channels.begin(), _channels.end(), [&](const auto& c) { return c.first == channel; });
    if (found == _channels.end())
        found = _channels.insert(_channels.end(), {channel, {}});
    found->second.push_back(id);
    return true;
}

bool KilnSocketServer::isMember(const QString& channel, quint32 clientId) const {
    const auto found =
        std::find_if(_channels.begin(), _channels.end(), [&](const auto& c) { return c.first == channel; });
    return found != _channels.end() &&
           std::find(found->second.begin(), found->second.end(), clientId) != found->second.end();
}

void KilnSocketServer::handleMessage(const Message& message) {
    // A listener or a remote method may let go of the last reference to this server while the
    // message is handled.
    const auto self = ref(this);
    const Value data = message.data;
    // Every answer carries the channel's name back, so a long one would be held again in each.
    if (message.channel.size() > MaxChannelName)
        return refuse(message.senderId, QStringLiteral("named a channel of %1 characters").arg(message.channel.size()));
    if (message.command == "ADD_TO_CHANNEL") {
        const auto client = _server ? _server->getClientById(message.senderId) : nullptr;
        if (!client || !join(client, message.channel))
            return;
        bool holds = false;
        if (!_servedChannel.isEmpty() && message.channel == _servedChannel) {
            // The first to join holds the channel, and stays the holder if it joins again. If
            // client 3 joins and then client 5, 5 is a member that is not served until 3 leaves
            // and `passServedChannel` reaches it.
            holds = !_holder || _holder == client->id();
            if (holds)
                _holder = client->id();
            // Told in both cases: joining ends the wait for the client even when another one holds
            // the channel.
            client->admit(holds);
        }
        // Dispatched before the call that the same message may carry, so a listener can still
        // register the method it names.
        dispatch(CLIENT_ADDED_TO_CHANNEL, ChannelJoin{client, message.channel, holds});
        if (isDisposed())
            return;
    }
    // A join may name a method too and then goes on as a call. Membership is asked again because a
    // listener may have closed the client meanwhile. A call from outside the channel is not
    // carried out but still answered, with null; a command not named in this chain gets no answer.
    if (message.command == "ADD_TO_CHANNEL" || message.command == "REMOTE_CALL") {
        Value result = nullptr;
        if (isMember(message.channel, message.senderId))
            result = handleRemoteCall(data["remoteMethod"].toString(), message.channel, data["userData"]);
        else
            Log::warning("KilnSocketServer.handleRemoteCall",
                         QStringLiteral("A client outside the channel %1 called it.").arg(message.channel), true);
        sendOk(message, result);
    } else if (message.command == "MESSAGE") {
        sendOk(message, nullptr);
    } else if (message.command == "CHUNK") {
        sendOk(message, handleChunk(message));
    }
}

Value KilnSocketServer::handleRemoteCall(const QString& methodName, const QString& channel, const Value& arguments) {
    const auto found = _remoteMethods.find(methodName);
    if (methodName.isEmpty() || found == _remoteMethods.end())
        return nullptr;
    Value result = nullptr;
    const std::vector<Value> items = arguments.items();
    // A copy, since a handler may add or remove methods while it runs. One removed during the loop
    // is therefore still called in this round, unless its owner is gone.
    for (const Entry& entry : std::vector(found->second)) {
        if (entry.channel != channel || entry.owner.isGone())
            continue;
        // Keeps the owner alive until its handler has returned, even if the handler drops the last
        // other reference.
        const auto pinned = entry.owner.pin();
        result = entry.handler(items);
        // The first result that counts as true ends the search, and later handlers are not asked.
        // When none does, the last handler's result is returned.
        if (result.toBool() || isDisposed())
            break;
    }
    return result;
}

Value KilnSocketServer::handleChunk(const Message& message) {
    const Value data = message.data;
    if (!isMember(message.channel, message.senderId)) {
        Log::warning("KilnSocketServer.handleChunk",
                     QStringLiteral("A client outside the channel %1 sent a chunk.").arg(message.channel), true);
        // Its message could never be taken, and what it joins meanwhile takes room from those that can.
        if (const auto client = _server ? _server->getClientById(message.senderId) : nullptr)
            client->close();
        return {};
    }
    // Announced for the first refused piece only; the following ones are passed over quietly. Each
    // still gets an empty answer from `handleMessage`.
    if (message.refusal == Message::Refusal::First && _server)
        dispatch(MESSAGE_REFUSED, ChannelJoin{_server->getClientById(message.senderId), message.channel});
    if (message.refusal != Message::Refusal::None)
        return {};
    // The connection joined the pieces as it read them, in order and within the bounds; the last carries them all.
    if (data["chunk"].toInt() != data["numChunks"].toInt() - 1)
        return {};
    // Only the last piece gets here: of three, numbered 0 to 2, the first two have returned above,
    // as 2 is the one equal to 3 - 1.
    const Value arguments = codec::parseJson(data["data"].toBytes());
    if (!data.contains("remoteMethod"))
        return {};
    // From here on the joined message is treated like a call that came whole, and its result goes
    // back as the answer to the last piece.
    return handleRemoteCall(data["remoteMethod"].toString(), message.channel, arguments);
}

void KilnSocketServer::sendOk(const Message& request, const Value& result) {
    if (isDisposed() || !_server)
        return;
    // Looked up afresh, as the method just called may have closed the client; the answer is then
    // dropped.
    const auto client = _server->getClientById(request.senderId);
    if (!client)
        return;
    Message answer;
    answer.senderId = 1;
    answer.command = "MESSAGE_RECEIVED";
    answer.channel = request.channel;
    answer.data = result;
    client->sendMessage(answer);
}

} // namespace lm::kilnserver
