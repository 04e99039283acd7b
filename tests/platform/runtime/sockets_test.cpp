/*
 * Checks TCP listeners, TCP connections and multicast datagrams on the machine's own loopback
 * interface. `pair` joins a client to the fixture's listener, and `record` turns what each end
 * hears into a list of words and bytes, whose order the tests compare. Outcomes arrive through the
 * event loop, so a test acts, waits for a word such as "close", and only then looks. One test uses
 * up the process's file descriptors and serves the loop by hand meanwhile.
 */
#include "platform/runtime/sockets.h"
#include "support/harness.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace lm::runtime {
namespace {

using namespace testing;

struct Sockets : test::Harness {
    /// Connects a client to `listener` and keeps both ends, recording what each of them hears.
    void pair() {
        listener->on(TcpListener::CONNECTION, Owner::none(), [this](const Ref<TcpConnection>& connection) {
            // The reference has to be kept: a connection that nobody takes is closed at once, as a
            // later test shows.
            server = connection;
            record(server, serverHeard);
        });
        client = make<TcpConnection>();
        record(client, clientHeard);
        client->connectTo(Loopback, listener->port());
        // The two ends learn of the connection independently and in no fixed order, so both are
        // waited for.
        ASSERT_TRUE(waitUntil([&] { return server && clientHeard.contains("connect"); }));
    }

    void record(const Ref<TcpConnection>& connection, QStringList& heard) {
        connection->on(TcpConnection::CONNECT, Owner::none(), [&heard] { heard << "connect"; });
        // Bytes are noted in the pieces in which they arrive, and one write may come as several.
        // The tests therefore join the list before they compare.
        connection->on(TcpConnection::DATA, Owner::none(), [&heard](const QByteArray& bytes) { heard << bytes; });
        connection->on(TcpConnection::IO_ERROR, Owner::none(), [&heard] { heard << "error"; });
        connection->on(TcpConnection::CLOSE, Owner::none(), [&heard] { heard << "close"; });
    }

