#include "html_panel/kilnserver/socket_end_point.h"

#include "platform/core/errors.h"
#include "platform/runtime/sockets.h"

namespace lm::kilnserver {

SocketClientHandler::SocketClientHandler(Ref<runtime::TcpConnection> socket, Ref<JSONSerializer> messageSerializer)
    : messageSerializer(std::move(messageSerializer)), _socket(std::move(socket)) {
    _socket->on(runtime::TcpConnection::READABLE, this, &SocketClientHandler::receive);
    // Every answer is waited for.
    _socket->sendAtOnce();
    // Failures end in CLOSE by themselves.
    _socket->on(runtime::TcpConnection::CLOSE, this, &SocketClientHandler::close);
}

std::optional<Message> SocketClientHandler::readMessage() {
    if (_readQueue.empty())
        return std::nullopt;
    Message message = std::move(_readQueue.front());
    _readQueue.pop_front();
    return message;
}

void SocketClientHandler::close() {
    const auto self = ref(this);
    const bool isFirst = !std::exchange(_isClosed, true);
    if (_socket) {
        _socket->offAll(this);
        _socket->close();
    }
    _socket.reset();
    socketBytes.clear();
    _readQueue.clear();
    if (isFirst)
        dispatch(CLOSE);
}

bool SocketClientHandler::isConnected() const {
    return !_isClosed && _socket && _socket->isConnected();
}

void SocketClientHandler::onDispose() {
    close();
    EventDispatcher::onDispose();
}

void SocketClientHandler::writeSocketBytes(const QByteArray& bytes) {
    if (!_isClosed && _socket)
        _socket->write(bytes);
}

void SocketClientHandler::receive() {
    if (_isClosed || !_socket)
        return;
    const qint64 available = _socket->bytesAvailable();
    if (available <= 0)
        return;
    const auto self = ref(this);
    const qsizetype size = socketBytes.size();
    const qsizetype room = qMax(size + available, bytesExpected());
    if (socketBytes.capacity() < room)
        socketBytes.reserve(room);
    socketBytes.resize(size + available);
    socketBytes.resize(size + _socket->read(socketBytes.data() + size, available));
    if (!firstRequestProcessed)
        processFirstRequest();
    else
        processData();
}

void SocketClientHandler::processData() {
    if (_isClosed)
        return;
    const bool hasDecoded = queueMessagesFromSocketBytes();
    if (!hasDecoded && socketBytes.size() > MAX_SOCKET_BYTE_SIZE)
        socketBytes.clear();
    announceMessages();
}

void SocketClientHandler::announceMessages() {
    if (!_isClosed && !_readQueue.empty())
        dispatch(MESSAGES_AVAILABLE);
}

Ref<IClientHandler> SocketClientHandlerFactory::createHandler(const Ref<runtime::TcpConnection>& socket) {
    return make<SocketClientHandler>(socket, messageSerializer);
}

SocketEndPoint::SocketEndPoint(quint16 port, std::shared_ptr<SocketClientHandlerFactory> factory)
    : _port(port), _factory(std::move(factory)) {}

void SocketEndPoint::open() {
    _clientHandlers.clear();
    _serverSocket = make<runtime::TcpListener>();
    if (!_factory || !_serverSocket->listen(_port))
        throw Error(QStringLiteral("SocketEndPoint: port %1 cannot be bound.").arg(_port));
    _serverSocket->on(runtime::TcpListener::CONNECTION, this, &SocketEndPoint::accept);
}

void SocketEndPoint::close() {
    const auto self = ref(this);
    for (const auto& handler : std::exchange(_clientHandlers, {})) {
        handler->offAll(this);
        handler->close();
    }
    disposeAndClear(_serverSocket);
    _factory.reset();
}

void SocketEndPoint::onDispose() {
    close();
    IEndPoint::onDispose();
}

void SocketEndPoint::accept(const Ref<runtime::TcpConnection>& connection) {
    const auto handler = _factory->createHandler(connection);
    handler->on(IClientHandler::CLOSE, this, [this, weak = Weak<IClientHandler>(handler)] {
        const auto closed = weak.lock();
        std::erase(_clientHandlers, closed);
        if (closed)
            closed->offAll(this);
    });
    _clientHandlers.push_back(handler);
    dispatch(CLIENT_HANDLER_ADDED, handler);
}

} // namespace lm::kilnserver
