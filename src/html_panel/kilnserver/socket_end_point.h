#pragma once

#include "html_panel/kilnserver/kiln_server.h"
#include "platform/core/global.h"

#include <deque>

namespace lm::runtime {
class TcpConnection;
class TcpListener;
} // namespace lm::runtime

namespace lm::kilnserver {

/// How long a new connection has to show what it is there for before it is closed. Zero waits for ever.
struct Waits {
    /// To complete its opening request.
    Millis opening{0};
    /// To be admitted (`IClientHandler::admit`).
    Millis joining{0};
};

/// The base of the handlers of TCP connections: it owns the connection, the bytes not yet decoded and the decoded
/// messages. How bytes become messages and back is a subclass's.
class SocketClientHandler : public IClientHandler {
public:
    /// The most bytes kept while nothing can be decoded from them.
    static constexpr qsizetype MAX_SOCKET_BYTE_SIZE = 8388608;
    /// The most bytes taken from the connection at a time; the rest wait in the system, and the client with them.
    static constexpr qsizetype ReadSize = 64 * 1024;

    SocketClientHandler(Ref<runtime::TcpConnection> socket, Ref<JSONSerializer> messageSerializer);

    bool messagesAvailable() const override { return !_readQueue.empty(); }
    std::optional<Message> readMessage() override;
    /// This base sends nothing.
    void writeMessage(const Message&) override {}
    /// Sends what is queued, ends the connection and raises CLOSE, once.
    void close() override;
    bool isConnected() const override;
    void admit(bool isServed) override;
    bool keep(qsizetype bytes) override;
    /// Closes the connection, without sending what is queued, unless it has shown what it is there for in time. Each
    /// judgement first takes in what the client has sent meanwhile, so that a loop that was busy judges no client
    /// that spoke in time.
    void expectWithin(const Waits& waits);
    const Allowance& allowance() const { return _allowance; }

protected:
    void onDispose() override;

    /// The connection's first bytes; by default they are decoded like the rest.
    virtual void processFirstRequest() { processData(); }
    /// Decodes what it can of `socketBytes` into the queue; true when it decoded something.
    virtual bool queueMessagesFromSocketBytes() { return false; }
    /// How many bytes the buffer should have room for, at least, before the next read: a subclass that knows what is
    /// coming lets it be read in place.
    virtual qsizetype bytesExpected() const { return 0; }
    /// Queues the bytes, charged to the allowance at once with what waits before them; a client whose share they
    /// would pass is dropped instead, and `isClosed` then tells.
    void writeSocketBytes(const QByteArray& bytes);
    /// Decodes the buffer and announces what came of it.
    void processData();
    /// Ends the connection without sending what is queued, as for a client that would hold more than it may.
    void drop();
    /// Announces what waits in the queue.
    void announceMessages();

    /// Declared first: the charges of a subclass give back to it as they go.
    Allowance _allowance;
    QByteArray socketBytes;
    std::deque<Message> _readQueue;
    Ref<JSONSerializer> messageSerializer;
    bool firstRequestProcessed = false;
    bool isClosed() const { return _isClosed; }

private:
    /// Reads what arrived onto the end of `socketBytes`.
    void receive();
    /// Brings the charge of the buffer to the room it takes.
    void chargeBuffer();
    void judge(bool (SocketClientHandler::*hasShown)() const);
    bool hasOpened() const { return firstRequestProcessed; }
    bool isAdmitted() const { return _isAdmitted; }

    Ref<runtime::TcpConnection> _socket;
    bool _isClosed = false;
    bool _isAdmitted = false;
    Charge _buffered;
    /// The answers that its client has not read, as they stood at the last write or read; the page's are the
    /// program's own.
    Charge _unsent;
    /// What the server keeps for the client (`keep`).
    Charge _kept;
    Timer _openingWait;
    Timer _joiningWait;
};

/// Makes the handler of each accepted connection.
class SocketClientHandlerFactory {
public:
    explicit SocketClientHandlerFactory(Ref<JSONSerializer> messageSerializer)
        : messageSerializer(std::move(messageSerializer)) {}
    virtual ~SocketClientHandlerFactory() = default;

    virtual Ref<IClientHandler> createHandler(const Ref<runtime::TcpConnection>& socket);

    /// Given to every handler it makes.
    Waits waits;

protected:
    Ref<JSONSerializer> messageSerializer;
};

/// The bound that `SocketEndPoint::connectionBound` starts at.
int defaultConnectionBound();

/// Listens on one TCP port of the loopback address and hands over one handler per connection.
class SocketEndPoint final : public IEndPoint {
public:
    /// How many connections the end points of the process keep open together, counted until each has really ended;
    /// one more is refused at once. The page of each editor holds one, and only a handful of editors live at a time.
    /// The rest of the process needs far more of its descriptors: the web engine keeps a few hundred open, and the
    /// window system, the graphics driver, the threads' wake-ups, sound and the files in use their dozens. A
    /// sixteenth of the system's limit, 64 of the usual 1,024 and never more, leaves them the rest. A test may lower
    /// it.
    static inline Global<int> connectionBound{&defaultConnectionBound};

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