    Ref<TcpListener> listener = make<TcpListener>();
    Ref<TcpConnection> client;
    Ref<TcpConnection> server;
    QStringList clientHeard;
    QStringList serverHeard;
};

TEST_F(Sockets, AListenerTakesLoopbackAndATakenPortFails) {
    // Port 0 lets the system choose a free port, which keeps tests that run side by side apart.
    const quint16 first = listener->listenOnFirstFree(0);
    ASSERT_TRUE(listener->isListening());
    ASSERT_NE(first, 0);

    const auto second = make<TcpListener>();
    EXPECT_FALSE(second->listen(first));
    EXPECT_FALSE(second->isListening());
    EXPECT_EQ(second->port(), 0);
    // Five ports are tried, beginning with the one already taken. If `first` is 40000, the answer
    // must lie from 40001 to 40004.
    const quint16 next = second->listenOnFirstFree(first, 5);
    EXPECT_GT(next, first);
    EXPECT_LT(next, first + 5);

    // Disposing frees the port for the next one.
    listener->dispose();
    EXPECT_TRUE(make<TcpListener>()->listen(first));
    EXPECT_FALSE(make<TcpListener>()->listen(0, "not an address"));
}

TEST_F(Sockets, BytesTravelBothWaysAndTheEndComesAfterTheLastOfThem) {
    ASSERT_TRUE(listener->listen(0));
    pair();
    EXPECT_EQ(server->peerAddress(), Loopback);
    EXPECT_EQ(server->peerPort(), client->localPort());

    client->write("hello");
    ASSERT_TRUE(waitUntil([&] { return serverHeard.join("") == "hello"; }));

    // Three megabytes are more than one write to a socket usually takes, so much of it still waits
    // when `close` is called. The close must come after all 3145729 bytes, the "!" included.
    const QByteArray large(3 * 1024 * 1024, 'x');
    server->write(large);
    server->write("!");
    server->close();
    ASSERT_TRUE(waitUntil([&] { return clientHeard.contains("close"); }));
    EXPECT_EQ(clientHeard.first(), "connect");
    EXPECT_EQ(clientHeard.last(), "close");
    // Leaves out the "connect" in front and the "close" behind: of five entries, the middle three
    // are joined.
    EXPECT_EQ(clientHeard.mid(1, clientHeard.size() - 2).join(""), large + "!");
    EXPECT_THAT(clientHeard, Not(Contains("error")));
    EXPECT_FALSE(client->isConnected());

    // A closed connection takes nothing more.
    client->write("late");
    EXPECT_EQ(client->bytesToWrite(), 0);
}

TEST_F(Sockets, AReaderTakesTheBytesItselfWherePlacedAndInOrder) {
    ASSERT_TRUE(listener->listen(0));
    pair();
    // A reader that takes a few bytes at a time, into its own buffer: the rest waits for the next read.
    QByteArray taken;
    // Listening for READABLE takes the place of DATA, which is why `record` notes nothing but the
    // close.
    server->on(TcpConnection::READABLE, Owner::none(), [&] {
        while (server->bytesAvailable() > 0) {
            const qsizetype size = taken.size();
            // Room for 1000 bytes is made first, and the buffer is then cut back to what was read.
            // With 2000 bytes taken and 300 read, it goes to 3000 and back to 2300.
            taken.resize(size + 1000);
            taken.resize(size + server->read(taken.data() + size, 1000));
        }
    });
    QByteArray sent;
    // A repeating alphabet shows lost or swapped pieces, which a run of one letter would hide.
    for (int i = 0; i < 300000; ++i)
        sent += char('a' + i % 26);
    client->write(sent);
    client->close();
    ASSERT_TRUE(waitUntil([&] { return serverHeard.contains("close"); }));
    EXPECT_EQ(taken, sent);
    EXPECT_THAT(serverHeard, ElementsAre("close")) << "no DATA while it reads for itself";
    EXPECT_EQ(server->read(taken.data(), 1), 0);
}

TEST_F(Sockets, AHandlerMayDisposeItsConnectionAndDroppingOneClosesIt) {
    ASSERT_TRUE(listener->listen(0));
    pair();
    // Added after the recording listener, so "bye" is noted before the connection is disposed. The
    // disposed end then tells nothing more, not even its own close.
    server->on(TcpConnection::DATA, Owner::none(), [this] { server->dispose(); });
    client->write("bye");
    ASSERT_TRUE(waitUntil([&] { return clientHeard.contains("close"); }));
    EXPECT_THAT(serverHeard, ElementsAre("bye"));

    // Nobody takes the next connection, so it ends at once.
    listener->removeAllListeners();
    const auto orphan = make<TcpConnection>();
    bool closed = false;
    orphan->on(TcpConnection::CLOSE, Owner::none(), [&] { closed = true; });
    orphan->connectTo(Loopback, listener->port());
    EXPECT_TRUE(waitUntil([&] { return closed; }));
}

TEST_F(Sockets, ARefusedConnectionFailsAndEnds) {
    ASSERT_TRUE(listener->listen(0));
    const quint16 port = listener->port();
    // Listening and closing again yields a port number that was free a moment ago and has no
    // listener behind it.
    listener->close();
    client = make<TcpConnection>();
    record(client, clientHeard);
    client->connectTo(Loopback, port);
    ASSERT_TRUE(waitUntil([&] { return clientHeard.contains("close"); }));
    // A refusal is told as an error and then a close, so whoever waits only for the close is
    // served as well.
    EXPECT_THAT(clientHeard, ElementsAre("error", "close"));
}

TEST_F(Sockets, AConnectionLeavesFromTheLocalAddressItWasGiven) {
    ASSERT_TRUE(listener->listen(0, "0.0.0.0"));
    listener->on(TcpListener::CONNECTION, Owner::none(),
                 [this](const Ref<TcpConnection>& connection) { server = connection; });
    client = make<TcpConnection>();
    // On Linux the whole loopback range belongs to the machine, so a second address in it can be
    // used without any setup.
    client->connectTo(Loopback, listener->port(), "127.0.0.2");
    ASSERT_TRUE(waitUntil([&] { return server != nullptr; }));
    EXPECT_EQ(server->peerAddress(), "127.0.0.2");

    // An address that is not this machine's fails from the loop, as a refusal does, and no packet leaves.
    const auto stray = make<TcpConnection>();
    QStringList strayHeard;
    record(stray, strayHeard);
    stray->connectTo(Loopback, listener->port(), "203.0.113.7");
    // Even a failure known at once must not be told inside the call, where the caller may not be
    // ready for it.
    EXPECT_THAT(strayHeard, IsEmpty());
    ASSERT_TRUE(waitUntil([&] { return strayHeard.contains("close"); }));
    EXPECT_THAT(strayHeard, ElementsAre("error", "close"));
}

TEST_F(Sockets, AConnectionThatFindsNoDescriptorLeftIsRefusedAndTheListenerGoesOn) {
    ASSERT_TRUE(listener->listen(0));
    pair();
    int accepted = 0;
    listener->on(TcpListener::CONNECTION, Owner::none(), [&](const Ref<TcpConnection>&) { ++accepted; });
    // The connection comes from another process, which tells whether its connection was ended (1) or left waiting
    // (above 128). Meanwhile this one has no descriptor left, so nothing of the test may need one: the loop is served
    // by hand, and the sanitizers have met every type on this path in the connection above.
    QProcess peer;
    // The peer is started while descriptors are still free and connects only on "go". It needs
    // bash, since `/dev/tcp` is a feature of that shell and not a real file. A connection that
    // fails outright ends with 2 and prints nothing.
    peer.start("bash", {"-c", QString("read go; exec 3<>/dev/tcp/127.0.0.1/%1 || exit 2; read -t 10 -u 3 line; echo $?")
                                  .arg(listener->port())});
    ASSERT_TRUE(peer.waitForStarted());
    peer.write(QByteArray());
    rlimit files{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    const rlimit before = files;
    // The limit bounds descriptor numbers, so it is set a little above the count now open: with 40
    // open it becomes 56. Only the soft limit changes, which an ordinary process may raise again
    // up to the hard one.
    files.rlim_cur = rlim_t(QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size() + 16);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
    std::vector<int> taken;
    // Opens files until the system refuses, so that not one descriptor is left for the coming
    // connection.
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        taken.push_back(fd);
    peer.write("go\n");
    // Twice the peer's own limit of ten seconds, so that a connection left waiting is still
    // reported by the peer before this gives up.
    const QDeadlineTimer deadline(20000);
    while (peer.state() != QProcess::NotRunning && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    // Descriptors and limit are given back before anything is checked, so a failed check does not
    // leave later tests without them.
    for (const int fd : taken)
        ::close(fd);
    setrlimit(RLIMIT_NOFILE, &before);
    if (peer.state() != QProcess::NotRunning)
        peer.waitForFinished();
    EXPECT_EQ(peer.readAllStandardOutput().trimmed(), "1")
        << "the connection was ended at once; " << peer.readAllStandardError().toStdString();
    // The refused connection is never announced to the listener's handlers.
    EXPECT_EQ(accepted, 0);

    // Once descriptors are free again, the next connection is taken as ever.
    serverHeard.clear();
    // `pair` waits for a "connect" in this list, and the one from the first connection would
    // satisfy it at once.
    clientHeard.clear();
    pair();
    EXPECT_EQ(accepted, 1);
    client->write("still here");
    EXPECT_TRUE(waitUntil([&] { return serverHeard.join("").contains("still here"); }));
}

TEST_F(Sockets, AMulticastGroupHearsWhatIsSentToIt) {
    const QString group = "239.255.77.1";
    const auto receiver = make<DatagramSocket>("lo");
    ASSERT_TRUE(receiver->joinGroup(group));
    const auto sender = make<DatagramSocket>("lo");
    // A time to live of 0 keeps the datagrams on this machine.
    sender->setTimeToLive(0);
    EXPECT_EQ(sender->timeToLive(), 0);

    QList<Datagram> heard;
    receiver->on(DatagramSocket::DATAGRAM, Owner::none(), [&](const Datagram& datagram) { heard << datagram; });
    ASSERT_TRUE(sender->send("ping", group, receiver->localPort()));
    // Longer than a usual Ethernet packet, yet it must arrive whole: one send makes one datagram.
    ASSERT_TRUE(sender->send(QByteArray(2000, 'y'), group, receiver->localPort()));
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard[0].data, "ping");
    EXPECT_EQ(heard[1].data, QByteArray(2000, 'y'));
    EXPECT_EQ(heard[0].senderPort, sender->localPort());

    QString error;
    sender->on(DatagramSocket::IO_ERROR, Owner::none(), [&](const QString& message) { error = message; });
    // "nowhere" is no address, so the send fails at once by its result and is also told as an
    // error event. Joining fails in the same test because a loopback address names no group.
    EXPECT_FALSE(sender->send("x", "nowhere", 1));
    EXPECT_FALSE(receiver->joinGroup("127.0.0.1"));
    EXPECT_TRUE(waitUntil([&] { return !error.isEmpty(); }));
}

} // namespace
} // namespace lm::runtime
