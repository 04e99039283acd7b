/*
 * Carries peer streams over TCP and finds peers through multicast datagrams. A group announces
 * this peer's id and listening port, and teaches the connection the address of each peer it hears.
 * `play` looks that address up, connects and sends a greeting with the stream's name and its own
 * id. On the publishing side an accepted link stays pending until its greeting names a published
 * stream, which takes it as a subscriber if the id is known at that address. The connection must
 * be open before a group is joined, since the port to announce is read at that moment.
 */
#include "whiteboard/p2p/socket_transport.h"

#include "platform/codec/amf3.h"
#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/runtime/sockets.h"
#include "whiteboard/p2p/frames.h"

#include <QRandomGenerator>

namespace lm::whiteboard::p2p {
namespace {

Global<SocketTransportOptions> options;

/// A connection that names no published stream within this time is dropped.
constexpr Millis PendingLimit = 10s;
// Counts links that have sent no greeting as well as those that named a stream not published yet.
constexpr std::size_t MaxPending = 16;
constexpr Millis AnnounceInterval = 1000ms;

// 32 bytes from the system's random generator, written as 64 hex digits.
QString newPeerId() {
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}

/// "address:port" of an IPv4 multicast group; throws for anything else.
std::pair<QString, quint16> parseMulticast(const QString& text) {
    const qsizetype colon = text.lastIndexOf(':');
    bool isNumber = false;
    const uint port = colon > 0 ? text.mid(colon + 1).toUInt(&isNumber) : 0;
    const QStringList parts = text.left(std::max<qsizetype>(colon, 0)).split('.');
    bool isAddress = parts.size() == 4;
    for (const QString& part : parts) {
        bool isByte = false;
        // Both tests are needed: "256" is a number but too large, while "x" converts to 0 and is
        // caught only by `isByte`.
        isAddress = isAddress && part.toUInt(&isByte) <= 255 && isByte;
    }
    const uint first = isAddress ? parts[0].toUInt() : 0;
    // A malformed address leaves `first` at 0, so the test for the multicast range 224 to 239
    // refuses it as well.
    if (!isNumber || port == 0 || port > 65535 || first < 224 || first > 239)
        throw Error("\"" + text + "\" is no IPv4 multicast group with a port.");
    return {text.left(colon), static_cast<quint16>(port)};
}

} // namespace

// A connection copies these options when it is made, so a change here reaches only connections
// made afterwards.
SocketTransportOptions& socketTransportOptions() {
    return options;
}

/// Both kinds of stream: a published one with its subscribers, or a played one with its link to the publisher.
class SocketStream final : public PeerStream {
public:
    struct Subscriber {
        QString peerId;
        Ref<runtime::TcpConnection> link;
    };

    SocketStream(SocketConnection& connection, QString name) : _connection(&connection), _name(std::move(name)) {}

    /// Published.
    void addSubscriber(const QString& peerId, const Ref<runtime::TcpConnection>& link) {
        const auto connection = _connection.lock();
        // The address is checked first, so `acceptsPeer` is asked only about ids that match the
        // address they are known at. A refused link is closed before any handler is placed on it,
        // hence without a report.
        if (!connection || !connection->isPeerAt(peerId, link->peerAddress()) ||
            (acceptsPeer && !acceptsPeer(peerId))) {
            link->dispose();
            return;
        }
        _subscribers.push_back({peerId, link});
        // The link is captured weakly, because a strong reference in the link's own handler would
        // keep it alive in a cycle. Entries are matched by link and not by id, as one peer may
        // subscribe more than once.
        link->on(runtime::TcpConnection::CLOSE, this, [this, peerId, link = Weak<runtime::TcpConnection>(link)] {
            std::erase_if(_subscribers, [&](const Subscriber& each) { return each.link.get() == link.get(); });
            if (const auto connection = _connection.lock())
                connection->report(NetStatusCode::STREAM_CONNECT_CLOSED, peerId);
        });
        // What a subscriber says after its greeting means nothing here.
        link->on(runtime::TcpConnection::DATA, this, [] {});
        // Reported once the subscriber is in the list, so a message sent from a status handler
        // already reaches it.
        _connection->report(NetStatusCode::STREAM_CONNECT_SUCCESS, peerId);
    }

