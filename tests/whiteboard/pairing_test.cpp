/*
 * Runs pairing between a server peer and a client peer on the in-memory network and checks the
 * events, statuses and data each end sees. A test makes peers, starts an action, and moves the
 * virtual clock on with advance(), since deliveries and timeouts take effect only as that clock
 * runs. EventLog keeps what a peer or controller dispatched, with its time, so tests can check
 * order and exact delays. The Controllers fixture repeats the pairing one layer higher, through
 * PairController. The PeerWire tests need no network: they feed bytes straight to the readers and
 * encoders of announcements, greetings and frames.
 */
#include "memory_transport.h"
#include "platform/codec/amf3.h"
#include "sound_samples.h"
#include "support/harness.h"
#include "whiteboard/p2p/frames.h"
#include "whiteboard/p2p/pair_base.h"
#include "whiteboard/pair_controller.h"
#include "whiteboard/record_controller.h"
#include "whiteboard/whiteboard_state.h"

#include <QtEndian>

namespace lm::whiteboard {
namespace {

using namespace testing;
using namespace p2p;

/// A frame as it comes over the wire, for a body that no writer of ours would send: its length, then the body.
QByteArray frameOf(const QByteArray& body) {
    // The prefix is four bytes, most significant first, and does not count itself: a body of 5
    // bytes gives 00 00 00 05 and then the body, 9 bytes in all. No bound is checked here, so a
    // test can build frames that Frames::encode refuses.
    QByteArray frame(4, '\0');
    qToBigEndian(quint32(body.size()), frame.data());
    return frame + body;
}

/// Records the pairing events of one peer, with their times.
struct EventLog {
    // One event as it was dispatched; the time is the virtual clock's reading in milliseconds, so
    // differences between entries can be compared with the protocol's delays.
    struct Entry {
        std::string type;
        Value info;
        double time;
    };
    // In order of dispatch. One log may watch several peers, and then their events are mixed with
    // nothing to tell them apart.
    std::vector<Entry> entries;

    // A template because peers and PairController are both watched this way. Call it before
    // connect(), or the first events are missed. The listeners hold a bare pointer to this log and
    // have no owner that would end them, so the log must outlive every dispatch of what it
    // watches.
    template <class Dispatcher>
    void watch(Dispatcher& dispatcher) {
        for (const auto* type : {&PeerEvent::CONNECTED, &PeerEvent::FAILED, &PeerEvent::CLOSED,
                                 &PeerEvent::PEER_STANDBY, &PeerEvent::PEER_PAIRED, &PeerEvent::PEER_PAIR_FAILED,
                                 &PeerEvent::PEER_DISCONNECTED, &PeerEvent::PEER_USER_DISCONNECT})
            dispatcher.on(*type, Owner::none(), [this, type](const Value& info) {
                entries.push_back({std::string(type->name), info, Clock::now().count()});
            });
    }
    // Gives the names in order and with repeats, so ElementsAre on the result also proves that
    // nothing else was dispatched.
    std::vector<std::string> types() const {
        std::vector<std::string> result;
        for (const auto& entry : entries)
            result.push_back(entry.type);
        return result;
    }
    // Finds the first event of that name, or null. The pointer leads into the vector, so another
    // recorded event may invalidate it: use it before the clock moves on, or look it up again.
    const Entry* find(const std::string& type) const {
        const auto found = std::ranges::find(entries, type, &Entry::type);
        return found == entries.end() ? nullptr : &*found;
    }
};

class Pairing : public test::Harness {
protected:
    Ref<test::MemoryNetwork> network = make<test::MemoryNetwork>();
    EventLog serverLog;
    EventLog clientLog;

    // Must run before a test makes a peer, since only peers made after install() connect to this
    // network.
    void SetUp() override { network->install(); }

    // Watches before connecting so that the connected event is logged too. A delivery takes 1 ms,
    // so 10 ms is ample for the connection to be reported.
    Ref<PairServerPeer> connectedServer() {
        const auto server = make<PairServerPeer>("server");
        serverLog.watch(*server);
        server->connect();
        advance(10ms);
        return server;
    }

