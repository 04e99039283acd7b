/// pair_peer: one end of the whiteboard pairing over the network, driven by lines on standard input, for the tests
/// that pair separate processes.
///
///     pair_peer server [--interface NAME]          stands by on a new code
///     pair_peer client CODE [--interface NAME]     pairs with the server waiting on CODE
///     pair_peer intruder PEER_ID PORT [--interface NAME]
///                                                  subscribes to that peer's stream without being its partner
///
/// It prints one line per event: "ready ID PORT", "standby CODE MS", "paired MS", "pair_failed CODE MS",
/// "disconnected STATUS", "closed", "answer METHOD ERROR". It takes "request METHOD", "status", "standby" (a server
/// waits on a new code), "stream BYTES" (sends a block of sound of that size to the partner every millisecond),
/// "holding" (prints "holding OBJECTS STATUS PAIRED PARTNER_DATA HEARD": how many objects live, what is left of a
/// pair, and how many bytes of sound came from partners) and "quit".

#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/core/time_sources.h"
#include "whiteboard/p2p/socket_transport.h"
#include "whiteboard/pair_controller.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

using namespace lm;
using namespace lm::whiteboard;
using namespace lm::whiteboard::p2p;

void say(const QString& line) {
    std::fputs(qPrintable(line + "\n"), stdout);
    std::fflush(stdout);
}

long long since(Millis start) {
    return std::llround((Clock::now() - start).count());
}

class Peer {
public:
    Peer(const QStringList& arguments) {
        const QString role = arguments.value(1);
        if (role == "intruder") {
            intrude(arguments.value(2), arguments.value(3).toUShort());
            return;
        }
        _controller = make<PairController>(role == "server" ? PeerType::PAIR_SERVER : PeerType::PAIR_CLIENT, role);
        const auto& peer = _controller->peer();
        _controller->on(PeerEvent::CONNECTED, Owner::none(), [this, role, code = arguments.value(2)] {
            const auto& connection = dynamic_cast<SocketConnection&>(_controller->peer()->connection());
            say(QString("ready %1 %2").arg(_controller->peer()->peerId()).arg(connection.port()));
            _start = Clock::now();
            if (role == "client")
                _controller->clientConnect(code);
        });
        _controller->on(PeerEvent::PEER_STANDBY, Owner::none(), [this](const Value& info) {
            say(QString("standby %1 %2").arg(info["pairCode"].toString()).arg(since(_start)));
            _start = Clock::now();
        });
        _controller->on(PeerEvent::PEER_PAIRED, Owner::none(),
                        [this] { say(QString("paired %1").arg(since(_start))); });
        _controller->on(PeerEvent::PEER_PAIR_FAILED, Owner::none(), [this](const Value& info) {
            say(QString("pair_failed %1 %2").arg(info["errorCode"].toInt()).arg(since(_start)));
        });
        _controller->on(PeerEvent::PEER_DISCONNECTED, Owner::none(), [this] {
            // The status changes after the event, in the same turn.
            Clock::post(
                {Owner::none(), [this] { say(QString("disconnected %1").arg(_controller->peer()->status())); }});
        });
        peer->addRequestListener(RequestMethod::WB_AUDIO_DATA, {Owner::none(), [this](const Value& sound) {
                                                                    _heard += sound.toBytes().size();
                                                                    return Value();
                                                                }});
        if (role == "server")
            _controller->serverStandby();
        else
            peer->connect();
    }

    void command(const QString& line) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        if (words.value(0) == "request" && _controller) {
            const QString method = words.value(1);
            _controller->peer()->request(method, nullptr, {Owner::none(), [method](const ResponseData& answer) {
                                                               say("answer " + method + " " + answer.error);
                                                           }});
        } else if (words.value(0) == "status" && _controller) {
            say(QString("status %1 %2").arg(_controller->peer()->status()).arg(_controller->isPaired()));
        } else if (words.value(0) == "standby" && _controller) {
            _start = Clock::now();
            _controller->serverStandby();
        } else if (words.value(0) == "stream" && _controller) {
            const QByteArray block(words.value(1).toInt(), 'x');
            _streaming = Clock::every(1ms, {Owner::none(), [this, block] {
                                                if (_controller->isPaired())
                                                    _controller->submitAudioData(block);
                                            }});
        } else if (words.value(0) == "holding" && _controller) {
            const auto& peer = *_controller->peer();
            say(QString("holding %1 %2 %3 %4 %5")
                    .arg(Object::liveCount())
                    .arg(peer.status())
                    .arg(peer.isPaired())
                    .arg(peer.pairData() ? 1 : 0)
                    .arg(_heard));
        } else if (words.value(0) == "quit") {
            QCoreApplication::quit();
        }
    }

private:
    void intrude(const QString& peerId, quint16 port) {
        _intruder = make<SocketConnection>();
        _intruder->on(PeerConnection::STATUS, Owner::none(), [this, peerId, port](const NetStatus& status) {
            if (status.code == NetStatusCode::CONNECT_SUCCESS) {
                say(QString("ready %1 %2").arg(_intruder->nearID()).arg(_intruder->port()));
                _intruder->addKnownPeer(peerId, "127.0.0.1", port);
                _stream = _intruder->play(peerId, "lmwb/" + peerId);
                _stream->on(PeerStream::MESSAGE, Owner::none(),
                            [](const PeerMessage& message) { say("overheard " + message.handler); });
            } else if (status.code == NetStatusCode::STREAM_CONNECT_CLOSED) {
                say("closed");
            }
        });
        _intruder->connect("lmwb:");
    }

    Ref<PairController> _controller;
    Ref<SocketConnection> _intruder;
    Ref<PeerStream> _stream;
    Millis _start = Clock::now();
    Timer _streaming;
    qint64 _heard = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (const qsizetype at = arguments.indexOf("--interface"); at > 0)
        socketTransportOptions().multicastInterface = arguments.value(at + 1);
    int result = 0;
    {
        RealTime time;
        Peer peer(arguments);
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QByteArray pending;
        QObject::connect(&input, &QSocketNotifier::activated, [&] {
            char buffer[256];
            const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (count <= 0) {
                QCoreApplication::quit();
                return;
            }
            pending.append(buffer, count);
            for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1))
                guarded([&] { peer.command(QString::fromUtf8(pending.left(end))); });
        });
        result = application.exec();
    }
    resetGlobals();
    return result;
}
