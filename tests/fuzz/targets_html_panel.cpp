#include "html_panel/kilnserver/frame.h"
#include "html_panel/kilnserver/message.h"
#include "html_panel/kilnserver/websocket_client_handler.h"
#include "platform/codec/json.h"
#include "platform/codec/utf8.h"
#include "platform/core/errors.h"
#include "targets.h"

#include <nlohmann/json.hpp>

namespace lm::test {
namespace {

using namespace kilnserver;

/// Our JSON reader against the library's, which accepts the same texts but for depth and zero bytes, and reads texts
/// alike.
void compareJsonReaders(const QByteArray& text) {
    Value ours;
    bool isRead = true;
    try {
        ours = codec::parseJson(text);
    } catch (const codec::FormatError& error) {
        if (QString(error.what()).contains("deeply"))
            return;
        isRead = false;
    }
    // The library takes a zero byte for the end of its input, and ignores whatever follows it.
    if (text.contains('\0'))
        return;
    const auto reference = nlohmann::json::parse(text.cbegin(), text.cend(), nullptr, false);
    if (reference.is_discarded() == isRead)
        throw Error(isRead ? "Read a text that is not JSON." : "Refused a JSON text.");
    if (isRead && reference.is_string() && QString::fromStdString(reference.get<std::string>()) != ours.toString())
        throw Error("Read a JSON string otherwise.");
    // A text kept as UTF-8 is the same text, and so is one kept at the end of other bytes.
    if (isRead) {
        const Value kept = codec::parseJson(text, {"data", "data"});
        const Value keptText = kept["data"]["data"];
        if (keptText.kind() == Value::Kind::Bytes &&
            codec::textFromUtf8(keptText.toBytes()) != std::optional(ours["data"]["data"].toString()))
            throw Error("Kept a text otherwise.");
        QByteArray into = "before";
        codec::parseJson(text, {"data", "data"}, into);
        if (keptText.kind() == Value::Kind::Bytes ? into != "before" + keptText.toBytes() : into != "before")
            throw Error("Kept a text at the end of others otherwise.");
    }
    // A text that runs on past the length at which it is converted as its end is found reads alike.
    if (text.startsWith('"')) {
        const QByteArray padding(16384, 'a');
        const Value longer = codec::tryParseJson("\"" + padding + text.mid(1));
        if (longer.isUndefined() == isRead ||
            (isRead && longer.toString() != QString::fromLatin1(padding) + ours.toString()))
            throw Error("Read a long text otherwise.");
    }
}

/// Our conversion of UTF-8 against the framework's, which drops a byte order mark at the start.
void compareUtf8Readers(const QByteArray& bytes) {
    const auto ours = codec::textFromUtf8(bytes);
    if (ours.has_value() != QByteArrayView(bytes).isValidUtf8())
        throw Error(ours ? "Read bytes that are not UTF-8." : "Refused UTF-8.");
    if (ours && *ours != QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? "\xEF\xBB\xBF" + bytes : bytes))
        throw Error("Read UTF-8 otherwise.");
    // Up to the first byte that ends a quoted run, the same as the bytes before it read alone.
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '"' && bytes[end] != '\\' && quint8(bytes[end]) >= 0x20)
        ++end;
    std::vector<char16_t> units(std::size_t(bytes.size()));
    const char* stop = nullptr;
    const qsizetype size = codec::utf8ToUtf16UntilEscape(bytes.constData(), bytes.size(), units.data(), stop);
    const auto before = codec::textFromUtf8(bytes.left(end));
    if ((size >= 0) != before.has_value() ||
        (before &&
         (stop != bytes.constData() + end || QString(reinterpret_cast<const QChar*>(units.data()), size) != *before)))
        throw Error("Read UTF-8 up to its end otherwise.");
}

// Frames one after another, as a connection reads them, each text also read as messages.
void readFrames(const QByteArray& input) {
    const JSONSerializer serializer;
    ChunkJoin chunks;
    qsizetype position = 0;
    for (;;) {
        KilnWebSocketFrame frame;
        const qsizetype before = position;
        if (!frame.addData(input, position) || frame.frameTooLarge)
            break;
        if (position <= before && frame.length() > 0)
            throw Error("The parser stood still.");
        // The payload is the last bytes read, each XORed with the key byte of its place.
        if (frame.mask) {
            const qsizetype start = position - frame.binaryPayload.size();
            const QByteArray key = input.mid(start - 4, 4);
            const QByteArray raw = input.mid(start, frame.binaryPayload.size());
            for (qsizetype i = 0; i < raw.size(); ++i)
                if (char(raw[i] ^ key[i % 4]) != frame.binaryPayload[i])
                    throw Error("A masked payload was read wrong.");
        }
        // Read where it lies, the same frame.
        QByteArray copy = input;
        qsizetype inPlace = before;
        KilnWebSocketFrame again;
        if (!again.addDataInPlace(copy.data(), copy.size(), inPlace) || inPlace != position ||
            again.payload != frame.binaryPayload)
            throw Error("A frame read in place differs.");
        if (frame.opcode == KilnWebSocketOpcode::TEXT_FRAME) {
            compareUtf8Readers(frame.binaryPayload);
            compareJsonReaders(frame.binaryPayload);
            try {
                serializer.deserialize(frame.binaryPayload, chunks);
            } catch (const Error&) {
            }
        }
    }
}

QByteArrayList frameSeeds() {
    KilnWebSocketFrame text;
    text.fin = true;
    text.opcode = 1;
    text.mask = true;
    text.binaryPayload =
        R"({"command":"REMOTE_CALL","channel":"c","data":{"remoteMethod":"onChange","userData":["x"]}})";
    KilnWebSocketFrame close;
    close.fin = true;
    close.opcode = 8;
    close.closeStatus = 1000;
    KilnWebSocketFrame chunk = text;
    chunk.binaryPayload = QStringLiteral(R"({"command":"CHUNK","channel":"c","data":{"chunk":0,"numChunks":1,)"
                                         R"("data":"[\"Größe ÿ \\u00e9 水😀 %1\"]"}})")
                              .arg(QString(40, u'ß'))
                              .toUtf8();
    return {text.send() + close.send(), chunk.send(), QByteArray("\x81\x7E\x00\xC8") + QByteArray(200, 'a')};
}

QByteArrayList utf8Seeds() {
    return {QStringLiteral("Größe ÿ %1 Ωμέγα 水 😀 ").arg(QString(40, u'ß')).toUtf8(), QByteArray(70, 'a') + "\xC3",
            QStringLiteral("%1\"%1").arg(QString(40, u'ß')).toUtf8()};
}

void readHandshake(const QByteArray& input) {
    answerHandshake(input, HandshakePolicy{.path = "/token"});
}

QByteArrayList handshakeSeeds() {
    return {"GET /token HTTP/1.1\r\nHost: 127.0.0.1\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
            "Sec-WebSocket-Version: 13\r\n\r\n\x81\x80\x01\x02\x03\x04",
            "GET /token HTTP/1.1\r\nHost: 127.0.0.1\r\nOrigin: null\r\nSec-WebSocket-Key1: 4 @1  46546xW%0l 1 5\r\n"
            "Sec-WebSocket-Key2: 12998 5 Y3 1  .P00\r\n\r\n^n:ds[4U"};
}

const FuzzTargets HtmlPanelTargets{"html_panel",
                                   {{"websocket_frames", readFrames, frameSeeds},
                                    {"websocket_handshake", readHandshake, handshakeSeeds},
                                    {"utf8", compareUtf8Readers, utf8Seeds}}};

} // namespace
} // namespace lm::test
