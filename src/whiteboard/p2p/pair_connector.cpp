#include "whiteboard/p2p/pair_connector.h"

#include "platform/core/errors.h"

namespace lm::whiteboard::p2p {

PairConnector::PairConnector(Ref<PeerConnection> connection) : _connection(std::move(connection)) {}

void PairConnector::construct() {
    EventDispatcher::construct();
    _connection->on(PeerConnection::STATUS, this, &PairConnector::onStatus);
    _requester->addRequestListener(RequestMethod::PING, {this, [](const Value&) {
                                                             return Value::map({{"remoteTime", Clock::now().count()}});
                                                         }});
}

void PairConnector::createPair(const QString& remotePeerId) {
    disconnect();
    if (!_connection->connected())
        throw Error("PairConnector.createPair(): the connection is not connected.");
    _remotePeerId = remotePeerId;
    _outgoing = _connection->publish(STREAM_PREFIX + _connection->nearID());
    _outgoing->acceptsPeer = [partner = remotePeerId](const QString& peerId) { return peerId == partner; };
    _incoming = _connection->play(remotePeerId, STREAM_PREFIX + remotePeerId);
    _requester->attachStreams(_outgoing, _incoming);
}

void PairConnector::onStatus(const NetStatus& status) {
    if (_remotePeerId.isEmpty() || status.peerID != _remotePeerId)
        return;
    if (status.code == NetStatusCode::STREAM_CONNECT_SUCCESS)
        _pingTimer = after(PING_DELAY, &PairConnector::ping);
    else if (status.code == NetStatusCode::STREAM_CONNECT_CLOSED)
        disconnect();
}

void PairConnector::ping() {
    if (!_outgoing)
        return;
    _pingSentAt = Clock::now();
    _requester->request(RequestMethod::PING, Value::map(), {this, &PairConnector::onPingAnswer});
}

void PairConnector::onPingAnswer(const ResponseData& answer) {
    if (!answer.error.isEmpty())
        throw Error("Pairing ping error: " + answer.error);
    if (!_outgoing)
        return;
    const double now = Clock::now().count();
    const double sent = _pingSentAt.count();
    const auto ping = static_cast<qint64>(std::round(now - sent));
    const double delta = answer.result["remoteTime"].toNumber() - sent - static_cast<double>(ping);
    _isPaired = true;
    dispatch(PeerEvent::PEER_PAIRED, Value::map({{"ping", static_cast<double>(ping)}, {"delta", delta}}));
}

void PairConnector::disconnect() {
    _pingTimer.cancel();
    _requester->detachStreams();
    if (const auto stream = std::exchange(_outgoing, nullptr))
        stream->close();
    if (const auto stream = std::exchange(_incoming, nullptr))
        stream->close();
    const bool wasPaired = std::exchange(_isPaired, false);
    if (wasPaired)
        dispatch(PeerEvent::PEER_DISCONNECTED, nullptr);
    _remotePeerId.clear();
}

void PairConnector::onDispose() {
    _requester->destroy();
    disconnect();
    _connection->offAll(this);
    EventDispatcher::onDispose();
}

} // namespace lm::whiteboard::p2p