    // Each call makes another client but watches it with the same clientLog, so a test that calls
    // this after pair() finds both clients' events there.
    Ref<PairClientPeer> connectedClient() {
        const auto client = make<PairClientPeer>("client");
        clientLog.watch(*client);
        client->connect();
        advance(10ms);
        return client;
    }

    /// A server standing by and a client paired with it.
    std::pair<Ref<PairServerPeer>, Ref<PairClientPeer>> pair() {
        // The order matters: the server announces its code 1000 ms after standBy(), so 1100 ms
        // passes before the client asks for it. The last 500 ms covers the exchange that pairs
        // them and the partner data that follows the paired event.
        auto server = connectedServer();
        server->standBy("1234");
        advance(1100ms);
        auto client = connectedClient();
        client->requestPair("1234");
        advance(500ms);
        return {server, client};
    }
};

TEST_F(Pairing, AServerAnnouncesItsCodeAfterTheCollisionWindow) {
    const auto server = connectedServer();
    EXPECT_EQ(server->status(), PeerStatus::CONNECTED);
    const double start = Clock::now().count();
    server->standBy("4321");
    // Checks both sides of the 1000 ms window: nothing at 999 ms, and the event by 999 + 2 = 1001
    // ms.
    advance(999ms);
    EXPECT_EQ(serverLog.find("p2p:peer_standby"), nullptr);
    advance(2ms);
    const auto* standby = serverLog.find("p2p:peer_standby");
    ASSERT_NE(standby, nullptr);
    EXPECT_EQ(standby->info["pairCode"].toString(), "4321");
    EXPECT_NEAR(standby->time - start, 1000, 1);
    EXPECT_EQ(server->status(), PeerStatus::PEER_STANDBY);
    EXPECT_TRUE(server->isStandbyReady());
    ASSERT_THAT(network->connection(server->peerId())->joinedGroups, SizeIs(1));
    EXPECT_EQ(network->connection(server->peerId())->joinedGroups[0].name, "lumetras/wb/standby/4321");
    EXPECT_EQ(network->connection(server->peerId())->joinedGroups[0].multicastAddress, "225.225.0.1:44162");
}

TEST_F(Pairing, AServerThatMeetsAnotherOnItsCodeTakesANewOne) {
    const auto first = connectedServer();
    first->standBy("5555");
    // The first server has to be past its window and hold the code before the second one asks for
    // the same one.
    advance(1100ms);
    EventLog secondLog;
    const auto second = make<PairServerPeer>("second");
    secondLog.watch(*second);
    second->connect();
    advance(10ms);
    second->standBy("5555");
    advance(1100ms);
    const auto* standby = secondLog.find("p2p:peer_standby");
    ASSERT_NE(standby, nullptr);
    EXPECT_NE(standby->info["pairCode"].toString(), "5555");
    EXPECT_THAT(standby->info["pairCode"].toString().toStdString(), MatchesRegex("[0-9]{4}"));
    // Only the code that the second server keeps is announced; the one it gave up must not have
    // caused an event.
    EXPECT_EQ(std::ranges::count(secondLog.types(), "p2p:peer_standby"), 1);
}

TEST_F(Pairing, BothEndsPairAndLearnEachOther) {
    auto [server, client] = pair();
    ASSERT_THAT(serverLog.types(), Contains("p2p:peer_paired"));
    ASSERT_THAT(clientLog.types(), Contains("p2p:peer_paired"));
    EXPECT_EQ(server->status(), PeerStatus::PEER_CONNECTED);
    EXPECT_EQ(client->status(), PeerStatus::PEER_CONNECTED);
    EXPECT_EQ(server->pairPeerId(), client->peerId());
    EXPECT_EQ(client->pairPeerId(), server->peerId());
    const auto* paired = clientLog.find("p2p:peer_paired");
    // A ping goes there and back, two deliveries of 1 ms each, so it cannot come out below 2.
    EXPECT_GE(paired->info["ping"].toNumber(), 2);
    EXPECT_TRUE(paired->info.contains("delta"));
    ASSERT_NE(client->pairData(), nullptr);
    EXPECT_EQ(client->pairData()->name, "server");
    EXPECT_EQ(client->pairData()->type, PeerType::PAIR_SERVER);
    ASSERT_NE(server->pairData(), nullptr);
    EXPECT_EQ(server->pairData()->type, PeerType::PAIR_CLIENT);
}

TEST_F(Pairing, PairDataArrivesAfterThePairedEvent) {
    const auto server = connectedServer();
    server->standBy("1111");
    advance(1100ms);
    const auto client = connectedClient();
    // Starts as true so that the test also fails if the paired event never comes. A listener of
    // that event cannot count on pairData(): it is still null then and is filled in by a later
    // message.
    bool hadDataAtEvent = true;
    client->on(PeerEvent::PEER_PAIRED, Owner::none(), [&] { hadDataAtEvent = client->pairData() != nullptr; });
    client->requestPair("1111");
    advance(500ms);
    EXPECT_FALSE(hadDataAtEvent);
    EXPECT_NE(client->pairData(), nullptr);
}

TEST_F(Pairing, RequestsAreAnsweredAndUnknownMethodsSaySo) {
    auto [server, client] = pair();
    server->addRequestListener("DOUBLE", {server, [](const Value& params) { return params.toNumber() * 2; }});
    std::vector<ResponseData> answers;
    const Callback<ResponseData> keep{Owner::none(), [&](const ResponseData& answer) { answers.push_back(answer); }};
    // Both requests use one callback, and the answers are expected in the order of the requests:
    // 21 doubled is 42, then the error for the unknown method. An unknown method still gets an
    // answer, so the caller is not left waiting.
    client->request("DOUBLE", 21, keep);
    client->request("NO_SUCH_METHOD", nullptr, keep);
    advance(10ms);
    ASSERT_THAT(answers, SizeIs(2));
    EXPECT_EQ(answers[0].result.toNumber(), 42);
    EXPECT_EQ(answers[0].error, "");
    EXPECT_EQ(answers[1].error, "Method not found");
    EXPECT_THAT(
        [&] {
            // A second handler under a name in use throws instead of replacing the first, so
            // whoever changes a handler must remove the old one first.
            server->addRequestListener("DOUBLE", {server, [](const Value&) { return Value(); }});
        },
        ThrowsMessage<Error>(StrEq("Request method handler already in use:DOUBLE. Remove the previous one "
                                   "before placing a new one.")));
}

TEST_F(Pairing, AClientWhoseCodeNobodyWaitsOnFailsAfterThreeSeconds) {
    const auto server = connectedServer();
    server->standBy("1234");
    advance(1100ms);
    const auto client = connectedClient();
    const double start = Clock::now().count();
    client->requestPair("9999");
    EXPECT_EQ(client->status(), PeerStatus::PEER_CONNECTING);
    // The client gives up 3000 ms after requestPair(), so 3100 ms is enough to see the failure. It
    // then drops from PEER_CONNECTING to CONNECTED and keeps its connection.
    advance(3100ms);
    const auto* failed = clientLog.find("p2p:peer_pair_failed");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->info["errorCode"].toInt(), 1);
    EXPECT_NEAR(failed->time - start, 3000, 1);
    EXPECT_EQ(client->status(), PeerStatus::CONNECTED);
    EXPECT_THAT(serverLog.types(), Not(Contains("p2p:peer_paired")));
}

TEST_F(Pairing, AnotherPeerOnThePartnersStreamIsRefused) {
    auto [server, client] = pair();
    // This extra client never asks to pair; it only provides a connection from which to play the
    // server's stream by its name.
    const auto intruder = network->connection(connectedClient()->peerId());
    ASSERT_NE(intruder, nullptr);
    std::vector<NetStatus> serverReports;
    // Listens on the server's raw connection, below the peer, to show that a refused subscriber
    // causes no status report there.
    network->connection(server->peerId())->on(PeerConnection::STATUS, Owner::none(), [&](const NetStatus& status) {
        serverReports.push_back(status);
    });
    const auto stream = intruder->play(server->peerId(), "lmwb/" + server->peerId());
    std::vector<PeerMessage> overheard;
    stream->on(PeerStream::MESSAGE, Owner::none(), [&](const PeerMessage& message) { overheard.push_back(message); });
    advance(50ms);
    EXPECT_THAT(serverReports, IsEmpty());
    // Sent while the stranger is subscribed: the partner is the only one allowed to receive it, so
    // the stranger must overhear nothing.
    server->submit("HELLO");
    advance(50ms);
    EXPECT_THAT(overheard, IsEmpty());
    stream->close();
    advance(50ms);
    EXPECT_TRUE(server->isPaired()) << "only the partner's closing takes the pair down";
    EXPECT_EQ(server->status(), PeerStatus::PEER_CONNECTED);
}

TEST_F(Pairing, LosingThePartnerLeavesThePeerConnected) {
    auto [server, client] = pair();
    // Closes the connection under the client, so the server has to notice the loss from the
    // network and not from a request to unpair.
    network->connection(client->peerId())->close();
    advance(50ms);
    EXPECT_THAT(serverLog.types(), Contains("p2p:peer_disconnected"));
    EXPECT_FALSE(server->isPaired());
    EXPECT_EQ(server->status(), PeerStatus::CONNECTED);
    EXPECT_EQ(server->pairData(), nullptr);

    // And it can stand by again.
    server->standBy("2222");
    advance(1100ms);
    EXPECT_EQ(server->status(), PeerStatus::PEER_STANDBY);
}

TEST_F(Pairing, StandingByWhilePairedTakesThePairDownFirst) {
    auto [server, client] = pair();
    server->standBy();
    // Checked before the clock moves: the server's own event comes within standBy(). The client
    // hears of it only by delivery, hence the 50 ms before its log is checked.
    EXPECT_THAT(serverLog.types(), Contains("p2p:peer_disconnected"));
    advance(50ms);
    EXPECT_THAT(clientLog.types(), Contains("p2p:peer_disconnected"));
    EXPECT_EQ(client->status(), PeerStatus::CONNECTED);
}

TEST_F(Pairing, NothingIsSentWhileNotPaired) {
    const auto client = connectedClient();
    bool answered = false;
    // Without a partner, neither call throws. The request is dropped and not queued: its callback
    // does not run, and no entry stays behind that a later partner could answer.
    client->submit("ANY");
    client->request("ANY", nullptr, {Owner::none(), [&] { answered = true; }});
    advance(100ms);
    EXPECT_FALSE(answered);
    EXPECT_EQ(client->pairer().requester().waitingCount(), 0u);
}

TEST_F(Pairing, MisuseIsRefused) {
    const auto client = connectedClient();
    EXPECT_THAT([&] { client->connect(); }, ThrowsMessage<Error>(StrEq("Peer is already connected")));
    // This peer never connected, so requestPair() throws. standBy() in the same state does not
    // throw and leaves the status as it was, so callers must not rely on an exception there.
    const auto fresh = make<PairClientPeer>();
    EXPECT_THROW(fresh->requestPair("1234"), Error);
    const auto server = make<PairServerPeer>();
    server->standBy("1234"); // only says so
    EXPECT_EQ(server->status(), PeerStatus::DISCONNECTED);
    const auto handler = make<RequestHandler>();
    EXPECT_THAT([&] { handler->submit("X"); },
                ThrowsMessage<Error>(StrEq("No requestStream attached. Use attachStreams() before requesting.")));
}

TEST_F(Pairing, ARefusedMulticastAddressIsLeftOut) {
    // Joining with a multicast address now throws. The server has to catch that and join without
    // the address, which is why the one recorded group has an empty one and standby is still
    // reached.
    network->refusesMulticast = true;
    const auto server = connectedServer();
    server->standBy("1234");
    advance(1100ms);
    const auto& groups = network->connection(server->peerId())->joinedGroups;
    ASSERT_THAT(groups, SizeIs(1));
    EXPECT_EQ(groups[0].multicastAddress, "");
    EXPECT_EQ(server->status(), PeerStatus::PEER_STANDBY);
}

TEST_F(Pairing, ClosingAndDestroyingReport) {
    const auto client = connectedClient();
    // A connection that was up and then closes reports closed, not failed.
    network->connection(client->peerId())->close();
    advance(10ms);
    EXPECT_THAT(clientLog.types(), ElementsAre("p2p:connected", "p2p:closed"));
    EXPECT_EQ(client->status(), PeerStatus::DISCONNECTED);

    // A connection that never came up reports only failed, with neither connected nor closed
    // around it. destroy() must also work on such a peer.
    network->isDown = true;
    EventLog log;
    const auto other = make<PairClientPeer>();
    log.watch(*other);
    other->connect();
    advance(10ms);
    EXPECT_THAT(log.types(), ElementsAre("p2p:failed"));
    other->destroy();
    EXPECT_EQ(other->status(), PeerStatus::DISCONNECTED);
}

TEST(PeerWire, AnnouncementsAndGreetingsReadBackAndStrangersAreIgnored) {
    const Announcement sent{"lumetras/wb/standby/1234", "abc", 40000};
    const auto read = Announcement::read(sent.encode());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->group, sent.group);
    EXPECT_EQ(read->peerId, "abc");
    EXPECT_EQ(read->port, 40000);
    // Each value breaks one rule: the first lacks the lmwb mark, the second has a port above
    // 65535, the third an empty peer, and the last is no map at all. All are well-formed AMF3, so
    // it is the check of the content that turns them away.
    for (const Value& stranger : {Value::map({{"group", "g"}, {"peer", "p"}, {"port", 1}}),
                                  Value::map({{"lmwb", 1}, {"group", "g"}, {"peer", "p"}, {"port", 70000}}),
                                  Value::map({{"lmwb", 1}, {"group", "g"}, {"peer", ""}, {"port", 1}}), Value("text")})
        EXPECT_FALSE(Announcement::read(codec::encodeAmf3(stranger)));
    // Bytes that are no announcement must give an empty result and not an exception, since other
    // programs may send to the same group.
    EXPECT_FALSE(Announcement::read(QByteArray(2000, '\x0a')));

