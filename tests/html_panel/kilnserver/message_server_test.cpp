/*
 * Drives the message server over a socket with a peer that speaks raw WebSocket frames, and checks
 * what it answers, calls and refuses. Most tests follow one path: start the server, register
 * methods, join channel c, send JSON requests, then read the answers and compare the recorded
 * calls. Reading an answer is also what waits for the server, so the records are compared only
 * after a read or an explicit wait. Errors raised while serving reach no caller and are collected
 * with takeUncaughtErrors. Two tests build the lower server and its end point by hand, and the
 * last two feed the serializer directly, without a connection.
 */
#include "html_panel/free_port.h"
#include "html_panel/kilnserver/kiln_socket_server.h"
#include "html_panel/kilnserver/socket_end_point.h"
#include "html_panel/kilnserver/websocket_client_handler.h"
#include "html_panel/kilnserver/websocket_peer.h"
#include "platform/codec/json.h"

namespace lm::kilnserver {
namespace {

using namespace testing;
using test::WebSocketPeer;

quint16 freePort() {
    return test::freePortRange();
}

QString json(const Value& value) {
    return codec::jsonText(value);
}

// Every request claims to come from sender 7. The server goes by its own numbers, which is why an
// answer carrying 1 shows that the claim was not echoed.
QString request(const QString& command, const QString& channel, const Value& data) {
    return json(Value::map({{"senderId", 7}, {"command", command}, {"channel", channel}, {"data", data}}));
}

// The port is chosen when the fixture is built, but nothing listens until start() is called. Tests
// that make a server of their own skip start() and use only the peer.
struct MessageServer : test::Harness {
    /// Starts the server and connects a peer that knows its secret.
    void start() {
        // The listener is set before connect, so that no join can be missed. Its text, the
        // channel, a space and the client's id, has the same form as the refusals recorded in the
        // cap test, which compares the two directly.
        server->on(KilnSocketServer::CLIENT_ADDED_TO_CHANNEL, Owner::none(),
                   [this](const ChannelJoin& join) { joins << join.channel + QString(" %1").arg(join.client->id()); });
        server->connect();
        // Connecting is not done when connect returns: usedPort stays 0 until the server listens,
        // and the peer needs the real port.
        ASSERT_TRUE(waitUntil([&] { return server->usedPort() != 0; }));
        ASSERT_TRUE(peer.open(server->usedPort(), "/" + server->token()));
    }
    /// Joins the channel and answers the join's answer.
    Value join(WebSocketPeer& who, const QString& channel = "c") {
        who.sendText(request("ADD_TO_CHANNEL", channel, Value::map()));
        // Reading the answer also takes it off the peer. Tests that ignore the returned value
        // still need this read, or their next texts call would begin with the join's answer.
        return who.texts(1).at(0);
    }
    // Each registration adds one more method, even under a name already used on that channel. A
    // call is recorded with its arguments as text, so sum with 1 and "b" becomes sum(1,b), and the
    // record is made whatever the result is.
    void addMethod(const QString& name, const QString& channel, Value result) {
        server->addRemoteMethod(name, channel, Owner::none(), [this, name, result](const std::vector<Value>& args) {
            QStringList texts;
            for (const Value& arg : args)
                texts << arg.toString();
            calls << name + "(" + texts.join(",") + ")";
            return result;
        });
    }

