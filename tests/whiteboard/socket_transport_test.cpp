#include "platform/runtime/sockets.h"
#include "support/harness.h"
#include "whiteboard/p2p/frames.h"
#include "whiteboard/p2p/socket_transport.h"

namespace lm::whiteboard {
namespace {

using namespace testing;
using namespace p2p;

/// Two connections of the network transport on this machine, each found by the other at 127.0.0.1.
struct SocketTransport : test::Harness {
    void SetUp() override {
        for (const auto& connection : {a, b}) {
            QStringList& heard = connection == a ? aHeard : bHeard;
            connection->on(PeerConnection::STATUS, Owner::none(),
                           [&heard](const NetStatus& status) { heard.push_back(status.code + " " + status.peerID); });
            connection->connect("lmwb:");
        }
        ASSERT_TRUE(waitUntil([&] { return a->connected() && b->connected(); }));
        aHeard.clear();
        bHeard.clear();
        a->learnPeer(b->nearID(), runtime::Loopback, b->port());
        b->learnPeer(a->nearID(), runtime::Loopback, a->port());
    }

    /// A's stream for its partner B, as the pairing publishes it.
    Ref<PeerStream> publishForB() {
        const auto stream = a->publish("lmwb/" + a->nearID());
        stream->acceptsPeer = [partner = b->nearID()](const QString& peerId) { return peerId == partner; };
        return stream;
    }

    Ref<SocketConnection> a = make<SocketConnection>();
    Ref<SocketConnection> b = make<SocketConnection>();
    QStringList aHeard;
    QStringList bHeard;
};

TEST_F(SocketTransport, OnlyThePartnersAddressMaySubscribeUnderItsId) {
    const auto outgoing = publishForB();
    // A later claim that B is elsewhere moves nothing.
    a->learnPeer(b->nearID(), "127.0.0.2", b->port());

    // An impostor that names B's id from another address of this machine is cut off unheard.
    const auto impostor = make<runtime::TcpConnection>();
    QByteArray overheard;
    bool isImpostorClosed = false;
    impostor->on(runtime::TcpConnection::CONNECT, Owner::none(), [&] {
        impostor->write(Frames::encode(Greeting{"lmwb/" + a->nearID(), b->nearID()}.toValue()));
    });
    impostor->on(runtime::TcpConnection::DATA, Owner::none(), [&](const QByteArray& bytes) { overheard += bytes; });
    impostor->on(runtime::TcpConnection::CLOSE, Owner::none(), [&] { isImpostorClosed = true; });
    impostor->connectTo(runtime::Loopback, a->port(), "127.0.0.2");
    ASSERT_TRUE(waitUntil([&] { return isImpostorClosed; }));
    EXPECT_THAT(aHeard, IsEmpty()) << "neither a subscription nor a closing of B's";

    // B itself, from the address it was found at, is taken and hears what A says; the impostor heard none of it.
    const auto incoming = b->play(a->nearID(), "lmwb/" + a->nearID());
    std::vector<QString> heard;
    incoming->on(PeerStream::MESSAGE, Owner::none(),
                 [&](const PeerMessage& message) { heard.push_back(message.handler); });
    ASSERT_TRUE(waitUntil([&] { return aHeard.contains(NetStatusCode::STREAM_CONNECT_SUCCESS + " " + b->nearID()); }));
    outgoing->send({"hello", {}});
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));
    EXPECT_THAT(heard, ElementsAre("hello"));
    EXPECT_TRUE(overheard.isEmpty());
}

TEST_F(SocketTransport, AnIdThatWasNeverFoundSubscribesToNothing) {
    const auto stream = a->publish("open");
    const auto stranger = make<SocketConnection>();
    stranger->connect("lmwb:");
    ASSERT_TRUE(waitUntil([&] { return stranger->connected(); }));
    stranger->learnPeer(a->nearID(), runtime::Loopback, a->port());
    const auto incoming = stranger->play(a->nearID(), "open");
    bool isClosed = false;
    stranger->on(PeerConnection::STATUS, Owner::none(), [&](const NetStatus& status) {
        isClosed = isClosed || status.code == NetStatusCode::STREAM_CONNECT_CLOSED;
    });
    ASSERT_TRUE(waitUntil([&] { return isClosed; }));
    EXPECT_THAT(aHeard, IsEmpty());
}

} // namespace
} // namespace lm::whiteboard