    EXPECT_EQ(Greeting::read(Greeting{"lmwb/x", "y"}.toValue())->peerId, "y");
    EXPECT_FALSE(Greeting::read(Value::map({{"subscribe", "lmwb/x"}})));

    FrameReader reader;
    // As a length these four bytes read 4294967295. The reader must refuse on the length alone,
    // without waiting for a body that may never come.
    QByteArray tooLong(4, '\xff');
    reader.append(tooLong);
    EXPECT_THROW(reader.next(), codec::FormatError);
}

/// A frame of empty objects is refused for what its values would take, a frame of numbers as long as a frame may be
/// is read whole, and a longer one is never sent; with frames of at most `frameSize` bytes.
void expectFramesBoundedByWhatTheirValuesTake(qsizetype frameSize) {
    // Sets the bound that reader and sender share, so the sizes below must be worked out from
    // frameSize and not from a fixed number.
    Frames::maxFrameSize.get() = frameSize;
    // A list of as many empty objects as a frame holds, three bytes each once the first has given their traits: at
    // the program's bound some 5.6 million objects, which would take a gigabyte as values.
    const qsizetype count = (frameSize - 16) / 3;
    // The list's length in the four bytes of a long AMF3 integer: seven bits, seven, seven and eight.
    const quint32 header = quint32(count) << 1 | 1;
    // For a bound of 1048576 bytes, count is (1048576 - 16) / 3 = 349520 and header is 2 * 349520
    // + 1 = 699041. The lowest bit set says that the list itself follows, not a reference to an
    // earlier one.
    QByteArray body("\x09");
    // The first three bytes carry seven bits each, with the top bit set to say that another byte
    // follows; the fourth carries a full eight. So 699041 becomes 80 95 AA A1.
    for (const int shift : {22, 15, 8})
        body += char((header >> shift & 0x7F) | 0x80);
    body += char(header & 0xFF);
    body += QByteArray("\x01\x0a\x0b\x01\x01") + QByteArray("\x0a\x01\x01", 3).repeated(count - 1);
    // With the numbers above the body is 10 + 3 * 349519 = 1048567 bytes, 9 below the bound. The
    // frame is therefore short enough, and the refusal below can only come from what its values
    // would take in memory.
    ASSERT_LE(body.size(), frameSize);
    FrameReader crowded;
    crowded.append(frameOf(body));
    EXPECT_THROW(crowded.next(), codec::SizeError);

    // A frame of numbers as long as a frame may be is read whole.
    std::vector<Value> points(frameSize / 9 - 16, Value(0.25));
    // A fraction takes nine bytes, a marker and eight for the double. At 1048576 bytes that gives
    // 116508 - 16 = 116492 numbers, or 1048428 bytes, which leaves 148 for the list's own header.
    FrameReader numbers;
    numbers.append(Frames::encode(Value::list(points)));
    ASSERT_TRUE(numbers.next());

    // 32 more numbers make 116524 * 9 = 1048716 bytes, just over the bound, so encode() has to
    // throw before anything is sent.
    points.resize(points.size() + 32, Value(0.25));
    EXPECT_THROW(Frames::encode(Value::list(std::move(points))), codec::SizeError);

    // Small whole numbers take two bytes each in a frame, and far more once read: a list of them that is short enough
    // is refused for what it takes, by the peer and by the sender alike, before it is sent.
    const Value small = Value::list(std::vector<Value>(frameSize / 2 - 16, Value(7)));
    // Encoded directly, since Frames::encode would refuse it. At 1048576 bytes the list has 524272
    // values and takes 1048544 bytes plus a short header, so its length is within the bound.
    const QByteArray smallBody = codec::encodeAmf3(small);
    ASSERT_LE(smallBody.size(), frameSize);
    FrameReader received;
    received.append(frameOf(smallBody));
    EXPECT_THROW(received.next(), codec::SizeError);
    // The sender must apply the same limit on values as the reader. If it checked only the length,
    // it would send a frame that the partner then rejects.
    EXPECT_THROW(Frames::encode(small), codec::SizeError);
}

