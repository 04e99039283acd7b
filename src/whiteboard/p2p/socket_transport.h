#pragma once

#include "whiteboard/p2p/transport.h"

namespace lm::runtime {
class TcpListener;
class TcpConnection;
} // namespace lm::runtime

namespace lm::whiteboard::p2p {

/// Where the network transport listens and sends.
struct SocketTransportOptions {
    /// The address that takes the partner's streams; every interface unless set.
    QString bindAddress = "0.0.0.0";
    /// The interface that discovery datagrams leave through ("lo", "eth0"); the system's choice unless set.
    QString multicastInterface;
};
SocketTransportOptions& socketTransportOptions();

class SocketStream;

/// The peer transport of this program, understood only by other copies of it. Members of a group find one another
/// by datagrams to the group's multicast address (time-to-live 1, so they stay on the local network); each announces
/// its id and the TCP port on which its published streams can be subscribed to. A stream is one TCP connection from
/// the subscriber to the publisher, which first names the stream and the subscriber's id; the publisher takes it
/// only from the address at which it knows that id.
class SocketConnection final : public PeerConnection {
public:
    explicit SocketConnection(SocketTransportOptions options = socketTransportOptions());
    ~SocketConnection() override;

    void connect(const QString& address) override;
    bool connected() const override { return _isConnected; }
    QString nearID() const override { return _isConnected ? _id : QString(); }
    void close() override;
    Ref<PeerGroup> joinGroup(const GroupAddress& wanted) override;
    Ref<PeerStream> publish(const QString& name) override;
    Ref<PeerStream> play(const QString& peerId, const QString& name) override;

    /// The port that takes subscriptions; 0 while not connected.
    quint16 port() const;
    /// Where a peer can be reached, as groups find it out; for tests that reach a peer without a group.
    void addKnownPeer(const QString& peerId, const QString& address, quint16 port);

    /// For its groups: a peer found at an address. An id already known keeps the address it was found at first.
    void learnPeer(const QString& peerId, const QString& address, quint16 port);
    /// Whether a peer that claims this id speaks from the address it is known at. Any id is only a claim: a
    /// subscriber is taken on the word of its address, and one whose id is unknown here is taken by no stream.
    bool isPeerAt(const QString& peerId, const QString& address) const;
    /// For its streams.
    void report(const QString& code, const QString& peerId = {});
    void forgetPublished(const QString& name);

protected:
    void onDispose() override;

private:
    struct Pending;
    struct Address {
        QString host;
        quint16 port = 0;
    };

    void accept(const Ref<runtime::TcpConnection>& connection);
    void onHello(const Ref<Pending>& pending, const Value& hello);
    void adoptPending(const QString& name);

    SocketTransportOptions _options;
    QString _id;
    bool _isConnected = false;
    bool _isConnecting = false;
    Ref<runtime::TcpListener> _listener;
    std::map<QString, Weak<SocketStream>> _published;
    std::vector<Ref<Pending>> _pending;
    std::map<QString, Address> _known;
    std::vector<Weak<PeerGroup>> _groups;
    std::vector<Weak<PeerStream>> _streams;
};

} // namespace lm::whiteboard::p2p
