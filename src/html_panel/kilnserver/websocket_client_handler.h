#pragma once

#include "html_panel/kilnserver/socket_end_point.h"
#include "platform/core/errors.h"

#include <optional>

namespace lm::kilnserver {

class KilnWebSocketFrame;

/// What a connection must bring before it is answered.
struct HandshakePolicy {
    /// The path that the request must name, "/" and a secret for instance; empty admits any.
    QString path;
    /// Requests from a page of another origin are closed unanswered. Our own pages come from files, whose origin reads
    /// "file://" or "null"; a request without an origin comes from a program, not a page.
    bool admitsOrigin(const QString& origin) const;
};

/// A connection that speaks WebSocket: the hixie-76 draft (version 0), version 8 and version 13. Texts become
/// messages through the serializer; messages go out as text frames, in fragments above 16384 bytes.
///
/// Errors in what the peer sends are thrown after the messages that were complete before them have been announced;
/// a connection that breaks the framing or the size limits is closed.
class WebSocketClientHandler final : public SocketClientHandler {
public:
    static constexpr int PROTOCOL_HYBI_00 = 0;
    static constexpr int PROTOCOL_HYBI_10 = 8;
    static constexpr int PROTOCOL_HYBI_17 = 13;
    static constexpr qsizetype FRAGMENTATION_THRESHOLD = 16384;
    /// The most bytes of one message, over all its fragments.
    static constexpr qsizetype MaxMessageSize = 8388608;
    /// The most bytes of an opening request, its headers and key bytes included.
    static constexpr qsizetype MaxRequestSize = 16384;

    WebSocketClientHandler(Ref<runtime::TcpConnection> socket, Ref<JSONSerializer> messageSerializer,
                           HandshakePolicy policy = {});

    void writeMessage(const Message& message) override;
    void sendUTF(const QString& text);
    void sendBytes(const QByteArray& bytes);
    void close() override;

    /// 0, 8 or 13 once the handshake is answered; -1 before.
    int protocol() const { return _protocol; }

protected:
    void processFirstRequest() override;
    bool queueMessagesFromSocketBytes() override;
    qsizetype bytesExpected() const override;

private:
    /// How a read of frames ended.
    struct Ending {
        std::optional<Error> error;
        bool closes = false;
        /// The client would hold more than it may: the connection ends without sending what is queued.
        bool drops = false;
    };

    void send(int opcode, const QByteArray& payload);
    /// Each text in UTF-8, as it came: in the buffer itself where a frame holds it whole.
    bool decodeFrames();
    bool decodeHixieFrames();
    /// Queues the texts' messages, then takes `consumed` bytes from the buffer, in which the texts may lie. What is
    /// complete is announced before an ending or the first text that is not JSON throws.
    bool finish(const QList<QByteArrayView>& texts, qsizetype consumed, bool hasDecoded, Ending ending);

    HandshakePolicy _policy;
    int _protocol = -1;
    /// The fragments of a message so far.
    QByteArray _fragments;
    Charge _fragmentsCharge;
    int _fragmentationOpcode = 0;
    /// The message that this client sends in chunks.
    ChunkJoin _chunks;
};

/// Makes WebSocket handlers, all with one serializer, one handshake policy and the same waits.
class WebSocketClientHandlerFactory final : public SocketClientHandlerFactory {
public:
    explicit WebSocketClientHandlerFactory(Ref<JSONSerializer> messageSerializer = nullptr,
                                           HandshakePolicy policy = {});

    Ref<IClientHandler> createHandler(const Ref<runtime::TcpConnection>& socket) override;

private:
    HandshakePolicy _policy;
};

/// The answer to a WebSocket opening request, or why there is none. Bytes after the request stay in `rest`.
struct Handshake {
    enum class State { Incomplete, Refused, Answered };

    State state = State::Incomplete;
    int protocol = 0;
    QByteArray answer;
    QByteArray rest;
};

/// Reads an opening request from the bytes received so far.
Handshake answerHandshake(const QByteArray& request, const HandshakePolicy& policy);

} // namespace lm::kilnserver
