#pragma once

#include "platform/core/event_dispatcher.h"

#include <QByteArray>

namespace lm::runtime {

/// The address that listeners take unless told otherwise: nothing outside this machine can reach them.
inline const QString Loopback = QStringLiteral("127.0.0.1");

/// How many files, sockets and pipes this process may have open at once: the system's limit, as it stands now.
int openFileLimit();

/// One TCP connection, made by `connectTo` or handed over by a `TcpListener`. Whoever keeps the reference owns the
/// connection: dropping or disposing it closes the connection at once, without a further event.
///
/// Events come from the loop: CONNECT (only after `connectTo`), DATA for every read, IO_ERROR when something fails,
/// and CLOSE once when the connection ends, whatever the cause, after any bytes that were still to be read. A handler
/// may dispose the connection.
///
/// A reader that would rather put the bytes where they belong listens to READABLE instead: while it has a listener,
/// arrivals raise it in place of DATA, and the bytes wait in the connection until `read` takes them.
class TcpConnection final : public EventDispatcher {
public:
    static constexpr EventType<> CONNECT{"connect"};
    /// Carries the bytes that arrived, which nobody else reads.
    static constexpr EventType<QByteArray> DATA{"socketData"};
    static constexpr EventType<> READABLE{"socketReadable"};
    static constexpr EventType<QString> IO_ERROR{"ioError"};
    static constexpr EventType<> CLOSE{"close"};

    TcpConnection();
    ~TcpConnection() override;

    /// `host` is an address or a name. Drops any earlier connection. With a `localAddress` the connection leaves
    /// from that address of this machine; one it cannot take fails as any connection does.
    void connectTo(const QString& host, quint16 port, const QString& localAddress = {});
    bool isConnected() const;
    /// From the connection until its end, including while what was queued before a `close` still goes out: the
    /// connection holds a descriptor of the system all this time.
    bool isOpen() const { return _link && !_hasEnded; }

    /// Queues the bytes; they leave as the peer takes them. Does nothing once the connection is closed.
    void write(const QByteArray& bytes);
    /// What is queued and not yet sent.
    qint64 bytesToWrite() const;
    /// Sends each write at once, however small, rather than holding small ones back until the peer has acknowledged
    /// what went before: for messages that a peer waits for.
    void sendAtOnce();
    /// What has arrived and waits to be read.
    qint64 bytesAvailable() const;
    /// Keeps at most this many bytes that have arrived and are not read; the rest wait in the system, and the peer
    /// slows down to the pace of the reads. 0, as at first, keeps whatever arrives.
    void limitUnread(qint64 bytes);
    /// Takes in at once what the system holds for this connection and raises it as an arrival does, before this
    /// returns: for a reader that must judge what a peer has sent even while the loop was too busy to hear it.
    void catchUp();
    /// Moves up to `size` waiting bytes to `into`, in order, and answers how many.
    qint64 read(char* into, qint64 size);
    /// Sends what is queued, then ends the connection; CLOSE follows. Until then the connection holds itself, so it
    /// may be dropped at once.
    void close();

    quint16 localPort() const;
    quint16 peerPort() const;
    /// The peer's address as text, "127.0.0.1" for instance; empty while not connected.
    QString peerAddress() const;

protected:
    void onDispose() override;

private:
    friend class TcpListener;
    struct Link;

    void adopt(std::unique_ptr<Link> link);
    void watch();
    void receive();
    void fail();
    void end();

    std::unique_ptr<Link> _link;
    bool _hasEnded = true;
};

/// Accepts TCP connections on one port and hands each one over in CONNECTION. Disposing the listener frees the port;
/// the connections handed over live on with whoever took them.
///
/// A connection that arrives while the process has no descriptor left is refused, and the listener goes on: each
/// costs the peer that one connection, never the program. Connections are taken a few at a time, between the loop's
/// other work.
class TcpListener final : public EventDispatcher {
public:
    /// Nobody keeps the connection unless a listener takes it.
    static constexpr EventType<Ref<TcpConnection>> CONNECTION{"connection"};

    TcpListener();
    ~TcpListener() override;

    /// Binds the port (0 lets the system choose) and listens. False, and not listening, when the port is taken or the
    /// address is not one of this machine's.
    bool listen(quint16 port, const QString& address = Loopback);
    /// Tries `first`, then the ports after it, `attempts` in all, and answers the one it bound, or 0.
    quint16 listenOnFirstFree(quint16 first, int attempts = 100, const QString& address = Loopback);
    bool isListening() const;
    /// The bound port; 0 while not listening.
    quint16 port() const;
    /// Stops listening and frees the port.
    void close();

protected:
    void onDispose() override;

private:
    struct Server;

    void accept();

    std::unique_ptr<Server> _server;
};

/// What one datagram brought.
struct Datagram {
    QByteArray data;
    QString senderAddress;
    quint16 senderPort = 0;
};

/// Sends and receives UDP datagrams, to and from multicast groups in particular. Datagrams sent to a group that this
/// socket joined come back to it as well.
class DatagramSocket final : public EventDispatcher {
public:
    static constexpr EventType<Datagram> DATAGRAM{"datagram"};
    static constexpr EventType<QString> IO_ERROR{"ioError"};

    /// Multicast leaves through the system's choice of interface unless one is named ("lo", "eth0").
    explicit DatagramSocket(QString interfaceName = {});
    ~DatagramSocket() override;

    /// Receives on this port (0 lets the system choose), shared with other sockets of this machine that bind it the
    /// same way. False when that fails.
    bool bind(quint16 port);
    /// Receives what is sent to the group, an IPv4 multicast address such as "239.255.42.1". Binds first. False when
    /// that fails.
    bool joinGroup(const QString& group);
    void leaveGroup(const QString& group);
    /// How many routers a multicast datagram crosses; 1 keeps it on the local network.
    void setTimeToLive(int hops);
    int timeToLive() const;

    /// False when the datagram could not be sent; IO_ERROR follows with the reason.
    bool send(const QByteArray& data, const QString& address, quint16 port);
    quint16 localPort() const;
    void close();

protected:
    void onDispose() override;

private:
    struct Channel;

    void receive();

    std::unique_ptr<Channel> _channel;
    QString _interfaceName;
    int _timeToLive = 1;
};

} // namespace lm::runtime
