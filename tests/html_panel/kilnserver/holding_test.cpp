#include "html_panel/kilnserver/served_editor.h"
#include "html_panel/kilnserver/socket_end_point.h"

namespace lm::kilnserver {
namespace {

using test::WebSocketPeer;

using test::allocated;
using test::MiB;
using test::pageMessage;
using test::serveUntil;
using test::setting;

QString chunk(const QString& channel, int index, int count, const QString& piece) {
    return pageMessage(
        "CHUNK", channel,
        Value::map({{"chunk", index}, {"numChunks", count}, {"data", piece}, {"remoteMethod", "onChange"}}));
}

/// The message server of one editor, with the editor's page holding its channel, and strangers that try to make the
/// server hold what they send. Counts are lowered from those of a real attack but still pass each bound; the
/// LUMETRAS_STRANGERS variable raises them.
struct Holding : test::ServedEditor {
    void SetUp() override {
        server->on(KilnSocketServer::MESSAGE_REFUSED, Owner::none(), [this](const ChannelJoin& refused) {
            if (refused.channel == "editor")
                ++refusals;
        });
        ServedEditor::SetUp();
        baseline = allocated();
    }

    /// A stranger with the token, its opening request answered.
    WebSocketPeer& stranger() {
        auto& peer = *strangers.emplace_back(std::make_unique<WebSocketPeer>(*this));
        peer.open(server->usedPort(), path());
        return peer;
    }
    /// One of the old draft, its opening request answered.
    WebSocketPeer& draftStranger() {
        auto& peer = *strangers.emplace_back(std::make_unique<WebSocketPeer>(*this));
        peer.connect(server->usedPort());
        peer.send("GET " + path().toUtf8() +
                  " HTTP/1.1\r\nHost: 127.0.0.1\r\nSec-WebSocket-Key1: 4 @1  46546xW%0l 1 5\r\n"
                  "Sec-WebSocket-Key2: 12998 5 Y3 1  .P00\r\n\r\n^n:ds[4U");
        EXPECT_TRUE(waitUntil([&] { return peer.received.size() >= 16 || peer.isClosed; }));
        return peer;
    }
    int closedStrangers() const {
        return int(std::count_if(strangers.begin(), strangers.end(), [](const auto& peer) { return peer->isClosed; }));
    }
    /// Lets go of the test's own ends of the strangers that were closed, with what they had not sent: what is
    /// measured then is the server's.
    void forgetClosed() {
        for (const auto& peer : strangers)
            if (peer->isClosed)
                peer->connection->dispose();
    }
    /// Until every stranger has been closed or has sent all it had, and the server has had a moment to read it:
    /// what the server then holds, over what it held with the editor alone. `hasKept` tells when the server holds
    /// what it kept of those still open.
    qsizetype held(const std::function<bool(int open)>& hasKept = {}) {
        const auto isDone = [&] {
            qsizetype unsent = 0;
            int open = 0;
            for (const auto& peer : strangers)
                if (!peer->isClosed) {
                    unsent += peer->connection->bytesToWrite();
                    ++open;
                }
            return unsent == 0 && (!hasKept || hasKept(open));
        };
        EXPECT_TRUE(serveUntil(isDone));
        serveUntil([] { return false; }, 300ms);
        forgetClosed();
        return allocated() - baseline;
    }
    /// The same, once the server holds at least most of what each stranger still open sent.
    qsizetype heldOnceRead(qsizetype sentByEach) {
        return held([&](int open) { return allocated() - baseline >= open * sentByEach * 9 / 10; });
    }
    /// The strangers go; what they held comes back, all but what the editor keeps of its own.
    void expectAllGivenBackOnceTheyLeave(qsizetype editorKeeps = 0) {
        strangers.clear();
        ASSERT_TRUE(serveUntil([&] { return clients == 1; }));
        serveUntil([] { return false; }, 100ms);
        EXPECT_LT(allocated() - baseline, editorKeeps + 3 * MiB) << "kept after the strangers left";
    }

