#pragma once

#include "platform/core/event_dispatcher.h"
#include "platform/core/value.h"

#include <functional>
#include <vector>

namespace lm::whiteboard::p2p {

/// A report of a peer connection, a group or a stream: a code such as "NetStream.Connect.Closed" and, for reports
/// about another peer, that peer's id.
struct NetStatus {
    QString code;
    QString peerID;

    /// As a plain record: `code`, `level` ("status" or "error") and `peerID` when there is one.
    Value toValue() const;
};

/// The codes of `NetStatus`.
struct NetStatusCode {
    static inline const QString CONNECT_SUCCESS = "NetConnection.Connect.Success";
    static inline const QString CONNECT_FAILED = "NetConnection.Connect.Failed";
    static inline const QString CONNECT_CLOSED = "NetConnection.Connect.Closed";
    /// A peer subscribed to one of this connection's published streams, and was accepted.
    static inline const QString STREAM_CONNECT_SUCCESS = "NetStream.Connect.Success";
    /// A stream to or from the peer closed.
    static inline const QString STREAM_CONNECT_CLOSED = "NetStream.Connect.Closed";
    static inline const QString GROUP_CLOSED = "NetGroup.Connect.Closed";
    /// Another peer joined a group that this connection is in.
    static inline const QString NEIGHBOR_CONNECT = "NetGroup.Neighbor.Connect";
};

/// A call of a named handler on the other side, with its arguments.
struct PeerMessage {
    QString handler;
    std::vector<Value> arguments;
};

/// One direction of talk between two peers: an outgoing stream published under a name, or an incoming stream that
/// plays what one peer publishes under a name. Closing either side is reported to both connections.
class PeerStream : public EventDispatcher {
public:
    /// On an incoming stream, for every message that arrives.
    static constexpr EventType<PeerMessage> MESSAGE{"peerMessage"};

    /// On an outgoing stream: to every subscriber. Does nothing on an incoming stream or a closed one.
    virtual void send(const PeerMessage& message) = 0;
    virtual void close() = 0;

    /// On an outgoing stream, asked of every peer that subscribes; one it refuses is cut off at once and never
    /// reported. Unset, every peer is accepted.
    std::function<bool(const QString& peerId)> acceptsPeer;
};

/// A group of peers that find one another by its name.
class PeerGroup : public EventDispatcher {
public:
    /// `NEIGHBOR_CONNECT` for each peer that is found in it.
    static constexpr EventType<NetStatus> STATUS{"netStatus"};

    virtual void close() = 0;
};

struct GroupAddress {
    QString name;
    /// "address:port" of the IPv4 multicast group through which members find one another; empty for none.
    QString multicastAddress;
};

/// This program's place in the network of peers, with an id that the other peers know it by. Reports arrive as
/// STATUS events from the loop, never inside the call that causes them.
class PeerConnection : public EventDispatcher {
public:
    static constexpr EventType<NetStatus> STATUS{"netStatus"};

    /// Opens the connection; CONNECT_SUCCESS or CONNECT_FAILED follows.
    virtual void connect(const QString& address) = 0;
    virtual bool connected() const = 0;
    /// Empty until connected.
    virtual QString nearID() const = 0;
    /// CONNECT_CLOSED follows when it was open; every stream and group of it closes.
    virtual void close() = 0;

    /// Throws when the multicast address is not one the connection can use; the group is not joined then.
    virtual Ref<PeerGroup> joinGroup(const GroupAddress& wanted) = 0;
    /// For direct subscription by other peers.
    virtual Ref<PeerStream> publish(const QString& name) = 0;
    /// What the peer publishes under the name, from the moment it does.
    virtual Ref<PeerStream> play(const QString& peerId, const QString& name) = 0;
};

/// Makes the connection of each new peer: the network transport unless replaced.
std::function<Ref<PeerConnection>()>& peerConnectionFactory();

} // namespace lm::whiteboard::p2p
