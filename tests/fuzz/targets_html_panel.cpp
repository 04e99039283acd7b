#include "html_panel/kilnserver/frame.h"
#include "html_panel/kilnserver/message.h"
#include "html_panel/kilnserver/websocket_client_handler.h"
#include "platform/core/errors.h"
#include "targets.h"

namespace lm::test {
namespace {

using namespace kilnserver;

// Frames one after another, as a connection reads them, each text also read as messages.
void readFrames(const QByteArray& input) {
    const JSONSerializer serializer;
    qsizetype position = 0;
    for (;;) {
        KilnWebSocketFrame frame;
        const qsizetype before = position;
        if (!frame.addData(input, position) || frame.frameTooLarge)
            break;
        if (position <= before && frame.length() > 0)
            throw Error("The parser stood still.");
        if (frame.opcode == KilnWebSocketOpcode::TEXT_FRAME) {
            try {
                serializer.deserialize(QString::fromUtf8(frame.binaryPayload));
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
    return {text.send() + close.send(), QByteArray("\x81\x7E\x00\xC8") + QByteArray(200, 'a')};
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

const FuzzTargets HtmlPanelTargets{
    "html_panel",
    {{"websocket_frames", readFrames, frameSeeds}, {"websocket_handshake", readHandshake, handshakeSeeds}}};

} // namespace
} // namespace lm::test
