#pragma once

#include "whiteboard/p2p/transport.h"

#include <map>

/// A network of peers inside one program, on the virtual clock: every delivery takes 1 ms.
namespace lm::test {

class MemoryConnection;
class MemoryStream;

class MemoryGroup final : public whiteboard::p2p::PeerGroup {
public:
    explicit MemoryGroup(QString peerId) : peerId(std::move(peerId)) {}
    void close() override { dispose(); }
    using PeerGroup::dispatch;
    QString peerId;
};

class MemoryNetwork : public Object {
public:
    /// New peers connect to this network from now on.
    void install();

    /// Joining a group with a multicast address throws, as on a machine that refuses the address.
    bool refusesMulticast = false;
    /// Connections fail.
    bool isDown = false;

    Ref<MemoryConnection> connection(const QString& peerId) const;

    std::map<QString, Weak<MemoryConnection>> connections;
    std::vector<std::pair<QString, Weak<MemoryGroup>>> groups;
    int nextId = 1;
};

class MemoryConnection final : public whiteboard::p2p::PeerConnection {
public:
    explicit MemoryConnection(Weak<MemoryNetwork> network) : _network(std::move(network)) {}

    void connect(const QString& address) override;
    bool connected() const override { return _isConnected; }
    QString nearID() const override { return _isConnected ? _id : QString(); }
    void close() override;
    Ref<whiteboard::p2p::PeerGroup> joinGroup(const whiteboard::p2p::GroupAddress& wanted) override;
    Ref<whiteboard::p2p::PeerStream> publish(const QString& name) override;
    Ref<whiteboard::p2p::PeerStream> play(const QString& peerId, const QString& name) override;

    /// Later, as the network would.
    void report(const QString& code, const QString& peerId = {});
    Ref<MemoryStream> published(const QString& name) const;
    void subscribe(const Ref<MemoryStream>& incoming);

    QString address;
    std::vector<whiteboard::p2p::GroupAddress> joinedGroups;

private:
    Weak<MemoryNetwork> _network;
    QString _id;
    bool _isConnected = false;
    std::map<QString, Weak<MemoryStream>> _published;
    std::vector<Weak<MemoryStream>> _waiting;
    std::vector<Weak<MemoryGroup>> _groups;
    std::vector<Weak<MemoryStream>> _streams;
};

class MemoryStream final : public whiteboard::p2p::PeerStream {
public:
    MemoryStream(Weak<MemoryConnection> owner, QString name, QString farId = {})
        : owner(std::move(owner)), name(std::move(name)), farId(std::move(farId)) {}

    void send(const whiteboard::p2p::PeerMessage& message) override;
    void close() override;

    Weak<MemoryConnection> owner;
    QString name;
    QString farId; ///< played streams: the publisher
    std::vector<Weak<MemoryStream>> subscribers;
    Weak<MemoryStream> publisher;
    std::vector<whiteboard::p2p::PeerMessage> sent;
};

} // namespace lm::test
