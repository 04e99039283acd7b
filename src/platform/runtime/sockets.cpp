#include "platform/runtime/sockets.h"

#include "platform/core/global.h"
#include "platform/runtime/qt_relay.h"

#include <QNetworkInterface>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lm::runtime {
namespace {

/// A descriptor kept open for the moment when the process has none left: given up, it lets the listener take the
/// connection that waits and close it, so that the connection is refused rather than left to wake the loop for ever.
struct SpareDescriptor {
    SpareDescriptor() { open(); }
    ~SpareDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    void open() { fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

    int fd = -1;
};

Global<SpareDescriptor> spare;

/// Accepted at most at one turn of the loop, so that a crowd arriving at once leaves the loop free for the rest.
constexpr int AcceptsPerTurn = 16;
/// How long a listener that could not even refuse a connection rests before it tries again.
constexpr Millis RestWithoutDescriptors = 100ms;

} // namespace

int openFileLimit() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<int>::max();
    return int(std::min<rlim_t>(files.rlim_cur, rlim_t(std::numeric_limits<int>::max())));
}

// The relay sits after the socket so that it goes first: nothing of a socket being torn down reaches the program.
struct TcpConnection::Link {
    Link(TcpConnection* owner, std::unique_ptr<QTcpSocket> socket) : socket(std::move(socket)), relay(owner) {}
    ~Link() { socket->abort(); }

    std::unique_ptr<QTcpSocket> socket;
    QtRelay relay;
};

TcpConnection::TcpConnection() = default;

TcpConnection::~TcpConnection() = default;

void TcpConnection::connectTo(const QString& host, quint16 port, const QString& localAddress) {
    auto socket = std::make_unique<QTcpSocket>();
    // Bound before the socket's signals reach us, so that a refusal is reported from the loop like any failure.
    if (!localAddress.isEmpty() && !socket->bind(QHostAddress(localAddress))) {
        const QString reason = socket->errorString();
        adopt(std::make_unique<Link>(this, std::move(socket)));
        after(0ms, [this, reason, link = _link.get()] {
            if (!link || _link.get() != link)
                return;
            dispatch(IO_ERROR, reason);
            end();
        });
        return;
    }
    adopt(std::make_unique<Link>(this, std::move(socket)));
    if (!_link)
        return;
    _link->relay.connect(_link->socket.get(), &QTcpSocket::connected, [this] { dispatch(CONNECT); });
    _link->socket->connectToHost(host, port);
}

void TcpConnection::adopt(std::unique_ptr<Link> link) {
    _link.reset();
    if (isDisposed())
        return;
    _link = std::move(link);
    _hasEnded = false;
    QTcpSocket* socket = _link->socket.get();
    _link->relay.connect(socket, &QTcpSocket::readyRead, [this] { receive(); });
    _link->relay.connect(socket, &QTcpSocket::errorOccurred, [this] { fail(); });
    _link->relay.connect(socket, &QTcpSocket::disconnected, [this] { end(); });
}

bool TcpConnection::isConnected() const {
    return _link && !_hasEnded && _link->socket->state() == QAbstractSocket::ConnectedState;
}

void TcpConnection::write(const QByteArray& bytes) {
    if (_link && !_hasEnded && _link->socket->state() != QAbstractSocket::UnconnectedState)
        _link->socket->write(bytes);
}

qint64 TcpConnection::bytesToWrite() const {
    return _link ? _link->socket->bytesToWrite() : 0;
}

