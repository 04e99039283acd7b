#include "html_panel/kilnserver/served_editor.h"

#include <random>
#include <sanitizer/allocator_interface.h>

namespace lm::kilnserver {
namespace {

using test::WebSocketPeer;

using test::pageMessage;
using test::setting;

/// The editor's page on its channel, and strangers that come and go with whatever a broken or hostile page could send.
struct Flood : test::ServedEditor {
    /// One stranger: it connects, sends something malformed or half of something, and goes.
    void visit(std::mt19937& random) {
        const auto between = [&](int least, int most) { return std::uniform_int_distribution(least, most)(random); };
        WebSocketPeer stranger{*this};
        stranger.connect(server->usedPort());
        const QByteArray handshake = WebSocketPeer::request(path());
        const QByteArray change =
            pageMessage("REMOTE_CALL", "editor",
                        Value::map({{"remoteMethod", "onChange"}, {"userData", Value::list({"stranger"})}}))
                .toUtf8();
        QByteArray bytes;
        switch (between(0, 9)) {
        case 0: // Nothing at all.
            break;
        case 1: // Half a handshake.
            bytes = handshake.left(between(1, int(handshake.size()) - 1));
            break;
        case 2: // A handshake with the wrong secret, then a frame.
            bytes = WebSocketPeer::request("/guess") + WebSocketPeer::frame(change);
            break;
        case 3: // Half a frame after the handshake.
            bytes = handshake + WebSocketPeer::frame(change).left(between(1, 20));
            break;
        case 4: // A frame that is no JSON, and one that is not a message.
            bytes = handshake + WebSocketPeer::frame("{\"command\":") + WebSocketPeer::frame("[1,2,3]");
            break;
        case 5: // A length that no buffer could hold.
            bytes = handshake + QByteArray::fromHex("81ff7fffffffffffffff") + QByteArray(between(0, 64), 'x');
            break;
        case 6: { // Bytes of no kind.
            bytes = handshake;
            for (int count = between(1, 300); count > 0; --count)
                bytes += char(between(0, 255));
            break;
        }
        case 7: // The start of a chunked message in a channel of its own, never finished.
            bytes = handshake +
                    WebSocketPeer::frame(
                        pageMessage("ADD_TO_CHANNEL", QString("stranger %1").arg(between(0, 1 << 30)), Value::map())
                            .toUtf8()) +
                    WebSocketPeer::frame(
                        pageMessage("CHUNK", "editor", Value::map({{"chunk", 0}, {"numChunks", 3}, {"data", "[\"x"}}))
                            .toUtf8());
            break;
        case 8: // An unfinished fragment, a ping and a close frame cut short.
            bytes = handshake + WebSocketPeer::frame(change.left(10), 1, false) + WebSocketPeer::frame("", 9) +
                    WebSocketPeer::frame("", 8).left(1);
            break;
        default: // The old draft's request, cut off in its key bytes.
            bytes = "GET " + path().toUtf8() +
                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nSec-WebSocket-Key1: 4 @1  46546xW%0l 1 5\r\n"
                    "Sec-WebSocket-Key2: 12998 5 Y3 1  .P00\r\n\r\n^n:d";
            break;
        }
        if (!bytes.isEmpty())
            stranger.send(bytes);
        advance(Millis(between(0, 5)));
        stranger.connection->close();
        // The stranger's own end hears the close before it goes.
        ASSERT_TRUE(waitUntil([&] { return stranger.isClosed; }));
    }
};

std::size_t allocatedBytes() {
    return __sanitizer_get_current_allocated_bytes();
}

// LUMETRAS_FLOOD_CONNECTIONS sets how many strangers come, LUMETRAS_FLOOD_SEED which.
TEST_F(Flood, StrangersWithBrokenFramesComeAndGoWhileTheEditorIsServedAndMemoryStaysFlat) {
    const int seed = setting("LUMETRAS_FLOOD_SEED", 1);
    const int count = setting("LUMETRAS_FLOOD_CONNECTIONS", 300);
    SCOPED_TRACE("LUMETRAS_FLOOD_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    std::size_t afterFirstTenth = 0;
    for (int visitor = 1; visitor <= count && !HasFailure(); ++visitor) {
        visit(random);
        takeUncaughtErrors(); // What the strangers send is refused with an error each.
        if (visitor % 50 == 0)
            expectTheEditorServed(QString("round %1").arg(visitor));
        if (visitor == count / 10) {
            ASSERT_TRUE(waitUntil([&] { return clients == 1; }));
            afterFirstTenth = allocatedBytes();
        }
    }
    ASSERT_TRUE(waitUntil([&] { return clients == 1; })) << clients - 1 << " strangers are still held";
    expectTheEditorServed("after them all");
    takeUncaughtErrors();
    const std::size_t atTheEnd = allocatedBytes();
    const double growth = (double(atTheEnd) - double(afterFirstTenth)) / double(count - count / 10);
    std::cout << count << " strangers; allocated after the first tenth " << afterFirstTenth << " bytes, at the end "
              << atTheEnd << " bytes: " << growth << " bytes per stranger" << std::endl;
    // Two bytes or so per stranger are the allocator's own; the name and number of a channel left behind by each
    // stranger that joins one come to more than this.
    EXPECT_LT(growth, 8.0);
    EXPECT_TRUE(changes.filter("stranger").isEmpty()) << "no stranger reached the editor's channel";
}

// Connections with the secret that join a channel of their own and begin a message in chunks each, as large as one
// message may grow, and never end it. LUMETRAS_IDLE_MEBIBYTES sets that largest message, which the program has at
// 64; the test lowers it, so that less has to travel.
TEST_F(Flood, IdleJoinedConnectionsHoldTogetherNoMoreThanTheServersBudget) {
    const qsizetype mebibyte = 1024 * 1024;
    const int largest = setting("LUMETRAS_IDLE_MEBIBYTES", 6);
    ChunkJoin::maxSize.get() = largest * mebibyte;
    const std::size_t before = allocatedBytes();
    const QString piece(512 * 1024, 'x');
    const auto chunk = [&](const QString& channel, int index, int count, const QString& text) {
        return pageMessage(
            "CHUNK", channel,
            Value::map({{"chunk", index}, {"numChunks", count}, {"data", text}, {"remoteMethod", "onChange"}}));
    };
    std::vector<std::unique_ptr<WebSocketPeer>> idle;
    std::size_t most = 0;
    for (int i = 0; i < 8; ++i) {
        auto& peer = *idle.emplace_back(std::make_unique<WebSocketPeer>(*this));
        ASSERT_TRUE(peer.open(server->usedPort(), path()));
        const QString channel = QString("idle %1").arg(i);
        peer.sendText(pageMessage("ADD_TO_CHANNEL", channel, Value::map()));
        peer.texts(1);
        // Just under the largest message, so that no connection alone passes its own bound.
        const int pieces = int(ChunkJoin::maxSize.get() / piece.size()) - 1;
        for (int p = 0; p < pieces; ++p)
            peer.sendText(chunk(channel, p, pieces + 1, p == 0 ? "[\"" + piece : piece));
        // Each piece is answered, unless the connection is closed for holding more than it may.
        std::size_t answers = 0;
        ASSERT_TRUE(waitUntil([&] {
            answers += peer.frames().size();
            return peer.isClosed || answers == std::size_t(pieces);
        }));
        most = std::max(most, allocatedBytes());
    }
    const double heldMebibytes = double(most - std::min(most, before)) / double(mebibyte);
    std::cout << "eight idle connections of " << largest << " MiB each: " << heldMebibytes << " MiB at most"
              << std::endl;
    // Three of the largest messages' room, and the read buffers of the eight, not eight messages.
    EXPECT_LT(heldMebibytes, 3.0 * largest + 8 * 3.0);
    expectTheEditorServed("among the idle");

    // Once they have gone, a page's message of the largest size arrives whole.
    idle.clear();
    ASSERT_TRUE(waitUntil([&] { return clients == 1; }));
    const QString document = piece.repeated(int(ChunkJoin::maxSize.get() / piece.size()) - 1);
    const QString payload = codec::jsonText(Value::list({document}));
    const int count = int((payload.size() + piece.size() - 1) / piece.size());
    for (int p = 0; p < count; ++p)
        editor.sendText(chunk("editor", p, count, payload.mid(p * piece.size(), piece.size())));
    editor.texts(std::size_t(count));
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last().size(), document.size());
    takeUncaughtErrors();
}

} // namespace
} // namespace lm::kilnserver