    /// Played.
    void connectTo(const QString& peerId, const QString& host, quint16 port, const QString& ownId) {
        _farId = peerId;
        _link = make<runtime::TcpConnection>();
        // The greeting has to be the first frame on the link, since the publisher reads one value
        // from it and takes that as the greeting. The handlers are all in place before `connectTo`
        // starts.
        _link->on(runtime::TcpConnection::CONNECT, this, [this, ownId] {
            _link->write(Frames::encode(Greeting{_name, ownId}.toValue()));
        });
        _link->on(runtime::TcpConnection::DATA, this, &SocketStream::receive);
        _link->on(runtime::TcpConnection::CLOSE, this, &SocketStream::lose);
        _link->connectTo(host, port);
    }

    /// Played, towards a peer that nobody knows.
    void failTo(const QString& peerId) {
        _farId = peerId;
        // Deferred to the loop, so the caller of `play` has the stream in hand before its closing
        // is reported.
        after(0ms, &SocketStream::lose);
    }

    void send(const PeerMessage& message) override {
        if (_subscribers.empty())
            return;
        // Encoded once for all subscribers and before the first write, so a message that `encode`
        // refuses reaches none of them. With no subscribers nothing is encoded, and so nothing is
        // thrown.
        const QByteArray frame = Frames::encode(message);
        for (const auto& subscriber : _subscribers)
            subscriber.link->write(frame);
    }

    void close() override { dispose(); }

    const QString& name() const { return _name; }

private:
    void receive(const QByteArray& bytes) {
        _reader.append(bytes);
        try {
            // The bytes of one event may hold part of a frame or several frames. The loop takes
            // out what is complete, and the reader keeps the rest for the next event.
            while (const auto value = _reader.next()) {
                if (const auto message = Frames::toMessage(*value))
                    dispatch(MESSAGE, *message);
                // A message handler may close this stream, and then the frames still buffered must
                // not be dispatched.
                if (isDisposed())
                    return;
            }
        } catch (const codec::FormatError&) {
            lose();
        }
    }

    void lose() {
        // A closed link, a malformed frame and an unknown peer all end here, and the flag lets
        // only the first of them report.
        if (std::exchange(_isLost, true))
            return;
        // The handlers go first, so that disposing the link does not call back into this stream.
        if (_link)
            _link->offAll(this);
        disposeAndClear(_link);
        if (const auto connection = _connection.lock())
            connection->report(NetStatusCode::STREAM_CONNECT_CLOSED, _farId);
    }

    void onDispose() override {
        _isLost = true;
        for (auto& subscriber : _subscribers) {
            subscriber.link->offAll(this);
            subscriber.link->dispose();
        }
        _subscribers.clear();
        disposeAndClear(_link);
        // Only a published stream gives its name up. A played one may bear the same name as a
        // stream published here, and must not remove that entry.
        if (const auto connection = _connection.lock(); connection && _farId.isEmpty())
            connection->forgetPublished(_name);
        PeerStream::onDispose();
    }

    Weak<SocketConnection> _connection;
    QString _name;
    // The publisher's id on a played stream; empty on a published one, which is how `onDispose`
    // tells the two apart.
    QString _farId;
    std::vector<Subscriber> _subscribers;
    Ref<runtime::TcpConnection> _link;
    FrameReader _reader;
    bool _isLost = false;
};

/// A discovery group: announces this peer to the multicast group and reports every other member once.
class SocketGroup final : public PeerGroup {
public:
    SocketGroup(SocketConnection& connection, GroupAddress wanted, QString ownId, quint16 ownPort)
        : _connection(&connection), _address(std::move(wanted)), _ownId(std::move(ownId)), _ownPort(ownPort) {}

    /// Throws for an address that is no multicast group.
    void join(const QString& interfaceName) {
        // Without an address the group exists but has no socket: it announces nothing and finds
        // nobody.
        if (_address.multicastAddress.isEmpty())
            return;
        const auto [group, port] = parseMulticast(_address.multicastAddress);
        _groupAddress = group;
        _groupPort = port;
        _socket = make<runtime::DatagramSocket>(interfaceName);
        _socket->setTimeToLive(1);
        if (!_socket->bind(port) || !_socket->joinGroup(group))
            throw Error("The multicast group " + _address.multicastAddress + " cannot be joined here.");
        _socket->on(runtime::DatagramSocket::DATAGRAM, this, &SocketGroup::receive);
        announce();
        _beat = every(AnnounceInterval, &SocketGroup::announce);
    }

    void close() override { dispose(); }

private:
    void announce() {
        _socket->send(Announcement{_address.name, _ownId, _ownPort}.encode(), _groupAddress, _groupPort);
    }