TEST(PeerWire, AFrameIsBoundedByWhatItsValuesTakeAndNoFrameIsSentThatThePeerWouldRefuse) {
    // The bound lowered: the values of a frame are held to the same multiple of it.
    expectFramesBoundedByWhatTheirValuesTake(1024 * 1024);
}

TEST(FullSizePeerWire, AFrameIsBoundedByWhatItsValuesTakeAndNoFrameIsSentThatThePeerWouldRefuse) {
    // Runs the same checks at the bound already in force. It has a suite name of its own, so a
    // test filter can leave out this far larger run.
    expectFramesBoundedByWhatTheirValuesTake(Frames::maxFrameSize.get());
}

TEST(PeerTypes, NameTheirValuesAndCodesAreFourDigits) {
    EXPECT_EQ(PeerType::toString(PeerType::PAIR_SERVER), "PAIR_SERVER");
    EXPECT_EQ(PeerType::toString(7), "PeerType[type=7]");
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(PairServerPeer::PAIRCODE_PATTERN.match(CodeGenerator::createPairCode()).hasMatch());
    // Five digits contain four, so this fails unless the pattern is tied to both ends of the text.
    EXPECT_FALSE(PairServerPeer::PAIRCODE_PATTERN.match("12345").hasMatch());
    EXPECT_FALSE(PairServerPeer::PAIRCODE_PATTERN.match("12a4").hasMatch());
}

