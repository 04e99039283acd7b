/*
 * Puts one pairing peer, a server or a client, behind a common set of calls and events. The
 * constructor picks the peer and `construct` wires it: its events are dispatched again as the
 * controller's own, and the partner's requests become events or handler calls. `serverStandby` and
 * `clientConnect` do nothing on the other kind of peer. Outgoing actions are submitted without a
 * callback, so their outcome is not told here.
 */
#include "whiteboard/pair_controller.h"

#include "foundation/util/log.h"

namespace lm::whiteboard {

using namespace p2p;

namespace {

const PeerEvent::Type* const forwarded[] = {&PeerEvent::CONNECTED, &PeerEvent::PEER_STANDBY, &PeerEvent::PEER_PAIRED,
                                            &PeerEvent::PEER_PAIR_FAILED, &PeerEvent::PEER_DISCONNECTED};

} // namespace

PairController::PairController(quint32 peerType, QString name) {
    // Any type other than `PAIR_SERVER` makes a client.
    if (peerType == PeerType::PAIR_SERVER)
        _peer = make<PairServerPeer>(std::move(name));
    else
        _peer = make<PairClientPeer>(std::move(name));
}

void PairController::construct() {
    EventDispatcher::construct();
    for (const auto* type : forwarded)
        forward(*type);
    // Naming the controller as owner ties the listener to its lifetime. The empty value returned
    // is still a result, so the partner gets an answer.
    _peer->addRequestListener(RequestMethod::PEER_USER_DISCONNECT, {this, [this](const Value&) {
                                                                        dispatch(PeerEvent::PEER_USER_DISCONNECT,
                                                                                 nullptr);
                                                                        return Value();
                                                                    }});
    // Only a server takes these actions, while the canvas actions below are taken by both kinds.
    if (as<PairServerPeer>(_peer))
        _peer->addRequestListener(RequestMethod::WB_ACTION, {this, [this](const Value& params) {
                                                                 actionRequestHandler(params["action"].toString(),
                                                                                      params["data"]);
                                                                 return Value();
                                                             }});
    _peer->addRequestListener(RequestMethod::WB_CANVAS_ACTION, {this, [this](const Value& params) {
                                                                    const QString action = params["action"].toString();
                                                                    Log::print("CANVAS <<< " + action);
                                                                    canvasActionRequestHandler(action, params["data"]);
                                                                    return Value();
                                                                }});
}

void PairController::forward(const PeerEvent::Type& type) {
    // The handler keeps a reference to the type, so a type passed here must outlive it, as those
    // listed in `forwarded` do.
    _peer->on(type, this, [this, &type](const Value& info) { dispatch(type, info); });
}

void PairController::serverStandby() {
    const auto server = as<PairServerPeer>(_peer);
    if (!server)
        return;
    // Relies on the order of the status values: everything from `CONNECTED` upwards counts as
    // connected.
    if (server->status() >= PeerStatus::CONNECTED) {
        server->standBy();
        return;
    }
    // Placed before `connect` so the event cannot be missed; it then runs this method again, which
    // takes the branch above. While a connection is already being opened, waiting is enough.
    server->once(PeerEvent::CONNECTED, this, [this] { serverStandby(); });
    if (server->status() != PeerStatus::CONNECTING)
        server->connect();
}

void PairController::clientConnect(const QString& pairCode) {
    const auto client = as<PairClientPeer>(_peer);
    if (!client)
        return;
    // A pair code is used only on an open connection. Otherwise this call just opens one and does
    // not keep the code, so the caller asks again once `CONNECTED` has come.
    if (client->status() >= PeerStatus::CONNECTED)
        client->requestPair(pairCode);
    else if (client->status() != PeerStatus::CONNECTING)
        client->connect();
}

void PairController::connect() {
    _peer->connect();
}

void PairController::disconnect() {
    _peer->disconnect();
}

void PairController::submitAction(const QString& action, const Value& data) {
    // The keys "action" and "data" are the ones that the listeners in `construct` read on the
    // other side.
    _peer->submit(RequestMethod::WB_ACTION, Value::map({{"action", action}, {"data", data}}));
}

void PairController::submitCanvasAction(const QString& action, const Value& data) {
    _peer->submit(RequestMethod::WB_CANVAS_ACTION, Value::map({{"action", action}, {"data", data}}));
}

void PairController::submitAudioData(const QByteArray& data) {
    _peer->submit(RequestMethod::WB_AUDIO_DATA, data);
}

void PairController::submitUserDisconnect() {
    _peer->submit(RequestMethod::PEER_USER_DISCONNECT);
}

void PairController::onDispose() {
    // The member is emptied first, so a second pass finds no peer. Disconnecting comes before
    // `offAll`, so events raised during that call are still passed on, and `destroy` comes last.
    if (const auto peer = std::exchange(_peer, nullptr)) {
        peer->disconnect();
        peer->offAll(this);
        peer->destroy();
    }
    EventDispatcher::onDispose();
}

} // namespace lm::whiteboard
