#pragma once

#include "platform/core/event_dispatcher.h"
#include "platform/core/value.h"

#include <QDateTime>

namespace lm::whiteboard::p2p {

struct PeerType {
    static constexpr quint32 BASIC = 1;
    static constexpr quint32 PAIR_CLIENT = 2;
    static constexpr quint32 PAIR_SERVER = 3;

    static QString toString(quint32 type);
};

struct PeerStatus {
    static constexpr quint32 DISCONNECTED = 0;
    static constexpr quint32 CONNECTING = 1;
    static constexpr quint32 CONNECTED = 2;
    static constexpr quint32 PEER_STANDBY = 3;
    static constexpr quint32 PEER_CONNECTING = 4;
    static constexpr quint32 PEER_CONNECTED = 5;
};

/// The events of the pairing objects. Each carries its `info`, null unless stated.
struct PeerEvent {
    using Type = EventType<Value>;
    /// The status record of the connection.
    static constexpr Type CONNECTED{"p2p:connected"};
    static constexpr Type FAILED{"p2p:failed"};
    static constexpr Type CLOSED{"p2p:closed"};
    /// `pairCode`: the code that the server waits on.
    static constexpr Type PEER_STANDBY{"p2p:peer_standby"};
    /// `ping` (the round trip in milliseconds) and `delta` (how far the partner's clock is ahead).
    static constexpr Type PEER_PAIRED{"p2p:peer_paired"};
    /// `errorCode` 1.
    static constexpr Type PEER_PAIR_FAILED{"p2p:peer_pair_failed"};
    static constexpr Type PEER_DISCONNECTED{"p2p:peer_disconnected"};
    static constexpr Type PEER_USER_DISCONNECT{"p2p:peer_user_disconnect"};
    // Named by the protocol; nothing raises them.
    static constexpr Type STATE_RESTORED{"p2p:state_restored"};
    static constexpr Type STATE_RESTORE_FAILED{"p2p:state_restore_failed"};
    static constexpr Type PEER_CONNECTED{"p2p:peer_connected"};
    static constexpr Type PEER_STATUS{"p2p:peer_status"};
    static constexpr Type PEER_MESSAGE{"p2p:peer_message"};
};

/// How a peer describes itself to its partner, as the answer to "getPEERDATA". It travels as its own class.
class PeerData : public Object {
public:
    static inline const QString ALIAS = "whiteboard.p2p.PeerData";

    /// A type of 0 keeps BASIC.
    explicit PeerData(QString name = "peer", quint32 type = 0);
    /// Idempotent; both ends call it before anything travels.
    static void registerClass();

    const PropertyTable& properties() const override;

    quint32 type = PeerType::BASIC;
    QString id;
    QString name;
    QDateTime created;
    Value extras = Value::map();
};

/// One answer of the request channel.
struct ResponseData {
    ResponseData() = default;
    /// Takes `method`, `result`, `error` and `sender` from a plain record.
    explicit ResponseData(const Value& record);
    Value toValue() const;

    QString method;
    Value result;
    QString error;
    QString sender;
};

/// The methods of the request channel.
struct RequestMethod {
    static inline const QString PING = "PING";
    static inline const QString GET_PEER_DATA = "getPEERDATA";
    static inline const QString WB_ACTION = "WB_ACTION";
    static inline const QString WB_CANVAS_ACTION = "WB_CANVAS_ACTION";
    static inline const QString WB_AUDIO_DATA = "WB_AUDIO_DATA";
    static inline const QString PEER_USER_DISCONNECT = "PEER_USER_DISCONNECT";
};

struct CodeGenerator {
    /// Four decimal digits.
    static QString createPairCode();
};

} // namespace lm::whiteboard::p2p