// Builds on Pairing for its network and logs, but pairs through controllers, which create and
// connect their peers themselves.
class Controllers : public Pairing {
protected:
    /// A server and a client controller, paired.
    std::pair<Ref<PairController>, Ref<PairController>> pairControllers() {
        auto server = make<PairController>(PeerType::PAIR_SERVER, "teacher");
        auto client = make<PairController>(PeerType::PAIR_CLIENT);
        serverLog.watch(*server);
        clientLog.watch(*client);
        // One call both connects and stands by, so the 1100 ms has to cover the connection as well
        // as the 1000 ms window. The controller picks the code, which is why it is read from the
        // event.
        server->serverStandby();
        advance(1100ms);
        const QString code = serverLog.find("p2p:peer_standby")->info["pairCode"].toString();
        client->clientConnect(code);
        advance(10ms);
        EXPECT_FALSE(client->isPaired()) << "the first call only connects";
        // The same call does a different step depending on the state: unconnected, it connects;
        // connected, it asks to pair. A caller must therefore repeat it once the connection is up.
        client->clientConnect(code);
        advance(500ms);
        return {server, client};
    }
};

TEST_F(Controllers, ServerStandbyConnectsFirstAndActionsTravelTheirWays) {
    auto [server, client] = pairControllers();
    ASSERT_TRUE(server->isPaired());
    ASSERT_TRUE(client->isPaired());
    // The client controller was made without a name, so the server sees this default.
    EXPECT_EQ(server->peer()->pairData()->name, "noname-peer");

    std::vector<std::pair<QString, int>> onServer, onClient, canvasOnServer;
    server->actionRequestHandler = {
        Owner::none(), [&](const QString& action, const Value& data) { onServer.emplace_back(action, data.toInt()); }};
    client->actionRequestHandler = {
        Owner::none(), [&](const QString& action, const Value& data) { onClient.emplace_back(action, data.toInt()); }};
    server->canvasActionRequestHandler = {Owner::none(), [&](const QString& action, const Value& data) {
                                              canvasOnServer.emplace_back(action, data.toInt());
                                          }};
    client->submitAction("NEXT", 2);
    // Plain actions travel from client to server only, so this one must not reach the client's
    // handler, although the pair is up.
    server->submitAction("BACK", 1);
    client->submitCanvasAction("STROKE", 5);
    client->submitUserDisconnect();
    advance(20ms);
    EXPECT_THAT(onServer, ElementsAre(Pair("NEXT", 2)));
    EXPECT_THAT(onClient, IsEmpty());
    // Canvas actions have a handler of their own and do not turn up among the plain ones.
    EXPECT_THAT(canvasOnServer, ElementsAre(Pair("STROKE", 5)));
    EXPECT_THAT(serverLog.types(), Contains("p2p:peer_user_disconnect"));
    // submitUserDisconnect() only tells the partner; it does not take the pair down.
    EXPECT_TRUE(server->isPaired());
}

