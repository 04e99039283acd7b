#include "html_panel/kilnserver/frame.h"
#include "html_panel/kilnserver/websocket_client_handler.h"

#include <gtest/gtest.h>

namespace lm::kilnserver {
namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (const int value : values)
        result += char(value);
    return result;
}

TEST(Frames, ParseWholeFramesOnlyAndRefuseTheOversized) {
    struct Case {
        const char* name;
        QByteArray input;
        bool isDone;
        QByteArray payload;
        QString dropReason;
    };
    const QByteArray length1MiB = bytes({0x81, 0x7F, 0, 0, 0, 0, 0x00, 0x10, 0x00, 0x00});
    const QByteArray length1MiBAndOne = bytes({0x81, 0x7F, 0, 0, 0, 0, 0x00, 0x10, 0x00, 0x01});
    const Case cases[] = {
        {"plain", bytes({0x81, 0x05}) + "Hello", true, "Hello", {}},
        {"masked", bytes({0x81, 0x85, 0x37, 0xFA, 0x21, 0x3D, 0x7F, 0x9F, 0x4D, 0x51, 0x58}), true, "Hello", {}},
        {"short length cut", bytes({0x81, 0x7E, 0x00}), false, {}, {}},
        {"key cut", bytes({0x81, 0x80, 1, 2, 3}), false, {}, {}},
        {"empty masked", bytes({0x81, 0x80, 1, 2, 3, 4}), true, "", {}},
        {"payload cut", bytes({0x81, 0x05}) + "Hell", false, {}, {}},
        {"64-bit high half",
         bytes({0x81, 0x7F, 0, 0, 0, 1, 0, 0, 0, 5}),
         true,
         {},
         "Unsupported 64-bit length frame received."},
        {"64-bit low half", bytes({0x81, 0x7F, 0, 0, 0, 0, 0, 0, 0, 5}) + "Hello", true, "Hello", {}},
        {"largest", length1MiB + QByteArray(1048576, 'x'), true, QByteArray(1048576, 'x'), {}},
        {"one byte more",
         length1MiBAndOne,
         true,
         {},
         "Received frame size of 1048577exceeds maximum accepted frame size of 1048576"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KilnWebSocketFrame frame;
        qsizetype position = 0;
        EXPECT_EQ(frame.addData(c.input, position), c.isDone);
        EXPECT_EQ(frame.dropReason, c.dropReason);
        EXPECT_EQ(frame.frameTooLarge, !c.dropReason.isEmpty());
        if (!c.isDone)
            EXPECT_EQ(position, 0);
        else if (c.dropReason.isEmpty()) {
            EXPECT_EQ(position, c.input.size());
            EXPECT_EQ(frame.binaryPayload, c.payload);
            EXPECT_TRUE(frame.fin);
            EXPECT_EQ(frame.opcode, 1);
        }
    }
}

TEST(Frames, AMaskedFrameOfAnyLengthIsWholeOnlyOnceItsLastByteIsThere) {
    // Unmasking goes eight bytes at a time: every length around that, and a frame cut at every byte.
    for (int length = 0; length <= 130; length += length < 20 ? 1 : 37) {
        QByteArray payload;
        for (int i = 0; i < length; ++i)
            payload += char(i * 7 + 1);
        KilnWebSocketFrame sent;
        sent.fin = true;
        sent.opcode = 1;
        sent.mask = true;
        sent.binaryPayload = payload;
        const QByteArray input = "ab" + sent.send();
        for (qsizetype cut = 2; cut < input.size(); ++cut) {
            KilnWebSocketFrame frame;
            qsizetype position = 2;
            ASSERT_FALSE(frame.addData(input.left(cut), position)) << length << " cut at " << cut;
            ASSERT_EQ(position, 2);
        }
        KilnWebSocketFrame frame;
        qsizetype position = 2;
        ASSERT_TRUE(frame.addData(input, position));
        EXPECT_EQ(position, input.size());
        EXPECT_EQ(frame.binaryPayload, payload) << length;
    }
}

TEST(Frames, WriteTheShortestLengthThatFits) {
    KilnWebSocketFrame text;
    text.fin = true;
    text.opcode = 1;
    text.binaryPayload = QByteArray(200, 'a');
    EXPECT_EQ(text.send(), bytes({0x81, 0x7E, 0x00, 0xC8}) + QByteArray(200, 'a'));
    text.binaryPayload = QByteArray(65536, 'b');
    EXPECT_EQ(text.send(), bytes({0x81, 0x7F, 0, 0, 0, 0, 0x00, 0x01, 0x00, 0x00}) + QByteArray(65536, 'b'));

    KilnWebSocketFrame close;
    close.fin = true;
    close.opcode = 8;
    close.closeStatus = 1000;
    EXPECT_EQ(close.send(), bytes({0x88, 0x02, 0x03, 0xE8}));

    // A masked frame reads back as it was written.
    KilnWebSocketFrame masked;
    masked.fin = true;
    masked.opcode = 1;
    masked.mask = true;
    masked.binaryPayload = "çà et là";
    const QByteArray wire = masked.send();
    KilnWebSocketFrame read;
    qsizetype position = 0;
    ASSERT_TRUE(read.addData(wire, position));
    EXPECT_EQ(read.binaryPayload, masked.binaryPayload);
}

QByteArray request(const QString& headers, const QByteArray& tail = {}) {
    return "GET /secret HTTP/1.1\r\nHost: 127.0.0.1:1235\r\n" + headers.toUtf8() + "\r\n" + tail;
}

TEST(Handshakes, AnswerVersions8And13AndTheDraftAndKeepWhatFollows) {
    const HandshakePolicy policy{.path = "/secret"};
    const QString rfcKey = "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    for (const char* version : {"13", "8"}) {
        // Header names in any case.
        const auto answer =
            answerHandshake(request(rfcKey + "sec-websocket-VERSION: " + version + "\r\n", "\x81\x00"), policy);
        ASSERT_EQ(answer.state, Handshake::State::Answered);
        EXPECT_EQ(answer.protocol, QString(version).toInt());
        EXPECT_EQ(answer.answer, "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                 "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n");
        EXPECT_EQ(answer.rest, "\x81\x00");
    }

    // The draft's own example: its answer ends in the digest of both key numbers and the eight bytes after the headers.
    const QString hixie = "Origin: null\r\nSec-WebSocket-Key2: 12998 5 Y3 1  .P00\r\n"
                          "Sec-WebSocket-Key1: 4 @1  46546xW%0l 1 5\r\n";
    const QByteArray full = request(hixie, QByteArray("^n:ds[4U\x00Hi\xFF", 12));
    const auto draft = answerHandshake(full, policy);
    ASSERT_EQ(draft.state, Handshake::State::Answered);
    EXPECT_EQ(draft.protocol, 0);
    EXPECT_TRUE(draft.answer.endsWith("\r\n\r\n8jKS'y:G*Co,Wxa-"));
    EXPECT_TRUE(draft.answer.contains("Sec-WebSocket-Location: ws://127.0.0.1:1235/secret\r\n"));
    EXPECT_EQ(draft.rest, QByteArray("\x00Hi\xFF", 4));

    // Cut anywhere, the request waits for the rest, the draft's key bytes included.
    for (const qsizetype cut : {qsizetype(2), qsizetype(20), full.size() - 9})
        EXPECT_EQ(answerHandshake(full.left(cut), policy).state, Handshake::State::Incomplete) << cut;
}

TEST(Handshakes, RefuseWhatNoPageOfOursWouldSend) {
    const HandshakePolicy policy{.path = "/secret"};
    const QString key = "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    const struct {
        const char* name;
        QByteArray request;
    } refused[] = {
        {"version 7", request(key + "Sec-WebSocket-Version: 7\r\n")},
        {"web origin", request(key + "Origin: http://example.org\r\nSec-WebSocket-Version: 13\r\n")},
        {"web origin, version 8", request(key + "Sec-WebSocket-Origin: https://a.b\r\nSec-WebSocket-Version: 8\r\n")},
        {"no key", request("Sec-WebSocket-Version: 13\r\n")},
        {"wrong path", QByteArray("GET /guess HTTP/1.1\r\n") + key.toUtf8() + "Sec-WebSocket-Version: 13\r\n\r\n"},
        {"not GET", "POST /secret HTTP/1.1\r\n\r\n"},
        {"not GET, cut short", "PO"},
        {"key without blanks", request("Sec-WebSocket-Key1: 123\r\nSec-WebSocket-Key2: 1 2\r\n", "12345678")},
        {"endless headers", "GET /secret HTTP/1.1\r\n" + QByteArray(20000, 'x')},
    };
    for (const auto& c : refused)
        EXPECT_EQ(answerHandshake(c.request, policy).state, Handshake::State::Refused) << c.name;
    EXPECT_EQ(answerHandshake(request(key + "Origin: file://\r\nSec-WebSocket-Version: 13\r\n"), policy).state,
              Handshake::State::Answered);
}

} // namespace
} // namespace lm::kilnserver
