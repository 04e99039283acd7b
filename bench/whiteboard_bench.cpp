// What the whiteboard's own work costs beside the bare work under it, in the same run:
// - a request and its answer between two paired peers over the network transport, beside a message of the same size
//   echoed over a bare pair of loopback sockets;
// - encoding two minutes of captured sound to MP3 from the microphone's floats, beside the encoder program alone on
//   the same samples already written as WAV.

#include "foundation/util/tools.h"
#include "platform/core/global.h"
#include "platform/core/time_sources.h"
#include "platform/runtime/files.h"
#include "platform/runtime/process.h"
#include "platform/runtime/sockets.h"
#include "whiteboard/audio/lame_encoder.h"
#include "whiteboard/audio/wave_encoder.h"
#include "whiteboard/p2p/frames.h"
#include "whiteboard/p2p/pair_connector.h"
#include "whiteboard/p2p/socket_transport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

using namespace lm;
using namespace lm::whiteboard;
using namespace lm::whiteboard::p2p;

// Runs this thread's Qt events, where the callbacks below do their work, until the condition
// holds. Each pass handles what is pending for at most 5 ms and returns at once when there is
// nothing, so the wait polls instead of sleeping. It has no time limit, so some event must make
// the condition true.
void serveUntil(const std::function<bool()>& condition) {
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Shared by the paired request and the bare-socket message, so that both carry the same data.
const Value Params = Value::map({{"action", "STROKE"}, {"data", Value::list({10, 20, 30, 40})}});

void RequestBetweenPairedPeers(benchmark::State& state) {
    RealTime time;
    SocketTransportOptions loopback;
    loopback.bindAddress = runtime::Loopback;
    const auto a = make<SocketConnection>(loopback);
    const auto b = make<SocketConnection>(loopback);
    a->connect("lmwb:");
    b->connect("lmwb:");
    // The IDs and ports exchanged next are read only once both ends are connected.
    serveUntil([&] { return a->connected() && b->connected(); });
    a->addKnownPeer(b->nearID(), runtime::Loopback, b->port());
    b->addKnownPeer(a->nearID(), runtime::Loopback, a->port());
    const auto near = make<PairConnector>(a);
    const auto far = make<PairConnector>(b);
    // Returns the parameters unchanged, so the answer carries as much data as the request.
    far->requester().addRequestListener("ECHO", {far, [](const Value& params) { return params; }});
    near->createPair(b->nearID());
    far->createPair(a->nearID());
    // Pairing is asked for from both ends and awaited on both, all before the loop, so none of it
    // is timed.
    serveUntil([&] { return near->isPaired() && far->isPaired(); });

    for (auto _ : state) {
        bool answered = false;
        // One request is in flight at a time, so an iteration is one full round trip, not
        // throughput.
        near->requester().request("ECHO", Params, {Owner::none(), [&] { answered = true; }});
        serveUntil([&] { return answered; });
    }
    near->dispose();
    far->dispose();
    a->dispose();
    b->dispose();
}

void SameSizeEchoedOverBareSockets(benchmark::State& state) {
    RealTime time;
    const auto listener = make<runtime::TcpListener>();
    // Port 0 lets the system pick a free port, which listener->port() then gives to the connecting
    // side.
    listener->listen(0);
    Ref<runtime::TcpConnection> far;
    listener->on(runtime::TcpListener::CONNECTION, Owner::none(), [&](const Ref<runtime::TcpConnection>& connection) {
        far = connection;
        far->on(runtime::TcpConnection::DATA, Owner::none(), [&](const QByteArray& bytes) { far->write(bytes); });
    });
    const auto near = make<runtime::TcpConnection>();
    qsizetype received = 0;
    // Counts bytes, not callbacks, because TCP may deliver one echo in several pieces.
    near->on(runtime::TcpConnection::DATA, Owner::none(), [&](const QByteArray& bytes) { received += bytes.size(); });
    near->connectTo(runtime::Loopback, listener->port());
    serveUntil([&] { return far != nullptr; });

    // The request's frame, and an answer's as long.
    const QByteArray message = Frames::encode(PeerMessage{"requestHandler", {1.0, "ECHO", Params}});
    for (auto _ : state) {
        received = 0;
        near->write(message);
        serveUntil([&] { return received >= message.size(); });
    }
}

/// Two minutes of a voice-like tone at the microphone's rate, in its form.
QByteArray twoMinutesOfSound() {
    // 120 s × 44100 samples is 5,292,000 samples, at 4 bytes each 21,168,000 bytes, which still
    // fits an int.
    const int count = 120 * 44100;
    QByteArray samples(count * 4, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / 44100;
        // A 220 Hz tone whose loudness swings three times a second. The second factor runs from
        // 0.2 to 1.0, so the peak moves between 0.06 and 0.3 and stays well inside ±1.
        const float sample = float(0.3 * std::sin(2 * std::numbers::pi * 220 * t) *
                                   (0.6 + 0.4 * std::sin(2 * std::numbers::pi * 3 * t)));
        qToBigEndian(sample, samples.data() + i * 4);
    }
    return samples;
}

void EncodeTwoMinutesThroughTheRecorder(benchmark::State& state) {
    RealTime time;
    QTemporaryDir storage;
    qputenv("XDG_DATA_HOME", storage.path().toUtf8());
    const QByteArray samples = twoMinutesOfSound();
    const auto encoder = make<LameEncoder>();
    bool isDone = false;
    encoder->on(LameEncoder::COMPLETE, Owner::none(), [&] { isDone = true; });
    WaveEncoder wave;
    for (auto _ : state) {
        isDone = false;
        // The conversion to WAV is timed here, while the benchmark below does it before its loop;
        // the difference between the two includes it.
        encoder->encode(wave.encode(samples, 1, 44100));
        serveUntil([&] { return isDone; });
        benchmark::DoNotOptimize(encoder->mp3data().size());
    }
    encoder->dispose();
}

void EncodeTheSameSamplesWithTheEncoderAlone(benchmark::State& state) {
    RealTime time;
    QTemporaryDir storage;
    WaveEncoder wave;
    const QString path = storage.filePath("two-minutes.wav");
    runtime::writeFile(path, wave.encode(twoMinutesOfSound(), 1, 44100));
    const QString program = Tools::LAME();
    for (auto _ : state) {
        qsizetype bytes = 0;
        bool isDone = false;
        // A new process starts in each iteration, so its start-up and its reading of the file
        // count as well.
        const auto process = runtime::startProcess({program, LameEncoder::arguments(path)});
        process->on(runtime::Process::OUTPUT, Owner::none(), [&](const QByteArray& data) { bytes += data.size(); });
        process->on(runtime::Process::EXIT, Owner::none(), [&] { isDone = true; });
        serveUntil([&] { return isDone; });
        benchmark::DoNotOptimize(bytes);
    }
}

BENCHMARK(RequestBetweenPairedPeers)->Unit(benchmark::kMicrosecond);
BENCHMARK(SameSizeEchoedOverBareSockets)->Unit(benchmark::kMicrosecond);
// Fixes three iterations instead of letting the library choose a number; each one encodes the full
// two minutes.
BENCHMARK(EncodeTwoMinutesThroughTheRecorder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EncodeTheSameSamplesWithTheEncoderAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // Must exist before the benchmarks run, since serveUntil processes events through it.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs while the application object is still alive, as that is destroyed only when main
    // returns.
    resetGlobals();
}