    Ref<KilnSocketServer> server = make<KilnSocketServer>(freePort(), "c");
    WebSocketPeer peer{*this};
    QStringList joins;
    QStringList calls;
};

TEST_F(MessageServer, EachServerTakesTheNextFreePortAndDisposingFreesIt) {
    const quint16 first = freePort();
    const auto one = make<KilnSocketServer>(first);
    // Both servers are given the same first port. That is no conflict yet, since a port is taken
    // only on connecting.
    const auto two = make<KilnSocketServer>(first);
    QStringList events;
    // Each event records the port it was told and what usedPort says at that moment. With 9000 as
    // the first port, the second server gives "connecting 9001 0" and then "connected 9001 9001":
    // usedPort is set between the two events, and the taken port 9000 is never announced.
    two->on(KilnSocketServer::CONNECTING, Owner::none(),
            [&](int port) { events << QString("connecting %1 %2").arg(port).arg(two->usedPort()); });
    two->on(KilnSocketServer::CONNECTED, Owner::none(),
            [&](int port) { events << QString("connected %1 %2").arg(port).arg(two->usedPort()); });
    one->connect();
    // The first server must be listening before the second one starts, or the second could take
    // the first port itself.
    ASSERT_TRUE(waitUntil([&] { return one->usedPort() != 0; }));
    two->connect();
    ASSERT_TRUE(waitUntil([&] { return two->usedPort() != 0; }));
    EXPECT_EQ(one->usedPort(), first);
    EXPECT_EQ(two->usedPort(), first + 1);
    EXPECT_THAT(events,
                ElementsAre(QString("connecting %1 0").arg(first + 1), QString("connected %1 %1").arg(first + 1)));
    EXPECT_NE(one->token(), two->token());

    one->dispose();
    // Listening on the same port succeeds only if disposing has already released it.
    EXPECT_TRUE(make<runtime::TcpListener>()->listen(first));

    // Disposed before its start, a server never listens.
    const auto late = make<KilnSocketServer>(first);
    late->connect();
    // The first step is short enough to leave the start pending. The longer one after disposal
    // gives a start that had survived it the time to happen.
    advance(20ms);
    late->dispose();
    advance(100ms);
    EXPECT_EQ(late->usedPort(), 0);
}

TEST_F(MessageServer, OnlyAClientThatKnowsTheSecretIsAnswered) {
    start();
    // The path must equal a slash and the secret exactly: no secret, a character before it and a
    // slash after it are each turned away. The connection ends without a single byte, not even an
    // HTTP error.
    for (const QString& path : {QString("/"), QString("/x") + server->token(), QString("/") + server->token() + "/"}) {
        WebSocketPeer stranger{*this};
        stranger.connect(server->usedPort());
        stranger.send(WebSocketPeer::request(path));
        EXPECT_TRUE(waitUntil([&] { return stranger.isClosed; })) << path.toStdString();
        EXPECT_TRUE(stranger.received.isEmpty());
    }
    WebSocketPeer page{*this};
    page.connect(server->usedPort());
    // The secret is right here, but the request names a web page's origin, and that alone is
    // enough for the same silent close.
    page.send(WebSocketPeer::request("/" + server->token(), "Origin: https://example.org\r\n"));
    EXPECT_TRUE(waitUntil([&] { return page.isClosed; }));
    EXPECT_TRUE(page.received.isEmpty());
}

TEST_F(MessageServer, JoinsCallsAndAnswers) {
    start();
    // The three results are tried in the order they were added. 0 does not count as true, so the
    // second method runs and its 5 is the answer; the third never runs. One call therefore leaves
    // two records.
    addMethod("sum", "c", 0);
    addMethod("sum", "c", 5);
    addMethod("sum", "c", 6);
    addMethod("quiet", "c", Value());
    addMethod("other", "d", "x");

    const Value joined = join(peer);
    EXPECT_EQ(joined["command"].toString(), "MESSAGE_RECEIVED");
    EXPECT_EQ(joined["senderId"].toInt(), 1);
    EXPECT_EQ(joined["channel"].toString(), "c");
    // The member must be present and null, which differs from being absent; the checks on the
    // method calls below rely on that difference.
    EXPECT_TRUE(joined.contains("data") && joined["data"].kind() == Value::Kind::Null);
    ASSERT_EQ(joins.size(), 1);
    EXPECT_TRUE(joins[0].startsWith("c "));

    const auto call = [&](const QString& method, const Value& userData) {
        peer.sendText(request("REMOTE_CALL", "c", Value::map({{"remoteMethod", method}, {"userData", userData}})));
        return peer.texts(1).at(0);
    };
    // The first result that counts as true is the answer, and the calls after it are not made.
    EXPECT_EQ(call("sum", Value::list({1, "b"}))["data"].toInt(), 5);
    EXPECT_THAT(calls, ElementsAre("sum(1,b)", "sum(1,b)"));
    EXPECT_FALSE(call("quiet", Value::list())["data"].contains("x"));
    // A method that ran and gave an empty Value leaves data out of the answer. The call to other
    // finds no method on channel c, as it was added to d, and its answer carries data as null.
    EXPECT_FALSE(call("quiet", Value::list()).contains("data"));
    EXPECT_EQ(call("other", Value::list())["data"].kind(), Value::Kind::Null);

    // Calls go to the channel's clients with their arguments.
    server->callRemoteMethod("c", "setContent", {"<p>é</p>", nullptr});
    const Value incoming = peer.texts(1).at(0);
    EXPECT_EQ(incoming["command"].toString(), "REMOTE_CALL");
    // The whole text is compared, so the order of the two members counts as well, and the null
    // argument must arrive as null and not be dropped.
    EXPECT_EQ(json(incoming["data"]), R"({"remoteMethod":"setContent","arguments":["<p>é</p>",null]})");

    // Nothing is sent on a channel that nobody joined; PORT and unknown commands go unanswered.
    server->callRemoteMethod("empty", "setContent", {"x"});
    peer.sendText(request("PORT", "c", Value::map()));
    peer.sendText(request("MESSAGE", "c", Value::map()));
    // This answer also serves as a marker. Had the call on the empty channel been sent to the
    // peer, it would have come first, with an object as its data instead of null.
    EXPECT_EQ(peer.texts(1).at(0)["data"].kind(), Value::Kind::Null);
}

TEST_F(MessageServer, AClientOutsideTheChannelCannotCallItsMethods) {
    start();
    // The method would answer "stored", so null in the intruder's answer shows that it was not
    // reached. The intruder knows the secret; what it lacks is the join.
    addMethod("onChange", "c", "stored");
    join(peer);

    WebSocketPeer intruder{*this};
    ASSERT_TRUE(intruder.open(server->usedPort(), "/" + server->token()));
    intruder.sendText(
        request("REMOTE_CALL", "c", Value::map({{"remoteMethod", "onChange"}, {"userData", Value::list({"x"})}})));
    EXPECT_EQ(intruder.texts(1).at(0)["data"].kind(), Value::Kind::Null);
    // This is a complete message in a single chunk, so it is the missing join that ends the
    // connection, not an unfinished text.
    intruder.sendText(request(
        "CHUNK", "c", Value::map({{"chunk", 0}, {"numChunks", 1}, {"data", "[\"x\"]"}, {"remoteMethod", "onChange"}})));
    // A message in chunks that could never be taken ends the connection, which would hold it meanwhile.
    EXPECT_TRUE(waitUntil([&] { return intruder.isClosed; }));
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(MessageServer, ChunksJoinPerClientAndCallOnce) {
    start();
    addMethod("onChange", "c", "ok");
    join(peer);
    WebSocketPeer second{*this};
    ASSERT_TRUE(second.open(server->usedPort(), "/" + server->token()));
    join(second);

    const auto chunk = [](int index, const QString& piece) {
        return request("CHUNK", "c",
                       Value::map({{"chunk", index}, {"numChunks", 3}, {"data", piece}, {"remoteMethod", "onChange"}}));
    };
    // Interleaved, each client's pieces still join into its own text.
    peer.sendText(chunk(0, "[\"ab"));
    second.sendText(chunk(0, "[\"12"));
    peer.sendText(chunk(1, "c\",\"d"));
    second.sendText(chunk(1, "3\",\"4"));
    const auto firstAnswers = peer.texts(2);
    EXPECT_FALSE(firstAnswers[0].contains("data"));
    EXPECT_FALSE(firstAnswers[1].contains("data"));
    peer.sendText(chunk(2, "\"]"));
    second.sendText(chunk(2, "\"]"));
    EXPECT_EQ(peer.texts(1).at(0)["data"].toString(), "ok");
    // The second client's three answers are read only now. Waiting for the last of them makes sure
    // its call has been made before the records are compared.
    second.texts(3);
    EXPECT_THAT(calls, ElementsAre("onChange(abc,d)", "onChange(123,4)"));

    // A piece out of order ends that message.
    calls.clear();
    peer.sendText(chunk(0, "[\"a"));
    peer.sendText(chunk(2, "\"]"));
    // Only piece 0 is answered. Piece 2 arrives where 1 is due and raises an error instead, which
    // the next line waits for.
    peer.texts(1);
    ASSERT_TRUE(waitUntil([&] { return !takeUncaughtErrors().isEmpty(); }));
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(MessageServer, AChunkedMessagePastItsCapIsDroppedAndTheNextOneStillJoins) {
    start();
    addMethod("onChange", "c", "ok");
    join(peer);
    QStringList refusals;
    server->on(KilnSocketServer::MESSAGE_REFUSED, Owner::none(), [&](const ChannelJoin& refused) {
        refusals << refused.channel + QString(" %1").arg(refused.client ? refused.client->id() : 0);
    });
    const auto chunk = [](int index, int count, const QString& piece) {
        return request(
            "CHUNK", "c",
            Value::map({{"chunk", index}, {"numChunks", count}, {"data", piece}, {"remoteMethod", "onChange"}}));
    };
    // Pieces of a million characters, as large as a frame may carry, pass the cap on the sixty-eighth; that message
    // is told of once, and every piece, up to its last, is answered and calls nothing.
    const QString piece(1000 * 1000, 'x');
    // The cap holds 67 whole pieces, with less than a million characters to spare. The exact count
    // is asserted because the numbers of pieces below depend on it.
    const int count = int(ChunkJoin::maxSize.get() / piece.size());
    ASSERT_EQ(count, 67);
    // Piece 0 gives up two characters for its opening bracket and quote, so that it too is exactly
    // a million long. Pieces 1 to 67 are full and piece 68 only closes the text, which makes 69 in
    // all.
    for (int i = 0; i < count + 2; ++i)
        peer.sendText(chunk(i, count + 2, i == 0 ? "[\"" + piece.mid(2) : i == count + 1 ? "\"]" : piece));
    for (const Value& answer : peer.texts(count + 2))
        EXPECT_FALSE(answer.contains("data"));
    EXPECT_THAT(calls, IsEmpty());
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals[0], joins.last()) << "the client that joined";
    EXPECT_THAT(takeUncaughtErrors(), IsEmpty());

    // What is just under the cap still arrives whole, and is told of no more.
    for (int i = 0; i < count; ++i)
        peer.sendText(chunk(i, count + 1, i == 0 ? "[\"" + piece.mid(2) : piece));
    peer.sendText(chunk(count, count + 1, "\"]"));
    EXPECT_EQ(peer.texts(count + 1).back()["data"].toString(), "ok");
    ASSERT_EQ(calls.size(), 1);
    // The 67 pieces make 67,000,000 characters. The opening bracket and quote are not part of the
    // argument, and the record adds the 10 characters of "onChange()", so 67,000,008 are expected.
    EXPECT_EQ(calls[0].size(), qsizetype(count) * piece.size() - 2 + QString("onChange()").size());
    EXPECT_EQ(refusals.size(), 1);
}

TEST_F(MessageServer, AChangeArrivesWholeWhereverItsBytesAreCut) {
    start();
    QStringList texts;
    server->addRemoteMethod("onChange", "c", Owner::none(), [&](const std::vector<Value>& args) {
        texts << args.at(0).toString();
        return Value("ok");
    });
    join(peer);
    // The characters take two, three and four bytes in UTF-8, and the quotes and the backslash are
    // escaped in JSON, so the cuts below fall inside each kind.
    const QString document = QString::fromUtf8("é水😀 \"q\" \\ ÿ");
    const QByteArray call =
        request("REMOTE_CALL", "c", Value::map({{"remoteMethod", "onChange"}, {"userData", Value::list({document})}}))
            .toUtf8();
    // The number of answers is the number of messages sent, since each chunk has an answer of its
    // own; reading them all waits until the method has run. A failed ASSERT leaves only this
    // lambda, so the loop goes on to its next cut.
    const auto expectOne = [&](const std::string& how, std::size_t answers = 1) {
        SCOPED_TRACE(how);
        peer.texts(answers);
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts[0], document);
        texts.clear();
    };

    // The bytes of a frame, in two reads cut anywhere: the head, the key, a character.
    const QByteArray frame = WebSocketPeer::frame(call);
    for (qsizetype cut = 1; cut < frame.size(); ++cut) {
        peer.send(frame.left(cut));
        // The first part must have left before the second is sent, or both could go out together
        // and the cut would test nothing.
        ASSERT_TRUE(waitUntil([&] { return peer.connection->bytesToWrite() == 0; }));
        peer.send(frame.mid(cut));
        expectOne("frame cut at " + std::to_string(cut));
    }
    // A message in two fragments, cut anywhere in its UTF-8.
    for (qsizetype cut = 1; cut < call.size(); ++cut) {
        // The cut counts bytes, so it can part a character. Neither fragment need be valid UTF-8
        // by itself; only the joined message is.
        peer.send(WebSocketPeer::frame(call.left(cut), 1, false) + WebSocketPeer::frame(call.mid(cut), 0, true));
        expectOne("fragments cut at " + std::to_string(cut));
    }
    // The call's arguments in two chunks, cut at any character of their JSON, in the midst of its escapes too.
    const QString arguments = json(Value::list({document}));
    for (qsizetype cut = 1; cut < arguments.size(); ++cut) {
        // The emoji is two units in a QString. A cut between them would leave halves that have no
        // UTF-8 form of their own.
        if (arguments[cut].isLowSurrogate())
            continue; // the page never parts a pair
        for (int index = 0; index < 2; ++index)
            peer.sendText(request("CHUNK", "c",
                                  Value::map({{"chunk", index},
                                              {"numChunks", 2},
                                              {"data", index == 0 ? arguments.left(cut) : arguments.mid(cut)},
                                              {"remoteMethod", "onChange"}})));
        expectOne("chunks cut at " + std::to_string(cut), 2);
    }
    EXPECT_THAT(takeUncaughtErrors(), IsEmpty());
}

TEST_F(MessageServer, WhatIsCompleteBeforeAnEndIsStillDelivered) {
    start();
    addMethod("onChange", "c", Value());
    join(peer);
    const auto change = [](const QString& text) {
        return WebSocketPeer::frame(
            request("REMOTE_CALL", "c", Value::map({{"remoteMethod", "onChange"}, {"userData", Value::list({text})}}))
                .toUtf8());
    };
    bool removed = false;
    server->on(KilnSocketServer::CLIENT_REMOVED, Owner::none(), [&] { removed = true; });

    // A message in three fragments with a ping among them counts once; the text before the close frame is kept.
    const QByteArray text =
        request("REMOTE_CALL", "c", Value::map({{"remoteMethod", "onChange"}, {"userData", Value::list({"split"})}}))
            .toUtf8();
    // The first text is cut after bytes 10 and 20, with the ping before its last part. Everything
    // goes out in one send, so the close frame is right behind the last text, and handling it
    // early would lose that call.
    peer.send(WebSocketPeer::frame(text.left(10), 1, false) + WebSocketPeer::frame(text.mid(10, 10), 0, false) +
              WebSocketPeer::frame("", 9) + WebSocketPeer::frame(text.mid(20), 0, true) + change("last") +
              WebSocketPeer::frame("", 8));
    EXPECT_TRUE(waitUntil([&] { return removed; }));
    EXPECT_THAT(calls, ElementsAre("onChange(split)", "onChange(last)"));
    EXPECT_TRUE(peer.isClosed || waitUntil([&] { return peer.isClosed; }));
}

TEST_F(MessageServer, AnOversizedFrameClosesTheConnectionAfterWhatCameBefore) {
    start();
    addMethod("onChange", "c", Value());
    join(peer);
    const QByteArray before =
        request("REMOTE_CALL", "c", Value::map({{"remoteMethod", "onChange"}, {"userData", Value::list({"kept"})}}))
            .toUtf8();
    // One byte more than the 1048576 a frame may carry. The error names this length, which shows
    // that the frame was refused for its size.
    QByteArray huge = WebSocketPeer::frame(QByteArray(1048577, ' '));
    peer.send(WebSocketPeer::frame(before) + huge);
    EXPECT_TRUE(waitUntil([&] { return peer.isClosed; }));
    EXPECT_THAT(calls, ElementsAre("onChange(kept)"));
    const QStringList errors = takeUncaughtErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("1048577exceeds"));
}

TEST_F(MessageServer, FragmentsCountTowardsTheMessageLimit) {
    start();
    join(peer);
    // Eight frames of 1 MiB without FIN already pass the limit, before any continuation frame. (Unmasked, which the
    // server lets pass, to spare the time.)
    QByteArray piece(1048576, 'x');
    for (int i = 0; i < 8; ++i)
        peer.send(WebSocketPeer::frame(piece, i == 0 ? 1 : 0, false, false));
    // This frame has no FIN either, so the message never ends, and a limit checked only on
    // complete messages would not close the connection.
    peer.send(WebSocketPeer::frame("y", 0, false, false));
    EXPECT_TRUE(waitUntil([&] { return peer.isClosed; }));
    const QStringList errors = takeUncaughtErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("exceeds maximum accepted message size"));
}

