#include "html_panel/kilnserver/socket_end_point.h"

#include "platform/core/errors.h"
#include "platform/runtime/sockets.h"

#include <algorithm>

namespace lm::kilnserver {
namespace {

/// The connections that the end points of the process have taken and that have not ended yet.
Global<std::vector<Weak<runtime::TcpConnection>>> openConnections;

} // namespace

int defaultConnectionBound() {
    return std::clamp(runtime::openFileLimit() / 16, 8, 64);
}

SocketClientHandler::SocketClientHandler(Ref<runtime::TcpConnection> socket, Ref<JSONSerializer> messageSerializer)
    : messageSerializer(std::move(messageSerializer)), _socket(std::move(socket)) {
    _socket->limitUnread(ReadSize);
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
    _openingWait.cancel();
    _joiningWait.cancel();
    if (_socket) {
        _socket->offAll(this);
        _socket->close();
    }
    _socket.reset();
    socketBytes = QByteArray();
    _readQueue.clear();
    chargeBuffer();
    _unsent.set(&_allowance, 0);
    _kept.set(&_allowance, 0);
    if (isFirst)
        dispatch(CLOSE);
}

void SocketClientHandler::drop() {
    if (_socket) {
        _socket->offAll(this);
        disposeAndClear(_socket);
    }
    close();
}

void SocketClientHandler::admit(bool isServed) {
    _isAdmitted = true;
    _joiningWait.cancel();
    if (isServed) {
        _allowance.serve();
        _unsent.set(&_allowance, 0);
    }
}

bool SocketClientHandler::keep(qsizetype bytes) {
    return !_isClosed && _kept.set(&_allowance, bytes);
}

void SocketClientHandler::expectWithin(const Waits& waits) {
    if (waits.opening > 0ms)
        _openingWait = after(waits.opening, [this] { judge(&SocketClientHandler::hasOpened); });
    if (waits.joining > 0ms)
        _joiningWait = after(waits.joining, [this] { judge(&SocketClientHandler::isAdmitted); });
}

void SocketClientHandler::judge(bool (SocketClientHandler::*hasShown)() const) {
    const auto self = ref(this);
    if (_socket)
        _socket->catchUp();
    if (!_isClosed && !(this->*hasShown)())
        drop();
}

bool SocketClientHandler::isConnected() const {
    return !_isClosed && _socket && _socket->isConnected();
}

void SocketClientHandler::onDispose() {
    close();
    EventDispatcher::onDispose();
}

void SocketClientHandler::writeSocketBytes(const QByteArray& bytes) {
    if (_isClosed || !_socket)
        return;
    // An answer counts as soon as it is queued, not only once its client sends again: one that never reads nor sends
    // would otherwise hold whatever the program has for it. What the system took meanwhile comes back here.
    if (!_allowance.isServed() && !_unsent.set(&_allowance, _socket->bytesToWrite() + bytes.size())) {
        const auto self = ref(this);
        return drop();
    }
    _socket->write(bytes);
}

void SocketClientHandler::receive() {
    if (_isClosed || !_socket)
        return;
    const qint64 available = _socket->bytesAvailable();
    if (available <= 0)
        return;
    const auto self = ref(this);
    // Answers left unread are held for the client as much as what it sent.
    if (!_allowance.isServed() && !_unsent.set(&_allowance, _socket->bytesToWrite()))
        return drop();
    const qsizetype size = socketBytes.size();
    const qsizetype room = qMax(size + available, bytesExpected());
    if (socketBytes.capacity() < room) {
        // A frame's whole size is known from its head; a text of the old draft grows until its end arrives.
        const qsizetype wanted = qMax(room, qMin(2 * socketBytes.capacity(), MAX_SOCKET_BYTE_SIZE + ReadSize));
        if (!_buffered.set(&_allowance, wanted))
            return drop();
        socketBytes.reserve(wanted);
        chargeBuffer();
    }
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
    // A client that has sent all it had holds nothing until it sends more.
    if (socketBytes.isEmpty() && socketBytes.capacity() > ReadSize)
        socketBytes = QByteArray();
    chargeBuffer();
    announceMessages();
}

void SocketClientHandler::chargeBuffer() {
    // The room was taken before the buffer grew. The few bytes that the allocator may add to it are let pass
    // uncounted where the allowance has no room for them: the charge then stays at what was taken.
    (void)_buffered.set(&_allowance, socketBytes.capacity());
}

void SocketClientHandler::announceMessages() {
    if (!_isClosed && !_readQueue.empty())
        dispatch(MESSAGES_AVAILABLE);
}

Ref<IClientHandler> SocketClientHandlerFactory::createHandler(const Ref<runtime::TcpConnection>& socket) {
    const auto handler = make<SocketClientHandler>(socket, messageSerializer);
    handler->expectWithin(waits);
    return handler;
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
    auto& open = openConnections.get();
    std::erase_if(open, [](const Weak<runtime::TcpConnection>& weak) {
        const auto held = weak.lock();
        return !held || !held->isOpen();
    });
    if (std::ssize(open) >= connectionBound.get() || !_factory) {
        connection->dispose();
        return;
    }
    open.push_back(connection);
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