    /// The editor sends a document as the page does, in pieces of 131072 characters, and the program receives it.
    void expectTheDocumentArrivesWhole(const QString& document) {
        const QString payload = codec::jsonText(Value::list({document}));
        const qsizetype piece = 131072;
        const int count = int((payload.size() + piece - 1) / piece);
        for (int p = 0; p < count; ++p)
            editor.sendText(chunk("editor", p, count, payload.mid(p * piece, piece)));
        EXPECT_EQ(editor.texts(std::size_t(count)).size(), std::size_t(count));
        EXPECT_EQ(refusals, 0);
        ASSERT_FALSE(changes.isEmpty());
        EXPECT_EQ(changes.last().size(), document.size());
        EXPECT_EQ(changes.last(), document);
        changes.clear();
    }

    std::vector<std::unique_ptr<WebSocketPeer>> strangers;
    int refusals = 0;
    qsizetype baseline = 0;
    const int count = setting("LUMETRAS_STRANGERS", 40);
};

// What all strangers may hold together, with room for what each of them costs the connection and the test's own
// ends of the connections.
qsizetype strangersMost(int count) {
    return Allowance::guestRoom.get() + count * 160 * 1024;
}

TEST_F(Holding, FragmentsOfAMessageWithoutAJoinAreBoundedTogether) {
    // Each under a stranger's share, together past what they share. LUMETRAS_FRAGMENT_KIB sets how much each sends.
    const qsizetype each = setting("LUMETRAS_FRAGMENT_KIB", 1024) * 1024;
    const QByteArray piece(512 * 1024, 'x');
    for (int i = 0; i < count; ++i) {
        auto& peer = stranger();
        for (qsizetype sent = 0; sent < each; sent += piece.size())
            peer.send(WebSocketPeer::frame(piece, sent == 0 ? 1 : 0, false, false));
    }
    const qsizetype held = heldOnceRead(each);
    std::cout << count << " strangers with " << each / 1024 << " KiB of fragments: " << held / 1024 << " KiB held"
              << std::endl;
    EXPECT_LT(held, strangersMost(count));
    EXPECT_GT(closedStrangers(), 0);
    expectTheEditorServed("after the fragments");
    expectAllGivenBackOnceTheyLeave();
}

TEST_F(Holding, UnfinishedFramesOfTheOldDraftAreBoundedTogether) {
    const qsizetype each = setting("LUMETRAS_DRAFT_KIB", 1024) * 1024;
    for (int i = 0; i < count; ++i)
        draftStranger().send('\0' + QByteArray(each, 'x'));
    const qsizetype held = heldOnceRead(each);
    std::cout << count << " strangers of the old draft with " << each / 1024 << " KiB unfinished: " << held / 1024
              << " KiB held" << std::endl;
    EXPECT_LT(held, strangersMost(count));
    EXPECT_GT(closedStrangers(), 0);
    expectTheEditorServed("after the draft");
    expectAllGivenBackOnceTheyLeave();
}

TEST_F(Holding, FramesOneByteShortOfTheLargestAreBoundedTogether) {
    const qsizetype largest = 1048576;
    const QByteArray frame = WebSocketPeer::frame(QByteArray(largest, 'x'), 1, true, false);
    for (int i = 0; i < count; ++i)
        stranger().send(frame.left(frame.size() - 1));
    const qsizetype held = heldOnceRead(frame.size() - 1);
    std::cout << count << " strangers with a frame short of its last byte: " << held / 1024 << " KiB held" << std::endl;
    EXPECT_LT(held, strangersMost(count));
    EXPECT_GT(closedStrangers(), 0);
    expectTheEditorServed("after the frames");
    expectAllGivenBackOnceTheyLeave();
}

TEST_F(Holding, StrangersInChannelsOfTheirOwnCannotSpendThePagesRoom) {
    // Each begins a message in chunks in a channel of its own and never ends it; the page then sends a document of
    // 6 MB, which they could not keep out.
    const QString piece(512 * 1024, 'y');
    const int pieces = setting("LUMETRAS_CHANNEL_PIECES", 3);
    for (int i = 0; i < count; ++i) {
        auto& peer = stranger();
        const QString channel = QString("own %1").arg(i);
        peer.sendText(pageMessage("ADD_TO_CHANNEL", channel, Value::map()));
        for (int p = 0; p < pieces; ++p)
            peer.sendText(chunk(channel, p, pieces + 1, p == 0 ? "[\"" + piece : piece));
    }
    // Until each has been closed or answered, for its join and each piece.
    std::vector<std::size_t> answers(strangers.size());
    const qsizetype mostHeld = held([&](int) {
        bool isDone = true;
        for (std::size_t i = 0; i < strangers.size(); ++i) {
            answers[i] += strangers[i]->frames().size();
            isDone = isDone && (strangers[i]->isClosed || answers[i] >= std::size_t(pieces) + 1);
        }
        return isDone;
    });
    std::cout << count << " strangers in channels of their own with " << pieces << " pieces: " << mostHeld / 1024
              << " KiB held" << std::endl;
    EXPECT_LT(mostHeld, strangersMost(count));
    expectTheDocumentArrivesWhole(QString(6 * 1000 * 1000, 'd'));
    expectTheEditorServed("after the channels");
    expectAllGivenBackOnceTheyLeave(16 * MiB);
}

TEST_F(Holding, ConnectionsPastTheBoundAreRefusedAtOnceAndSilentOnesGoSoon) {
    // Plain connections that send nothing, as many as a process has descriptors for, lowered with the bound.
    SocketEndPoint::connectionBound.get() = 16;
    const int many = std::max(count, 40);
    for (int i = 0; i < many; ++i) {
        auto& peer = *strangers.emplace_back(std::make_unique<WebSocketPeer>(*this));
        peer.connection->connectTo(runtime::Loopback, server->usedPort());
    }
    // The editor holds one place: all but fifteen are refused, with the clock standing still.
    ASSERT_TRUE(serveUntil([&] { return closedStrangers() == many - 15; }, 30s)) << closedStrangers();
    serveUntil([&] { return false; }, 300ms);
    EXPECT_EQ(closedStrangers(), many - 15);
    EXPECT_EQ(clients, 16);
    expectTheEditorServed("among the silent");

    // Those that were taken and say nothing go once the opening wait is over; the places come back.
    advance(KilnSocketServer::OpeningWait);
    ASSERT_TRUE(serveUntil([&] { return closedStrangers() == many; }));
    EXPECT_TRUE(serveUntil([&] { return clients == 1; }));
    expectTheEditorServed("after the silent");
    WebSocketPeer late{*this};
    EXPECT_TRUE(late.open(server->usedPort(), path()));
}

TEST_F(Holding, AClientThatDoesNotJoinThePanelsChannelSoonIsClosed) {
    // Half a request; the token but no join; a channel of its own; the panel's channel, joined after the holder.
    auto& halfway = *strangers.emplace_back(std::make_unique<WebSocketPeer>(*this));
    halfway.connect(server->usedPort());
    halfway.send(WebSocketPeer::request(path()).left(30));
    auto& silent = stranger();
    auto& elsewhere = stranger();
    elsewhere.sendText(pageMessage("ADD_TO_CHANNEL", "elsewhere", Value::map()));
    auto& second = stranger();
    second.sendText(pageMessage("ADD_TO_CHANNEL", "editor", Value::map()));
    ASSERT_EQ(elsewhere.texts(1).size(), 1u);
    ASSERT_EQ(second.texts(1).size(), 1u);

    advance(KilnSocketServer::OpeningWait);
    ASSERT_TRUE(serveUntil([&] { return halfway.isClosed; }));
    EXPECT_FALSE(silent.isClosed);
    advance(KilnSocketServer::JoinWait - KilnSocketServer::OpeningWait);
    ASSERT_TRUE(serveUntil([&] { return silent.isClosed && elsewhere.isClosed; }));
    EXPECT_FALSE(second.isClosed) << "it joined the panel's channel";
    EXPECT_FALSE(editor.isClosed);

    // The second member of the panel's channel holds no more than a stranger does; the holder its whole document.
    const QString piece(512 * 1024, 'z');
    for (int p = 0; p < 8; ++p)
        second.sendText(chunk("editor", p, 9, p == 0 ? "[\"" + piece : piece));
    ASSERT_TRUE(serveUntil([&] { return second.isClosed || refusals > 0; }));
    EXPECT_TRUE(second.isClosed || refusals == 1);
    refusals = 0;
    expectTheDocumentArrivesWhole(QString(3 * 1000 * 1000, 'e'));
}

TEST_F(Holding, AClientThatDoesNotReadIsClosedOnceTheAnswersQueuedForItPassItsShare) {
    // It joined a channel of its own, on which the program calls it, and then reads nothing and sends nothing more.
    auto& deaf = stranger();
    deaf.sendText(pageMessage("ADD_TO_CHANNEL", "elsewhere", Value::map()));
    ASSERT_EQ(deaf.texts(1).size(), 1u);
    deaf.deafen();
    const qsizetype before = allocated();
    const QString text(512 * 1024, 'q');
    int calls = 0;
    for (; calls < 16 && clients == 2; ++calls)
        server->callRemoteMethod("elsewhere", "setContent", {text});
    const qsizetype held = allocated() - before;
    std::cout << calls << " calls of 512 K characters to a client that does not read: " << held / 1024 << " KiB held"
              << std::endl;
    EXPECT_EQ(clients, 1) << "it was still served after " << calls << " calls";
    EXPECT_LT(held, Allowance::guestShare.get() + MiB);
    EXPECT_EQ(Allowance::guestsHeld(), 0);
    expectTheEditorServed("after the deaf one");
}

TEST_F(Holding, WithEveryAttackAtOnceTheDocumentOfThePageArrivesWhole) {
    const QByteArray fragment(512 * 1024, 'f');
    const QByteArray frame = WebSocketPeer::frame(QByteArray(1048576, 'x'), 1, true, false);
    const QString piece(512 * 1024, 'c');
    for (int i = 0; i < 10; ++i) {
        stranger().send(WebSocketPeer::frame(fragment, 1, false, false) +
                        WebSocketPeer::frame(fragment, 0, false, false));
        draftStranger().send('\0' + QByteArray(MiB, 'h'));
        stranger().send(frame.left(frame.size() - 1));
        auto& joined = stranger();
        joined.sendText(pageMessage("ADD_TO_CHANNEL", QString("own %1").arg(i), Value::map()));
        joined.sendText(chunk(QString("own %1").arg(i), 0, 3, "[\"" + piece));
        joined.sendText(chunk(QString("own %1").arg(i), 1, 3, piece));
        auto& plain = *strangers.emplace_back(std::make_unique<WebSocketPeer>(*this));
        plain.connection->connectTo(runtime::Loopback, server->usedPort());
    }
    const qsizetype mostHeld = held();
    std::cout << "every attack at once: " << mostHeld / 1024 << " KiB held" << std::endl;
    EXPECT_LT(mostHeld, strangersMost(int(strangers.size())));
    expectTheDocumentArrivesWhole(QString(6 * 1000 * 1000, 'p'));
    expectTheEditorServed("among them all");
    expectAllGivenBackOnceTheyLeave(16 * MiB);
}

TEST_F(Holding, AClientJoinsAFewChannelsOfShortNamesAndTheirNamesAreWhatItsConnectionHolds) {
    const qsizetype guestsBefore = Allowance::guestsHeld();
    const auto name = [](int number, qsizetype length) { return QString::number(number).leftJustified(length, 'c'); };
    const auto joins = [](WebSocketPeer& peer, const QString& channel) {
        peer.sendText(pageMessage("ADD_TO_CHANNEL", channel, Value::map()));
        const auto heard = peer.texts(1);
        return heard.size() == 1 && heard[0]["command"].toString() == "MESSAGE_RECEIVED";
    };
    // A member of the page's channel, so that it is never closed for failing to join it.
    auto& member = stranger();
    ASSERT_TRUE(joins(member, "editor"));
    ASSERT_TRUE(joins(member, name(1, KilnSocketServer::MaxChannelName)));
    const qsizetype before = Allowance::guestsHeld();
    const int more = KilnSocketServer::MaxChannelsPerClient - 2;
    for (int number = 2; number < 2 + more; ++number)
        ASSERT_TRUE(joins(member, name(number, KilnSocketServer::MaxChannelName)));
    const qsizetype names = more * KilnSocketServer::MaxChannelName * qsizetype(sizeof(QChar));
    EXPECT_GE(Allowance::guestsHeld() - before, names) << "the names it keeps count as what its connection holds";
    EXPECT_LT(Allowance::guestsHeld() - before, names + 16 * 1024);

    // One channel more than a client may join: it is closed, unanswered.
    member.sendText(pageMessage("ADD_TO_CHANNEL", "one more", Value::map()));
    ASSERT_TRUE(serveUntil([&] { return member.isClosed; }, 10s));
    EXPECT_TRUE(member.frames().empty());

    // A name longer than any channel's, in any message: closed at once, unanswered, however short the message.
    for (const char* command : {"ADD_TO_CHANNEL", "REMOTE_CALL", "MESSAGE", "CHUNK"}) {
        SCOPED_TRACE(command);
        auto& peer = stranger();
        ASSERT_TRUE(joins(peer, "editor"));
        peer.sendText(pageMessage(command, name(0, KilnSocketServer::MaxChannelName + 1), Value::map()));
        ASSERT_TRUE(serveUntil([&] { return peer.isClosed; }, 10s));
        EXPECT_TRUE(peer.frames().empty());
    }
    expectTheEditorServed("<p>after the channels</p>");
    expectAllGivenBackOnceTheyLeave();
    EXPECT_EQ(Allowance::guestsHeld(), guestsBefore);
}

TEST_F(Holding, ChannelsOfLongNamesCostTheProgramNothingOfTheirNames) {
    // As a client that holds the secret tries it at scale: each join names a new channel by a long text of its own.
    // The page's own connection, which holds as much as the page's largest message needs, tries it too.
    // LUMETRAS_CHANNEL_KIB sets each name's length.
    const QString name(setting("LUMETRAS_CHANNEL_KIB", 600) * 1024, 'n');
    for (int channel = 0; channel < count; ++channel)
        editor.sendText(pageMessage("ADD_TO_CHANNEL", QString::number(channel) + name, Value::map()));
    for (int i = 0; i < count; ++i) {
        auto& peer = stranger();
        peer.sendText(pageMessage("ADD_TO_CHANNEL", "editor", Value::map()));
        for (int channel = 0; channel < 3; ++channel)
            peer.sendText(pageMessage("ADD_TO_CHANNEL", QString::number(channel) + name, Value::map()));
    }
    EXPECT_TRUE(serveUntil([&] { return editor.isClosed || editor.connection->bytesToWrite() == 0; }));
    const qsizetype mostHeld = held();
    std::cout << count + 1 << " clients, each naming channels of " << name.size() / 1024
              << " K characters: " << mostHeld / 1024 << " KiB held" << std::endl;
    EXPECT_TRUE(serveUntil([&] { return editor.isClosed; }, 10s));
    EXPECT_EQ(closedStrangers(), count);
    // The page's names alone would take 48 MB.
    EXPECT_LT(mostHeld, 8 * MiB);
}

} // namespace
} // namespace lm::kilnserver