void TcpConnection::sendAtOnce() {
    if (_link)
        _link->socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

qint64 TcpConnection::bytesAvailable() const {
    return _link ? _link->socket->bytesAvailable() : 0;
}

void TcpConnection::limitUnread(qint64 bytes) {
    if (_link)
        _link->socket->setReadBufferSize(bytes);
}

void TcpConnection::catchUp() {
    if (!_link || _hasEnded)
        return;
    const auto self = ref(this);
    _link->socket->waitForReadyRead(0);
    if (_link && !_hasEnded)
        receive();
}

qint64 TcpConnection::read(char* into, qint64 size) {
    return _link ? qMax<qint64>(0, _link->socket->read(into, size)) : 0;
}

void TcpConnection::close() {
    if (!_link || _hasEnded)
        return;
    // What is still queued goes out even when nobody keeps the connection any more.
    holdSelf();
    _link->socket->disconnectFromHost();
}

quint16 TcpConnection::localPort() const {
    return _link ? _link->socket->localPort() : 0;
}

quint16 TcpConnection::peerPort() const {
    return _link ? _link->socket->peerPort() : 0;
}

QString TcpConnection::peerAddress() const {
    if (!_link || _link->socket->peerAddress().isNull())
        return {};
    // An IPv4 peer of a listener on both families shows as "::ffff:127.0.0.1".
    bool isMapped = false;
    const quint32 ipv4 = _link->socket->peerAddress().toIPv4Address(&isMapped);
    return isMapped ? QHostAddress(ipv4).toString() : _link->socket->peerAddress().toString();
}

void TcpConnection::onDispose() {
    _link.reset();
    letGo();
    EventDispatcher::onDispose();
}

void TcpConnection::receive() {
    if (!_link || _link->socket->bytesAvailable() == 0)
        return;
    if (hasListener(READABLE))
        dispatch(READABLE);
    else
        dispatch(DATA, _link->socket->readAll());
}

void TcpConnection::fail() {
    if (!_link || _hasEnded)
        return;
    // The peer closing is no failure; the end follows by itself.
    if (_link->socket->error() != QAbstractSocket::RemoteHostClosedError) {
        const auto self = ref(this);
        dispatch(IO_ERROR, _link->socket->errorString());
        if (!_link)
            return;
    }
    if (_link->socket->state() == QAbstractSocket::UnconnectedState)
        end();
}

void TcpConnection::end() {
    if (!_link || _hasEnded)
        return;
    const auto self = ref(this);
    // Bytes that arrived just before the end may not have been announced yet.
    receive();
    if (!_link || _hasEnded)
        return;
    _hasEnded = true;
    dispatch(CLOSE);
    letGo();
}

// The listener is the system's own socket rather than Qt's server, which has no answer to a process out of
// descriptors: the connection that cannot be taken stays waiting, and its wake-ups take the loop.
struct TcpListener::Server {
    Server(TcpListener* owner, int fd) : fd(fd), notifier(fd, QSocketNotifier::Read), relay(owner) {}
    ~Server() { ::close(fd); }

    int fd;
    QSocketNotifier notifier;
    QtRelay relay;
};

TcpListener::TcpListener() = default;

TcpListener::~TcpListener() = default;

bool TcpListener::listen(quint16 port, const QString& address) {
    close();
    const QHostAddress host(address);
    if (isDisposed() || host.isNull())
        return false;
    sockaddr_storage storage{};
    socklen_t size = 0;
    if (host.protocol() == QAbstractSocket::IPv4Protocol) {
        auto& ipv4 = reinterpret_cast<sockaddr_in&>(storage);
        ipv4.sin_family = AF_INET;
        ipv4.sin_port = htons(port);
        ipv4.sin_addr.s_addr = htonl(host.toIPv4Address());
        size = sizeof ipv4;
    } else {
        auto& ipv6 = reinterpret_cast<sockaddr_in6&>(storage);
        ipv6.sin6_family = AF_INET6;
        ipv6.sin6_port = htons(port);
        const Q_IPV6ADDR bytes = host.toIPv6Address();
        std::memcpy(&ipv6.sin6_addr, &bytes, sizeof bytes);
        size = sizeof ipv6;
    }
    spare.get();
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A port that a closed listener left with connections still ending is free again at once.
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&storage), size) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        return false;
    }
    _server = std::make_unique<Server>(this, fd);
    _server->relay.connect(&_server->notifier, &QSocketNotifier::activated, [this] { accept(); });
    // Woken once for each turn, not again while the turn is still on its way.
    QObject::connect(&_server->notifier, &QSocketNotifier::activated, &_server->notifier,
                     [notifier = &_server->notifier] { notifier->setEnabled(false); });
    return true;
}

quint16 TcpListener::listenOnFirstFree(quint16 first, int attempts, const QString& address) {
    for (int i = 0; i < attempts && first + i <= 65535; ++i)
        if (listen(quint16(first + i), address))
            return port();
    return 0;
}

bool TcpListener::isListening() const {
    return _server != nullptr;
}

quint16 TcpListener::port() const {
    if (!_server)
        return 0;
    sockaddr_storage storage{};
    socklen_t size = sizeof storage;
    if (::getsockname(_server->fd, reinterpret_cast<sockaddr*>(&storage), &size) != 0)
        return 0;
    return ntohs(storage.ss_family == AF_INET ? reinterpret_cast<sockaddr_in&>(storage).sin_port
                                              : reinterpret_cast<sockaddr_in6&>(storage).sin6_port);
}

void TcpListener::close() {
    _server.reset();
}

void TcpListener::onDispose() {
    close();
    EventDispatcher::onDispose();
}