TEST_F(MessageServer, LongTextsGoOutInFragments) {
    const quint16 port = freePort();
    const auto core = make<KilnServer>();
    const auto endPoint = make<SocketEndPoint>(port, std::make_shared<WebSocketClientHandlerFactory>());
    Ref<WebSocketClientHandler> handler;
    // The handler is needed to send plain text without a message around it. It exists only once a
    // client has connected, so the listener is set before the start and the test waits for it
    // after opening.
    endPoint->on(IEndPoint::CLIENT_HANDLER_ADDED, Owner::none(),
                 [&](const Ref<IClientHandler>& added) { handler = as<WebSocketClientHandler>(added); });
    core->addEndPoint(endPoint);
    core->start();
    ASSERT_TRUE(peer.open(port, "/"));
    ASSERT_TRUE(waitUntil([&] { return handler != nullptr; }));

    // 16384 characters still fit one frame. One more makes two: the first with the text opcode and
    // no FIN, the second a continuation of length 1 that ends the message.
    handler->sendUTF(QString(16384, u'a'));
    handler->sendUTF(QString(16385, u'b'));
    std::vector<kilnserver::KilnWebSocketFrame> frames;
    ASSERT_TRUE(waitUntil([&] {
        // Frames may come in over several rounds, and each call gives only the new ones, so they
        // are gathered here.
        for (auto& frame : peer.frames())
            frames.push_back(frame);
        return frames.size() >= 3;
    }));
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(std::tuple(frames[0].opcode, frames[0].fin, frames[0].length()), std::tuple(1, true, 16384u));
    EXPECT_EQ(std::tuple(frames[1].opcode, frames[1].fin, frames[1].length()), std::tuple(1, false, 16384u));
    EXPECT_EQ(std::tuple(frames[2].opcode, frames[2].fin, frames[2].length()), std::tuple(0, true, 1u));

    // A continuation without an open message ends the connection.
    bool removed = false;
    core->on(KilnServer::CLIENT_REMOVED, Owner::none(), [&] { removed = true; });
    peer.send(WebSocketPeer::frame("z", 0, true));
    EXPECT_TRUE(waitUntil([&] { return removed; }));
    EXPECT_THAT(takeUncaughtErrors(), ElementsAre("Unexpected continuation frame."));
    // The fixture does not know this server, so the test must end it itself.
    core->dispose();
}

