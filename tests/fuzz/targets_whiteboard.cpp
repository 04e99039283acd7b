/*
 * Runs raw bytes through three entrances of the whiteboard: messages on a joined stream, the
 * greetings exchanged before that, and a saved recording. The two pairing readers split the input
 * into frames with a FrameReader and stop at the first codec::FormatError. The recording reader
 * builds a payload and hands it to a player, and an Error ends that run. The seeds come from the
 * program's own encoders, so mutation starts from well-formed input. No result is compared here;
 * the readers only have to get through.
 */
#include "animator/data/lpl_data.h"
#include "animator/records/assets.h"
#include "fuzz/targets.h"
#include "platform/codec/byte_stream.h"
#include "whiteboard/p2p/frames.h"
#include "whiteboard/pair_controller.h"
#include "whiteboard/player_controller.h"
#include "whiteboard/record_controller.h"

namespace lm::test {
namespace {

using namespace whiteboard;
using namespace whiteboard::p2p;

/// Takes what a peer sends back and keeps nothing.
class SinkStream final : public PeerStream {
public:
    // The encoded bytes are dropped, but encoding them still runs the writer on whatever the
    // handlers answer.
    void send(const PeerMessage& message) override { Frames::encode(message); }
    void close() override {}
    using PeerStream::dispatch;
};

/// What arrives on a stream from the partner: frames, each a request or an answer for the whiteboard's handlers.
void readPairingMessages(const QByteArray& input) {
    const auto controller = make<PairController>(PeerType::PAIR_SERVER);
    controller->actionRequestHandler = [](const QString&, const Value&) {};
    controller->canvasActionRequestHandler = [](const QString&, const Value&) {};
    // The recorder is attached and started before the first frame is read, so messages meet it
    // while it records.
    const auto recorder = make<RecordController>();
    recorder->attachStream(controller->peer());
    recorder->setSource("STREAM");
    recorder->record();
    const auto stream = make<SinkStream>();
    RequestHandler& requester = controller->peer()->pairer().requester();
    requester.attachStreams(stream, stream);
    // One request is left open, so that a response in the input can have something to answer; the
    // first seed carries a response with id 1.
    requester.request("PING", Value::map(), [](const ResponseData&) {});
    FrameReader reader;
    reader.append(input);
    // Frames are dispatched as they are read, so those ahead of a malformed one have already taken
    // effect. The catch lies inside the function, and the teardown below still runs after it.
    try {
        while (const auto value = reader.next())
            if (const auto message = Frames::toMessage(*value))
                stream->dispatch(PeerStream::MESSAGE, *message);
    } catch (const codec::FormatError&) {
    }
    recorder->destroy();
    controller->destroy();
}

QByteArrayList pairingSeeds() {
    const auto request = [](quint32 id, const QString& method, const Value& params) {
        return Frames::encode(PeerMessage{RequestHandler::REQUEST, {double(id), method, params}});
    };
    const QByteArray answer = Frames::encode(PeerMessage{RequestHandler::RESPONSE, {1.0, ResponseData().toValue()}});
    // Frames are joined back to back, so one input holds several messages that the reader has to
    // separate.
    return {request(1, "PING", Value::map()) + answer,
            request(2, "WB_ACTION", Value::map({{"action", "NEXT"}, {"data", 3}})) +
                request(3, "WB_CANVAS_ACTION", Value::map({{"action", "STROKE"}, {"data", Value::list({1, 2})}})),
            request(4, "WB_AUDIO_DATA", QByteArray(64, '\x3f')) + request(5, "PEER_USER_DISCONNECT", nullptr),
            request(6, "getPEERDATA", nullptr) + request(7, "NO_SUCH_METHOD", "x")};
}

/// A datagram on a discovery group, and the first frame of a stream's connection.
void readPairingGreetings(const QByteArray& input) {
    // The same bytes are tried both ways: whole as a datagram, then as frames. Each seed is made
    // for one of the two.
    if (const auto announcement = Announcement::read(input))
        announcement->encode();
    FrameReader reader;
    reader.append(input);
    try {
        while (const auto value = reader.next())
            if (const auto greeting = Greeting::read(*value))
                Frames::encode(greeting->toValue());
    } catch (const codec::FormatError&) {
    }
}

QByteArrayList greetingSeeds() {
    return {Announcement{"lumetras/wb/standby/1234", QString(64, 'a'), 40000}.encode(),
            Frames::encode(Greeting{"lmwb/" + QString(64, 'b'), QString(64, 'c')}.toValue())};
}

/// A whiteboard recording as a module opens it.
void readWhiteboardPayload(const QByteArray& input) {
    try {
        const animator::LPLData payload(input);
        const auto player = make<PlayerController>();
        // Playing starts right after the load call, without waiting for its callback.
        player->loadLPL(payload, [] {});
        player->play();
        player->destroy();
    } catch (const Error&) {
    }
}

QByteArrayList whiteboardSeeds() {
    const auto recorder = make<RecordController>();
    // Encoded before the track is set, so this payload comes from a recorder without audio, the
    // second from one with it.
    const QByteArray silent = recorder->encodeLPL(Value::map({{"strokes", Value::list({1, 2, 3})}}));
    // The explicit length 4 keeps the literal's final zero byte, at which a plain C string would
    // end; with the padding the audio is 4 + 413 = 417 bytes.
    recorder->setTrackAsset(
        make<animator::AudioAsset>("MAIN", "MP3", QByteArray("\xFF\xFB\x90\x00", 4) + QByteArray(413, 0)));
    return {silent, recorder->encodeLPL("canvas")};
}

const FuzzTargets WhiteboardTargets{"whiteboard",
                                    {{"pairing_messages", readPairingMessages, pairingSeeds},
                                     {"pairing_greetings", readPairingGreetings, greetingSeeds},
                                     {"whiteboard_payload", readWhiteboardPayload, whiteboardSeeds}}};

} // namespace
} // namespace lm::test
