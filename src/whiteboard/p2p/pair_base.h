#pragma once

#include "whiteboard/p2p/pair_connector.h"

namespace lm::whiteboard::p2p {

/// One peer of the pairing: a connection to the network of peers, the streams to a partner once paired, and the
/// request channel over them. The server and the client roles derive from it.
///
/// Its events are those of `PeerEvent`. It sends only while paired; otherwise requests are dropped unanswered.
class PairBase : public EventDispatcher {
public:
    static inline const QString DEFAULT_ADDRESS = "lmwb:";
    static inline const QString STANDBY_GROUP_PREFIX = "lumetras/wb/standby/";
    static constexpr Millis HANDSHAKE_TIMEOUT = 3000ms;

    /// Throws when it is connected already.
    void connect(const QString& server = "");
    /// Leaves the discovery group and takes the pair down; the connection stays open.
    virtual void disconnect();
    void destroy() { dispose(); }

    /// Throws when the method has a handler already.
    void addRequestListener(const QString& method, RequestListener listener);
    void removeRequestListener(const QString& method);
    void submit(const QString& method, const Value& params = nullptr);
    void request(const QString& method, const Value& params = nullptr, Callback<ResponseData> callback = nullptr);

    QString name() const { return _data->name; }
    void setName(const QString& name) { _data->name = name; }
    quint32 type() const { return _data->type; }
    PeerConnection& connection() const { return *_connection; }
    QString peerId() const { return _connection->nearID(); }
    QString pairPeerId() const { return _connector->remotePeerId(); }
    PairConnector& pairer() const { return *_connector; }
    const Ref<PeerData>& data() const { return _data; }
    /// Null until the partner's answer to "getPEERDATA" arrived.
    const Ref<PeerData>& pairData() const { return _pairData; }
    quint32 status() const { return _status; }
    bool isPaired() const { return _connector->isPaired(); }

    /// "address:port" of the discovery groups; set it before a group is joined.
    QString standbyMulticastIp = "225.225.0.1:44162";

protected:
    PairBase(QString name, quint32 type);
    void construct() override;
    void onDispose() override;

    virtual void onNetConnected(const Value&) {}
    virtual void onNetFailed(const Value&) {}
    virtual void onNetClosed(const Value&) {}
    /// A neighbour joined the discovery group; the record carries its `peerID`.
    virtual void onStandbyGroupConnection(const Value&) {}

    bool isConnected() const { return _connection->connected(); }
    void joinStandbyGroup(const QString& pairCode);
    void leaveStandbyGroup();
    void startHandshake(const QString& peerId);
    void restartHandshakeTimer();
    void setStatus(quint32 status) { _status = status; }

private:
    void onStatus(const NetStatus& status);
    void onGroupStatus(const NetStatus& status);
    void onHandshakeTimeout();
    void onPaired(const Value& info);
    void onPairDisconnected();

    Ref<PeerConnection> _connection;
    Ref<PairConnector> _connector;
    Ref<PeerData> _data;
    Ref<PeerData> _pairData;
    Ref<PeerGroup> _group;
    quint32 _status = PeerStatus::DISCONNECTED;
    Timer _handshakeTimer;
};

/// The peer that announces a code and waits for a client to pair with it.
class PairServerPeer : public PairBase {
public:
    /// Four decimal digits and nothing else, for callers that check a typed code.
    static inline const QRegularExpression PAIRCODE_PATTERN{"^[0-9]{4}$"};
    static constexpr Millis COLLISION_WINDOW = 1000ms;

    explicit PairServerPeer(QString name = "peer") : PairBase(std::move(name), PeerType::PAIR_SERVER) {}

    /// Waits on the code, or on a new one when it is empty; the code it settles on comes with PEER_STANDBY. Does
    /// nothing but say so while not connected.
    void standBy(const QString& pairCode = "");
    const QString& pairCode() const { return _pairCode; }
    bool isStandbyReady() const { return _isStandbyReady; }

    /// Also ends the waiting.
    void disconnect() override;

protected:
    void onStandbyGroupConnection(const Value& info) override;
    void onDispose() override;

private:
    void onCollisionWindowPassed();

    QString _pairCode;
    bool _isStandbyReady = false;
    Timer _collisionTimer;
};

/// The peer that is given a code and finds the server waiting on it.
class PairClientPeer : public PairBase {
public:
    explicit PairClientPeer(QString name = "peer") : PairBase(std::move(name), PeerType::PAIR_CLIENT) {}

    /// Throws while not connected. PEER_PAIR_FAILED follows 3 s later unless the pair completes.
    void requestPair(const QString& pairCode);

protected:
    void onStandbyGroupConnection(const Value& info) override;
};

} // namespace lm::whiteboard::p2p