TEST_F(MessageServer, TheDraftSplitsAtFrameBoundsAndKeepsAnUnfinishedFrame) {
    const quint16 port = freePort();
    const auto core = make<KilnServer>();
    core->addEndPoint(make<SocketEndPoint>(port, std::make_shared<WebSocketClientHandlerFactory>()));
    core->start();
    QStringList received;
    core->on(KilnServer::MESSAGE_RECEIVED, Owner::none(),
             [&](const Message& message) { received << message.command + " " + QString::number(message.senderId); });
    peer.connect(port);
    peer.send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nSec-WebSocket-Key1: 4 @1  46546xW%0l 1 5\r\n"
              "Sec-WebSocket-Key2: 12998 5 Y3 1  .P00\r\n\r\n^n:ds[4U");
    // The opening answer must be complete before any frame is sent. It is also cleared further
    // down, so that the outgoing message is looked at alone.
    ASSERT_TRUE(waitUntil([&] { return peer.received.endsWith("8jKS'y:G*Co,Wxa-"); }));
    const QByteArray one = R"({"command":"ä","senderId":9})";
    const QByteArray two = R"({"command":"b"})";
    // In this draft a text lies between a 0 byte and an FF byte. The second text stops after five
    // bytes without its end mark, and waiting for exactly one message makes its rest arrive in a
    // later read.
    peer.send('\0' + one + '\xFF' + '\0' + two.left(5));
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    peer.send(two.mid(5) + '\xFF');
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0].section(' ', 0, 0), "ä");
    EXPECT_EQ(received[1].section(' ', 0, 0), "b");
    EXPECT_EQ(received[0].section(' ', 1), received[1].section(' ', 1)) << "stamped with the client's number";
    EXPECT_NE(received[0].section(' ', 1), "9");

    // Outgoing messages are framed the same way.
    peer.received.clear();
    core->sendMessageToAllClients(Message{.senderId = 1, .command = "é"});
    ASSERT_TRUE(waitUntil([&] { return peer.received.endsWith('\xFF'); }));
    EXPECT_TRUE(peer.received.startsWith('\0'));
    // Size minus two, from the second byte on, leaves out the start and end marks.
    EXPECT_EQ(codec::parseJson(peer.received.mid(1, peer.received.size() - 2))["command"].toString(), "é");
    core->dispose();
}