void TcpListener::accept() {
    const auto self = ref(this);
    // Woken again at the end of this turn, also when a handler of a connection throws, unless it rests.
    bool rests = false;
    const auto rearm = qScopeGuard([&] {
        if (_server && !rests)
            _server->notifier.setEnabled(true);
    });
    for (int turn = 0; turn < AcceptsPerTurn && _server; ++turn) {
        const int fd = ::accept4(_server->fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EMFILE && errno != ENFILE)
                break; // Nothing waits; the next connection wakes the listener again.
            if (spare->fd < 0)
                spare->open();
            if (spare->fd < 0) {
                // Not even the spare is left: the connection waits, and the listener with it, rather than be woken
                // at every turn of the loop.
                rests = true;
                after(RestWithoutDescriptors, [this] {
                    if (_server)
                        _server->notifier.setEnabled(true);
                });
                return;
            }
            ::close(std::exchange(spare->fd, -1));
            const int refused = ::accept(_server->fd, nullptr, nullptr);
            if (refused >= 0)
                ::close(refused);
            spare->open();
            continue;
        }
        auto socket = std::make_unique<QTcpSocket>();
        if (!socket->setSocketDescriptor(fd)) {
            ::close(fd);
            continue;
        }
        const auto connection = make<TcpConnection>();
        connection->adopt(std::make_unique<TcpConnection::Link>(connection.get(), std::move(socket)));
        // Bytes that came with the connection were announced before the relay listened.
        if (connection->_link->socket->bytesAvailable() > 0)
            connection->after(0ms, &TcpConnection::receive);
        dispatch(CONNECTION, connection);
    }
}

struct DatagramSocket::Channel {
    QUdpSocket socket;
    /// Read as soon as they arrive: an unbuffered socket that is not read inside its signal stops signalling.
    std::vector<Datagram> arrived;
    Timer delivery;
    QObject context;
};

DatagramSocket::DatagramSocket(QString interfaceName) : _interfaceName(std::move(interfaceName)) {}

DatagramSocket::~DatagramSocket() = default;

bool DatagramSocket::bind(quint16 port) {
    close();
    if (isDisposed())
        return false;
    auto channel = std::make_unique<Channel>();
    if (!channel->socket.bind(QHostAddress::AnyIPv4, port,
                              QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        return false;
    _channel = std::move(channel);
    QUdpSocket& socket = _channel->socket;
    if (!_interfaceName.isEmpty())
        socket.setMulticastInterface(QNetworkInterface::interfaceFromName(_interfaceName));
    socket.setSocketOption(QAbstractSocket::MulticastTtlOption, _timeToLive);
    socket.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 1);
    QObject::connect(&socket, &QUdpSocket::readyRead, &_channel->context, [this] { receive(); });
    return true;
}

bool DatagramSocket::joinGroup(const QString& group) {
    const QHostAddress address(group);
    if (address.isNull() || !address.isMulticast() || (!_channel && !bind(0)))
        return false;
    return _interfaceName.isEmpty()
               ? _channel->socket.joinMulticastGroup(address)
               : _channel->socket.joinMulticastGroup(address, QNetworkInterface::interfaceFromName(_interfaceName));
}

void DatagramSocket::leaveGroup(const QString& group) {
    if (_channel)
        _channel->socket.leaveMulticastGroup(QHostAddress(group));
}

void DatagramSocket::setTimeToLive(int hops) {
    _timeToLive = hops;
    if (_channel)
        _channel->socket.setSocketOption(QAbstractSocket::MulticastTtlOption, hops);
}

int DatagramSocket::timeToLive() const {
    return _timeToLive;
}

bool DatagramSocket::send(const QByteArray& data, const QString& address, quint16 port) {
    const QHostAddress host(address);
    QString error;
    if (host.isNull())
        error = QStringLiteral("\"%1\" is not an address.").arg(address);
    else if (!_channel && !bind(0))
        error = QStringLiteral("No port is free for sending.");
    else if (_channel->socket.writeDatagram(data, host, port) != data.size())
        error = _channel->socket.errorString();
    if (error.isEmpty())
        return true;
    after(0ms, [this, error] { dispatch(IO_ERROR, error); });
    return false;
}

quint16 DatagramSocket::localPort() const {
    return _channel ? _channel->socket.localPort() : 0;
}

void DatagramSocket::close() {
    _channel.reset();
}

void DatagramSocket::onDispose() {
    close();
    EventDispatcher::onDispose();
}

void DatagramSocket::receive() {
    while (_channel && _channel->socket.hasPendingDatagrams()) {
        Datagram datagram;
        datagram.data.resize(qMax<qint64>(0, _channel->socket.pendingDatagramSize()));
        QHostAddress sender;
        const qint64 size =
            _channel->socket.readDatagram(datagram.data.data(), datagram.data.size(), &sender, &datagram.senderPort);
        if (size < 0)
            break;
        datagram.data.truncate(size);
        datagram.senderAddress = sender.toString();
        _channel->arrived.push_back(std::move(datagram));
    }
    if (_channel && !_channel->arrived.empty() && !_channel->delivery.isPending())
        _channel->delivery = after(0ms, [this] {
            const auto self = ref(this);
            auto arrived = _channel ? std::exchange(_channel->arrived, {}) : std::vector<Datagram>();
            for (const Datagram& datagram : arrived) {
                if (isDisposed())
                    return;
                dispatch(DATAGRAM, datagram);
            }
        });
}

} // namespace lm::runtime
