#pragma once

#include "html_panel/kilnserver/frame.h"
#include "platform/codec/json.h"
#include "platform/runtime/sockets.h"
#include "support/harness.h"

namespace lm::test {

/// The page's end of a message-server connection, written by hand so that the tests can send what a browser would
/// never send.
struct WebSocketPeer {
    explicit WebSocketPeer(test::Harness& harness) : harness(harness) {
        connection->on(runtime::TcpConnection::DATA, Owner::none(),
                       [this](const QByteArray& bytes) { received += bytes; });
        connection->on(runtime::TcpConnection::CLOSE, Owner::none(), [this] { isClosed = true; });
    }

    static QByteArray request(const QString& path, const QString& extraHeaders = {}) {
        return QStringLiteral("GET %1 HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n%2\r\n")
            .arg(path, extraHeaders)
            .toUtf8();
    }

    void connect(quint16 port) {
        connection->connectTo(runtime::Loopback, port);
        // As a browser does.
        connection->sendAtOnce();
        EXPECT_TRUE(harness.waitUntil([&] { return connection->isConnected(); }));
    }
    /// Connects and completes a version-13 handshake.
    bool open(quint16 port, const QString& path) {
        connect(port);
        connection->write(request(path));
        if (!harness.waitUntil([&] { return received.contains("\r\n\r\n") || isClosed; }))
            return false;
        received.remove(0, received.indexOf("\r\n\r\n") + 4);
        return !isClosed;
    }

    static QByteArray frame(const QByteArray& payload, int opcode = 1, bool fin = true, bool masked = true) {
        kilnserver::KilnWebSocketFrame frame;
        frame.fin = fin;
        frame.opcode = opcode;
        frame.mask = masked;
        frame.binaryPayload = payload;
        return frame.send();
    }
    void sendText(const QString& text) { connection->write(frame(text.toUtf8())); }
    /// From now on reads nothing: what the server sends waits in the system, and then in the server.
    void deafen() {
        connection->limitUnread(1);
        connection->on(runtime::TcpConnection::READABLE, Owner::none(), [] {});
    }
    void send(const QByteArray& bytes) { connection->write(bytes); }

    /// The frames that have arrived whole, each taken out of what was received.
    std::vector<kilnserver::KilnWebSocketFrame> frames() {
        std::vector<kilnserver::KilnWebSocketFrame> result;
        qsizetype position = 0;
        for (;;) {
            kilnserver::KilnWebSocketFrame frame;
            if (!frame.addData(received, position))
                break;
            result.push_back(frame);
        }
        received.remove(0, position);
        return result;
    }
    /// Waits for that many whole texts, and answers them as JSON.
    std::vector<Value> texts(std::size_t count) {
        std::vector<Value> result;
        EXPECT_TRUE(harness.waitUntil([&] {
            for (const auto& frame : frames()) {
                unfinished += frame.binaryPayload;
                if (frame.fin)
                    result.push_back(codec::parseJson(std::exchange(unfinished, {})));
            }
            return result.size() >= count;
        })) << "texts arrived: "
            << result.size();
        return result;
    }

    test::Harness& harness;
    Ref<runtime::TcpConnection> connection = make<runtime::TcpConnection>();
    QByteArray received;
    /// The fragments of a text whose last has not arrived yet.
    QByteArray unfinished;
    bool isClosed = false;
};

} // namespace lm::test