TEST(Serializer, ReadsEveryMessageOfATextOrNone) {
    const JSONSerializer serializer;
    // Each line is a message and empty lines are skipped. A line that is a list has no command or
    // channel, so the list itself becomes the data.
    const auto messages = serializer.deserialize("\n\n{\"command\":\"A\",\"channel\":\"c\",\"senderId\":7}\n[1]\n");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].command, "A");
    EXPECT_EQ(messages[0].senderId, 7u);
    EXPECT_EQ(messages[0].data["command"].toString(), "A") << "without its own data, the whole object is the data";
    EXPECT_TRUE(messages[1].data.isList());
    EXPECT_TRUE(messages[1].channel.isNull());
    // The first line is sound, but the second cannot be read, so neither is delivered.
    EXPECT_THROW(serializer.deserialize("{\"command\":\"A\"}\n{oops"), Error);

    // A chunk's piece stays UTF-8 for the join, and is checked only once the pieces are joined; elsewhere the same
    // member is a text, and must be UTF-8 at once.
    const auto chunk = serializer.deserialize(
        "{\"command\":\"CHUNK\",\"data\":{\"chunk\":0,\"numChunks\":1,\"data\":\"[\\\"\\u00e9\xC3\"}}");
    // The escaped é has become its two bytes C3 A9, while the raw C3 at the end, half a character,
    // passes as it came; the next piece could bring the other half.
    EXPECT_EQ(chunk.at(0).data["data"].toBytes(), "[\"\xC3\xA9\xC3");
    EXPECT_EQ(chunk.at(0).data["chunk"].toInt(), 0);
    EXPECT_EQ(serializer.deserialize(R"({"command":"MESSAGE","data":{"data":"\u00e9"}})").at(0).data["data"].toString(),
              "é");
    EXPECT_THROW(serializer.deserialize("{\"command\":\"MESSAGE\",\"data\":{\"data\":\"\xC3\"}}"), Error);

    // A channel that was not set goes out as null, but data that was not set as an empty text.
    EXPECT_EQ(serializer.serialize(Message{.senderId = 1, .command = "X", .timeStamp = 5}),
              R"({"senderId":1,"command":"X","timeStamp":5,"channel":null,"data":""})");
}

