#pragma once

#include "whiteboard/p2p/pair_base.h"

namespace lm::whiteboard {

/// The whiteboard's side of pairing: one peer in the server or the client role, the whiteboard's requests over it,
/// and handlers for what the partner sends. Whiteboard actions go from the client to the server only; canvas actions
/// go both ways.
///
/// Passes on the peer's CONNECTED, PEER_STANDBY, PEER_PAIRED, PEER_PAIR_FAILED and PEER_DISCONNECTED, and raises
/// PEER_USER_DISCONNECT when the partner says the user left. Everything it sends goes only while paired.
class PairController : public EventDispatcher {
public:
    /// `PeerType::PAIR_SERVER` makes a server; anything else a client.
    explicit PairController(quint32 peerType, QString name = "noname-peer");

    /// Server only: waits on a new code, connecting first when needed.
    void serverStandby();
    /// Client only: pairs when connected; otherwise only connects, and the caller asks again after CONNECTED.
    void clientConnect(const QString& pairCode);
    void connect();
    void disconnect();
    void destroy() { dispose(); }

    void submitAction(const QString& action, const Value& data = nullptr);
    void submitCanvasAction(const QString& action, const Value& data = nullptr);
    void submitAudioData(const QByteArray& data);
    void submitUserDisconnect();

    bool isPaired() const { return _peer && _peer->isPaired(); }
    const Ref<p2p::PairBase>& peer() const { return _peer; }

    Callback<QString, Value> actionRequestHandler;
    Callback<QString, Value> canvasActionRequestHandler;

protected:
    void construct() override;
    void onDispose() override;

private:
    void forward(const p2p::PeerEvent::Type& type);

    Ref<p2p::PairBase> _peer;
};

} // namespace lm::whiteboard