    void receive(const runtime::Datagram& datagram) {
        const auto announcement = Announcement::read(datagram.data);
        // Skips datagrams that cannot be read, those of other groups on the same address, this
        // peer's own, and peers already found.
        if (!announcement || announcement->group != _address.name || announcement->peerId == _ownId ||
            _found.contains(announcement->peerId))
            return;
        const QString peerId = announcement->peerId;
        // Remembering the peer before answering ends the exchange: A hears B and announces, B
        // hears A for the first time and announces once more, and A then finds B in the set and
        // stays silent.
        _found.insert(peerId);
        // The host is the datagram's sender and only the port comes from its contents. The peer is
        // learned before the event below, so a status handler can play its streams at once.
        _connection->learnPeer(peerId, datagram.senderAddress, announcement->port);
        // The newcomer may have missed this peer's last announcement.
        announce();
        dispatch(STATUS, NetStatus{NetStatusCode::NEIGHBOR_CONNECT, peerId});
    }

    void onDispose() override {
        // The timer stops first, because `announce` uses the socket that is disposed below.
        _beat.cancel();
        if (_socket && !_groupAddress.isEmpty())
            _socket->leaveGroup(_groupAddress);
        disposeAndClear(_socket);
        PeerGroup::onDispose();
    }

    Weak<SocketConnection> _connection;
    GroupAddress _address;
    QString _ownId;
    quint16 _ownPort;
    QString _groupAddress;
    quint16 _groupPort = 0;
    Ref<runtime::DatagramSocket> _socket;
    std::set<QString> _found;
    Timer _beat;
};

/// A subscriber that has not yet named its stream, or named one not published yet.
struct SocketConnection::Pending : Object {
    Ref<runtime::TcpConnection> link;
    FrameReader reader;
    // Empty until the greeting is read; once it is set, further bytes from the link are ignored.
    QString streamName;
    QString peerId;
    Millis since = Clock::now();
};

SocketConnection::SocketConnection(SocketTransportOptions options) : _options(std::move(options)), _id(newPeerId()) {}

SocketConnection::~SocketConnection() = default;

void SocketConnection::connect(const QString&) {
    // A call while open or while opening does nothing.
    if (_isConnected || std::exchange(_isConnecting, true))
        return;
    after(0ms, [this] {
        // Cleared whatever the outcome, so `connect` can be tried again after a failure.
        _isConnecting = false;
        _listener = make<runtime::TcpListener>();
        // Port 0 lets the system pick a free port, which `port` then tells.
        if (!_listener->listen(0, _options.bindAddress)) {
            disposeAndClear(_listener);
            report(NetStatusCode::CONNECT_FAILED);
            return;
        }
        _listener->on(runtime::TcpListener::CONNECTION, this, &SocketConnection::accept);
        // Set before the report, so its handlers already see `connected` and `nearID` filled in.
        _isConnected = true;
        report(NetStatusCode::CONNECT_SUCCESS);
    });
}

quint16 SocketConnection::port() const {
    return _listener ? _listener->port() : 0;
}

void SocketConnection::report(const QString& code, const QString& peerId) {
    dispatch(STATUS, NetStatus{code, peerId});
}

void SocketConnection::addKnownPeer(const QString& peerId, const QString& address, quint16 port) {
    // Replaces an address already known, unlike `learnPeer`.
    _known[peerId] = {address, port};
}

void SocketConnection::learnPeer(const QString& peerId, const QString& address, quint16 port) {
    // The first address a peer is found at holds: another one claiming that id later is an impostor.
    _known.try_emplace(peerId, Address{address, port});
}

bool SocketConnection::isPeerAt(const QString& peerId, const QString& address) const {
    const auto known = _known.find(peerId);
    return known != _known.end() && !address.isEmpty() && known->second.host == address;
}

void SocketConnection::forgetPublished(const QString& name) {
    _published.erase(name);
}

Ref<PeerGroup> SocketConnection::joinGroup(const GroupAddress& wanted) {
    const auto group = make<SocketGroup>(*this, wanted, _id, port());
    // May throw, and comes before the group is added to the list, so a failed join leaves no
    // entry.
    group->join(_options.multicastInterface);
    std::erase_if(_groups, [](const Weak<PeerGroup>& each) { return !each; });
    _groups.emplace_back(group);
    return group;
}

Ref<PeerStream> SocketConnection::publish(const QString& name) {
    const auto stream = make<SocketStream>(*this, name);
    // Disposing the earlier stream erases the name through `forgetPublished`, so the new stream
    // must be stored after it; the other way round its own entry would be lost.
    if (const auto earlier = _published[name].lock())
        earlier->dispose();
    _published[name] = stream;
    _streams.emplace_back(stream);
    // Later, so that the caller sets whom the stream accepts before anyone who waits is taken.
    after(0ms, [this, name] { adoptPending(name); });
    return stream;
}

Ref<PeerStream> SocketConnection::play(const QString& peerId, const QString& name) {
    const auto stream = make<SocketStream>(*this, name);
    const auto known = _known.find(peerId);
    // An unknown peer or a closed connection still yields a stream, which then reports its
    // closing, so callers handle this like any lost stream.
    if (known == _known.end() || !_isConnected)
        stream->failTo(peerId);
    else
        stream->connectTo(peerId, known->second.host, known->second.port, _id);
    std::erase_if(_streams, [](const Weak<PeerStream>& each) { return !each; });
    _streams.emplace_back(stream);
    return stream;
}

void SocketConnection::accept(const Ref<runtime::TcpConnection>& link) {
    // Expired links are swept here, when another one arrives, and not by a timer.
    std::erase_if(_pending, [](const Ref<Pending>& each) { return Clock::now() - each->since > PendingLimit; });
    if (_pending.size() >= MaxPending)
        return; // dropped, and so closed
    const auto pending = make<Pending>();
    pending->link = link;
    _pending.push_back(pending);
    // The pending entry owns the link, so a strong reference to the entry in the link's handler
    // would form a cycle. An entry that was dropped or adopted is no longer found here.
    link->on(runtime::TcpConnection::DATA, this, [this, pending = Weak<Pending>(pending)](const QByteArray& bytes) {
        const auto held = pending.lock();
        if (!held || !held->streamName.isEmpty())
            return;
        held->reader.append(bytes);
        try {
            if (const auto hello = held->reader.next())
                onHello(held, *hello);
        } catch (const codec::FormatError&) {
            std::erase(_pending, held);
        }
    });
    link->on(runtime::TcpConnection::CLOSE, this, [this, pending = Weak<Pending>(pending)] {
        if (const auto held = pending.lock())
            std::erase(_pending, held);
    });
}

void SocketConnection::onHello(const Ref<Pending>& pending, const Value& hello) {
    const auto greeting = Greeting::read(hello);
    if (!greeting) {
        std::erase(_pending, pending);
        return;
    }
    pending->streamName = greeting->streamName;
    pending->peerId = greeting->peerId;
    // If the stream is not published yet, the entry simply stays, and `publish` tries again
    // through the same method.
    adoptPending(pending->streamName);
}

void SocketConnection::adoptPending(const QString& name) {
    // `contains` comes first because the index operator would add an empty entry for every name
    // that a greeting asks for.
    const auto stream = _published.contains(name) ? _published[name].lock() : nullptr;
    if (!stream)
        return;
    // The entries leave `_pending` before any is subscribed, since that runs `acceptsPeer` and
    // status handlers, which may change the list. `taken` keeps their links alive meanwhile.
    std::vector<Ref<Pending>> taken;
    std::erase_if(_pending, [&](const Ref<Pending>& each) {
        const bool isTaken = each->streamName == name;
        if (isTaken)
            taken.push_back(each);
        return isTaken;
    });
    for (const auto& each : taken) {
        // Removes the handlers of the pending stage before the stream places its own.
        each->link->offAll(this);
        stream->addSubscriber(each->peerId, each->link);
    }
}

void SocketConnection::close() {
    // Cleared first, so a second call, such as the one from `onDispose`, reports nothing more.
    const bool wasConnected = std::exchange(_isConnected, false);
    for (const auto& group : _groups)
        if (const auto held = group.lock())
            held->close();
    // A published stream that closes calls `forgetPublished`, which changes `_published` and not
    // the list walked here.
    for (const auto& stream : _streams)
        if (const auto held = stream.lock())
            held->close();
    _groups.clear();
    _streams.clear();
    _pending.clear();
    _published.clear();
    disposeAndClear(_listener);
    if (wasConnected)
        after(0ms, [this] { report(NetStatusCode::CONNECT_CLOSED); });
}

void SocketConnection::onDispose() {
    close();
    PeerConnection::onDispose();
}

Value NetStatus::toValue() const {
    // Only a failed connect counts as an error. A lost stream gives "status" along with the far
    // peer's id.
    const bool isError = code == NetStatusCode::CONNECT_FAILED;
    Value record = Value::map({{"code", code}, {"level", isError ? "error" : "status"}});
    if (!peerID.isEmpty())
        record.set("peerID", peerID);
    return record;
}

std::function<Ref<PeerConnection>()>& peerConnectionFactory() {
    static Global<std::function<Ref<PeerConnection>()>> factory{
        [] { return std::function<Ref<PeerConnection>()>([] { return make<SocketConnection>(); }); }};
    return factory;
}

} // namespace lm::whiteboard::p2p