TEST(Serializer, JoinsAConnectionsChunksAsItReadsThemAndDropsAMessageThatGoesWrong) {
    const JSONSerializer serializer;
    const auto chunk = [](int index, int count, const QString& piece) {
        return json(Value::map(
            {{"command", "CHUNK"}, {"data", Value::map({{"chunk", index}, {"numChunks", count}, {"data", piece}})}}));
    };
    const QString other = json(Value::map({{"command", "MESSAGE"}, {"data", Value::map({{"data", "xé"}})}}));
    const struct {
        const char* name;
        // Each text goes to one deserialize call, as one message from the connection would.
        QStringList texts;
        QByteArray joined; ///< What the last message carries when it ends a message; "!" where the last text throws.
    } cases[] = {
        {"in order, one text after another",
         {chunk(0, 3, "[\"a"), chunk(1, 3, "\\\""), chunk(2, 3, "é\"]")},
         "[\"a\\\"é\"]"},
        {"with another message among them", {chunk(0, 2, "[\"a"), other + "\n" + chunk(1, 2, "\"]")}, "[\"a\"]"},
        {"two in one text", {chunk(0, 2, "[1,") + "\n" + chunk(1, 2, "2]")}, "[1,2]"},
        {"begun anew", {chunk(0, 2, "[1,"), chunk(0, 2, "[2,"), chunk(1, 2, "3]")}, "[2,3]"},
        {"begun anew in one text",
         {chunk(0, 2, "[1,") + "\n" + chunk(0, 2, "[2,") + "\n" + chunk(1, 2, "3]")},
         "[2,3]"},
        {"one after the last", {chunk(0, 1, "[1]"), chunk(1, 2, "2]")}, "!"},
        {"out of order", {chunk(0, 3, "[1,"), chunk(2, 3, "3]")}, "!"},
        {"dropped when out of order", {chunk(0, 3, "[1,"), chunk(2, 3, "3]"), chunk(1, 3, "2,")}, "!"},
        {"dropped with a text that cannot be read", {chunk(0, 2, "[1,") + "\n{oops", chunk(1, 2, "2]")}, "!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new join for each case, so no case can finish a text that another began.
        ChunkJoin chunks;
        std::vector<Message> messages;
        bool hasThrown = false;
        for (const QString& text : c.texts) {
            try {
                messages = serializer.deserialize(text.toUtf8(), chunks);
            } catch (const Error&) {
                // Only the outcome of the last text counts. In "dropped when out of order" piece 2
                // throws, the loop goes on, and piece 1 must throw too, because piece 0 was let go
                // with the error.
                hasThrown = true;
                continue;
            }
            hasThrown = false;
        }
        if (c.joined == "!") {
            EXPECT_TRUE(hasThrown);
            continue;
        }
        ASSERT_FALSE(hasThrown);
        EXPECT_EQ(messages.back().data["data"].toBytes(), c.joined);
    }

    // Past the cap, the text is let go and the pieces of that message come through marked, in any order, without
    // their text; a piece 0 begins anew.
    {
        ChunkJoin chunks;
        // A third of the cap and one byte more: two such pieces fit, and the third takes the text
        // past the cap.
        const QByteArray big(ChunkJoin::maxSize.get() / 3 + 1, 'x');
        using Refusal = Message::Refusal;
        std::vector<Refusal> refusals;
        std::vector<qsizetype> kept;
        // Piece 4 comes before piece 3 on purpose: in a refused message the order no longer
        // matters and neither throws. Only the third piece is marked First, so a refusal can be
        // told of once.
        for (const QString& text :
             {chunk(0, 5, "[\"" + QString(big)), chunk(1, 5, QString(big)), chunk(2, 5, QString(big)), chunk(4, 5, "x"),
              chunk(3, 5, "\"]"), chunk(0, 2, "[\"again"), chunk(1, 2, "\"]")}) {
            const auto messages = serializer.deserialize(text.toUtf8(), chunks);
            ASSERT_EQ(messages.size(), 1u);
            refusals.push_back(messages[0].refusal);
            kept.push_back(chunks.text.size());
            if (messages[0].refusal != Refusal::None)
                EXPECT_TRUE(messages[0].data["data"].toBytes().isEmpty());
        }
        EXPECT_THAT(refusals, ElementsAre(Refusal::None, Refusal::None, Refusal::First, Refusal::Rest, Refusal::Rest,
                                          Refusal::None, Refusal::None));
        // The first piece adds its opening bracket and quote to the length. After the refusal
        // nothing is kept; the new message then holds 7 bytes and, with its closing quote and
        // bracket, 9. A finished text thus stays in the join until another begins.
        EXPECT_THAT(kept, ElementsAre(big.size() + 2, 2 * big.size() + 2, 0, 0, 0, 7, 9));
        EXPECT_LT(chunks.text.capacity(), 1024 * 1024) << "the room of the refused message is given back";
        EXPECT_EQ(serializer.deserialize(chunk(0, 1, "[1]").toUtf8(), chunks).at(0).data["data"].toBytes(), "[1]");
    }

    // A message that is still held keeps its text while the connection joins the next one.
    ChunkJoin chunks;
    // This value outlives its message and shares the join with two later texts, so beginning the
    // next message must not write over the bytes it still refers to.
    const Value held = serializer.deserialize(chunk(0, 1, "[\"first\"]").toUtf8(), chunks).at(0).data["data"];
    serializer.deserialize(chunk(0, 2, "[\"second").toUtf8(), chunks);
    EXPECT_EQ(serializer.deserialize(chunk(1, 2, "\"]").toUtf8(), chunks).at(0).data["data"].toBytes(), "[\"second\"]");
    EXPECT_EQ(held.toBytes(), "[\"first\"]");
}

} // namespace
} // namespace lm::kilnserver
