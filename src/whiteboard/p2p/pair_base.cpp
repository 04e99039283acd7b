#include "whiteboard/p2p/pair_base.h"

#include "foundation/util/log.h"
#include "platform/core/errors.h"

namespace lm::whiteboard::p2p {

PairBase::PairBase(QString name, quint32 type)
    : _connection(peerConnectionFactory()()), _data(make<PeerData>(std::move(name), type)) {
    PeerData::registerClass();
}

void PairBase::construct() {
    EventDispatcher::construct();
    _connector = make<PairConnector>(_connection);
    _connection->on(PeerConnection::STATUS, this, &PairBase::onStatus);
    _connector->on(PeerEvent::PEER_PAIRED, this, &PairBase::onPaired);
    _connector->on(PeerEvent::PEER_DISCONNECTED, this, &PairBase::onPairDisconnected);
    _connector->requester().addRequestListener(RequestMethod::GET_PEER_DATA,
                                               {this, [this](const Value&) { return Value(_data); }});
}

void PairBase::connect(const QString& server) {
    if (isConnected())
        throw Error("Peer is already connected");
    _status = PeerStatus::CONNECTING;
    _connection->connect(server.isEmpty() ? DEFAULT_ADDRESS : server);
}

void PairBase::onStatus(const NetStatus& status) {
    const Value info = status.toValue();
    if (status.code == NetStatusCode::CONNECT_SUCCESS) {
        _status = PeerStatus::CONNECTED;
        onNetConnected(info);
        dispatch(PeerEvent::CONNECTED, info);
    } else if (status.code == NetStatusCode::CONNECT_FAILED) {
        _status = PeerStatus::DISCONNECTED;
        onNetFailed(info);
        dispatch(PeerEvent::FAILED, info);
    } else if (status.code == NetStatusCode::CONNECT_CLOSED) {
        _status = PeerStatus::DISCONNECTED;
        onNetClosed(info);
        dispatch(PeerEvent::CLOSED, info);
    }
}

void PairBase::joinStandbyGroup(const QString& pairCode) {
    leaveStandbyGroup();
    GroupAddress wanted{STANDBY_GROUP_PREFIX + pairCode, standbyMulticastIp};
    try {
        _group = _connection->joinGroup(wanted);
    } catch (const Error& refusal) {
        Log::print("PairBase: the multicast address was refused: " + refusal.message());
        wanted.multicastAddress.clear();
        _group = _connection->joinGroup(wanted);
    }
    _group->on(PeerGroup::STATUS, this, &PairBase::onGroupStatus);
}

void PairBase::leaveStandbyGroup() {
    if (const auto group = std::exchange(_group, nullptr)) {
        group->offAll(this);
        group->close();
    }
}

void PairBase::onGroupStatus(const NetStatus& status) {
    if (status.code == NetStatusCode::NEIGHBOR_CONNECT)
        onStandbyGroupConnection(status.toValue());
}

void PairBase::restartHandshakeTimer() {
    _handshakeTimer.cancel();
    _handshakeTimer = after(HANDSHAKE_TIMEOUT, &PairBase::onHandshakeTimeout);
}

void PairBase::startHandshake(const QString& peerId) {
    _status = PeerStatus::PEER_CONNECTING;
    restartHandshakeTimer();
    _connector->createPair(peerId);
}

void PairBase::onHandshakeTimeout() {
    _status = PeerStatus::CONNECTED;
    leaveStandbyGroup();
    if (!_connector->isPaired()) {
        _connector->disconnect();
        dispatch(PeerEvent::PEER_PAIR_FAILED, Value::map({{"errorCode", 1}}));
    }
}

void PairBase::onPaired(const Value& info) {
    _status = PeerStatus::PEER_CONNECTED;
    _handshakeTimer.cancel();
    _connector->requester().request(
        RequestMethod::GET_PEER_DATA, nullptr,
        {this, [this](const ResponseData& answer) { _pairData = answer.result.asObject<PeerData>(); }});
    dispatch(PeerEvent::PEER_PAIRED, info);
}

void PairBase::onPairDisconnected() {
    // A pair that is gone leaves the peer connected and free to pair again.
    if (_status == PeerStatus::PEER_CONNECTED)
        _status = PeerStatus::CONNECTED;
    _pairData = nullptr;
    dispatch(PeerEvent::PEER_DISCONNECTED, nullptr);
}

void PairBase::disconnect() {
    leaveStandbyGroup();
    _connector->disconnect();
}

void PairBase::addRequestListener(const QString& method, RequestListener listener) {
    _connector->requester().addRequestListener(method, std::move(listener));
}

void PairBase::removeRequestListener(const QString& method) {
    _connector->requester().removeRequestListener(method);
}

void PairBase::submit(const QString& method, const Value& params) {
    if (isPaired())
        _connector->requester().submit(method, params);
}

void PairBase::request(const QString& method, const Value& params, Callback<ResponseData> callback) {
    if (isPaired())
        _connector->requester().request(method, params, std::move(callback));
}

void PairBase::onDispose() {
    _handshakeTimer.cancel();
    leaveStandbyGroup();
    _connector->disconnect();
    _connector->offAll(this);
    _connector->destroy();
    _connection->offAll(this);
    _connection->close();
    _status = PeerStatus::DISCONNECTED;
    EventDispatcher::onDispose();
}

void PairServerPeer::standBy(const QString& pairCode) {
    if (!isConnected()) {
        Log::print("ERROR: NOT CONNECTED");
        return;
    }
    if (isPaired())
        pairer().disconnect();
    _isStandbyReady = false;
    _pairCode = pairCode.isEmpty() ? CodeGenerator::createPairCode() : pairCode;
    joinStandbyGroup(_pairCode);
    _collisionTimer.cancel();
    _collisionTimer = after(COLLISION_WINDOW, &PairServerPeer::onCollisionWindowPassed);
}

void PairServerPeer::onCollisionWindowPassed() {
    setStatus(PeerStatus::PEER_STANDBY);
    _isStandbyReady = true;
    dispatch(PeerEvent::PEER_STANDBY, Value::map({{"pairCode", _pairCode}}));
}

void PairServerPeer::onStandbyGroupConnection(const Value& info) {
    leaveStandbyGroup();
    if (!_isStandbyReady) {
        // Another server waits on this code already.
        _collisionTimer.cancel();
        standBy();
        return;
    }
    _isStandbyReady = false;
    startHandshake(info["peerID"].toString());
}

void PairServerPeer::disconnect() {
    PairBase::disconnect();
    _isStandbyReady = false;
    _collisionTimer.cancel();
}

void PairServerPeer::onDispose() {
    _collisionTimer.cancel();
    PairBase::onDispose();
}

void PairClientPeer::requestPair(const QString& pairCode) {
    if (!isConnected())
        throw Error("PairClientPeer.requestPair(): the connection is not connected. Call connect() before pairing.");
    if (isPaired())
        pairer().disconnect();
    restartHandshakeTimer();
    setStatus(PeerStatus::PEER_CONNECTING);
    joinStandbyGroup(pairCode);
}

void PairClientPeer::onStandbyGroupConnection(const Value& info) {
    leaveStandbyGroup();
    startHandshake(info["peerID"].toString());
}

} // namespace lm::whiteboard::p2p