TEST_F(Controllers, RolesIgnoreTheOthersCalls) {
    const auto client = make<PairController>(PeerType::PAIR_CLIENT);
    // The call for the other role is ignored entirely: the status stays DISCONNECTED, so not even
    // a connection was made.
    client->serverStandby();
    advance(1100ms);
    EXPECT_EQ(client->peer()->status(), PeerStatus::DISCONNECTED);
    const auto server = make<PairController>(PeerType::PAIR_SERVER);
    server->clientConnect("1234");
    advance(100ms);
    EXPECT_EQ(server->peer()->status(), PeerStatus::DISCONNECTED);
    // Nothing is checked afterwards; the test would fail here if submitting without a partner
    // threw.
    server->submitAction("NOT_PAIRED");
}

TEST_F(Controllers, ARecorderTakesThePartnersVoice) {
    auto [server, client] = pairControllers();
    const auto recorder = make<RecordController>();
    // The recorder listens to the server's peer, so what it records is the sound that the client
    // submits.
    recorder->attachStream(server->peer());
    recorder->setSource(AudioSourceType::STREAM);
    EXPECT_EQ(recorder->source(), "STREAM");
    recorder->record();
    const auto block = test::floatBlock(test::tone(440, 0.1, 0.5));
    client->submitAudioData(block);
    client->submitAudioData(block);
    advance(20ms);
    // Both blocks must be captured whole: no bytes lost, added or converted at this stage.
    EXPECT_EQ(recorder->audioRecorder().capturedBytes(), 2 * block.size());
    recorder->stop();
    // The recording may become ready only some time after stop(), so the test waits for it before
    // touching the asset.
    ASSERT_TRUE(waitUntil([&] { return recorder->isAudioReady(); }));
    ASSERT_NE(recorder->trackAsset(), nullptr);
    // The two blocks together last about 200 ms; the margin accepts 140 to 260, since the finished
    // track need not have exactly the length of its input.
    EXPECT_NEAR(recorder->audioPlayer().length(), 200, 60);
}

} // namespace
} // namespace lm::whiteboard
