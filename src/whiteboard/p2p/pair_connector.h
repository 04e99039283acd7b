#pragma once

#include "whiteboard/p2p/request_handler.h"

namespace lm::whiteboard::p2p {

/// The two streams between this peer and its partner, and the request channel over them. The pair is complete once
/// the partner has subscribed to this peer's stream and answered its ping.
///
/// Only the partner counts: another peer that subscribes is refused, and only the partner's streams closing takes the
/// pair down.
class PairConnector : public EventDispatcher {
public:
    static inline const QString STREAM_PREFIX = "lmwb/";
    static constexpr Millis PING_DELAY = 200ms;

    explicit PairConnector(Ref<PeerConnection> connection);

    /// Takes down any earlier pair first. Throws when the connection is not connected.
    void createPair(const QString& remotePeerId);
    /// Closes both streams; PEER_DISCONNECTED when the pair was complete.
    void disconnect();
    void destroy() { dispose(); }

    bool isPaired() const { return _isPaired; }
    const QString& remotePeerId() const { return _remotePeerId; }
    RequestHandler& requester() const { return *_requester; }

protected:
    void construct() override;
    void onDispose() override;

private:
    void onStatus(const NetStatus& status);
    void ping();
    void onPingAnswer(const ResponseData& answer);

    Ref<PeerConnection> _connection;
    Ref<PeerStream> _outgoing;
    Ref<PeerStream> _incoming;
    Ref<RequestHandler> _requester = make<RequestHandler>();
    QString _remotePeerId;
    bool _isPaired = false;
    Millis _pingSentAt{};
    Timer _pingTimer;
};

} // namespace lm::whiteboard::p2p
