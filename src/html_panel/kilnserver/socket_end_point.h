#pragma once

#include "html_panel/kilnserver/kiln_server.h"

#include <deque>

namespace lm::runtime {
class TcpConnection;
class TcpListener;
} // namespace lm::runtime

namespace lm::kilnserver {

/// The base of the handlers of TCP connections: it owns the connection, the bytes not yet decoded and the decoded
/// messages. How bytes become messages and back is a subclass's.
class SocketClientHandler : public IClientHandler {
public:
    /// The most bytes kept while nothing can be decoded from them.
    static constexpr qsizetype MAX_SOCKET_BYTE_SIZE = 8388608;

    SocketClientHandler(Ref<runtime::TcpConnection> socket, Ref<JSONSerializer> messageSerializer);

    bool messagesAvailable() const override { return !_readQueue.empty(); }
    std::optional<Message> readMessage() override;
    /// This base sends nothing.
    void writeMessage(const Message&) override {}
    /// Sends what is queued, ends the connection and raises CLOSE, once.
    void close() override;
    bool isConnected() const override;

protected:
    void onDispose() override;

    /// The connection's first bytes; by default they are decoded like the rest.
    virtual void processFirstRequest() { processData(); }
    /// Decodes what it can of `socketBytes` into the queue; true when it decoded something.
    virtual bool queueMessagesFromSocketBytes() { return false; }
    /// How many bytes the buffer should have room for, at least, before the next read: a subclass that knows what is
    /// coming lets it be read in place.
    virtual qsizetype bytesExpected() const { return 0; }
    void writeSocketBytes(const QByteArray& bytes);
    /// Decodes the buffer and announces what came of it.
    void processData();
    /// Announces what waits in the queue.
    void announceMessages();

    QByteArray socketBytes;
    std::deque<Message> _readQueue;
    Ref<JSONSerializer> messageSerializer;
    bool firstRequestProcessed = false;
    bool isClosed() const { return _isClosed; }

private:
    /// Reads what arrived onto the end of `socketBytes`.
    void receive();

    Ref<runtime::TcpConnection> _socket;
    bool _isClosed = false;
};

/// Makes the handler of each accepted connection.
class SocketClientHandlerFactory {
public:
    explicit SocketClientHandlerFactory(Ref<JSONSerializer> messageSerializer)
        : messageSerializer(std::move(messageSerializer)) {}
    virtual ~SocketClientHandlerFactory() = default;

    virtual Ref<IClientHandler> createHandler(const Ref<runtime::TcpConnection>& socket);

protected:
    Ref<JSONSerializer> messageSerializer;
};

/// Listens on one TCP port of the loopback address and hands over one handler per connection.
class SocketEndPoint final : public IEndPoint {
public:
    SocketEndPoint(quint16 port, std::shared_ptr<SocketClientHandlerFactory> factory);

    /// Throws `Error` when the port is taken or cannot be bound.
    void open() override;
    void close() override;
    quint16 port() const { return _port; }
    std::size_t handlerCount() const { return _clientHandlers.size(); }

protected:
    void onDispose() override;

private:
    void accept(const Ref<runtime::TcpConnection>& connection);

    quint16 _port;
    std::shared_ptr<SocketClientHandlerFactory> _factory;
    Ref<runtime::TcpListener> _serverSocket;
    std::vector<Ref<IClientHandler>> _clientHandlers;
};

} // namespace lm::kilnserver
