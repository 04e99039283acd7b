// What a 2 MiB document costs on its way from the editor page to the program's handler over the local message server,
// beside what the same bytes cost through a bare pair of loopback sockets in the same run. The page's own work (its
// JSON and the frames' masks) is done once beforehand; what is measured is the transfer, the server's framing, the
// joining of the chunks and the call.

#include "process_memory.h"

#include "html_panel/editor_socket_server.h"
#include "html_panel/kilnserver/frame.h"
#include "html_panel/kilnserver/kiln_socket_server.h"
#include "platform/codec/json.h"
#include "platform/codec/utf8.h"
#include "platform/core/global.h"
#include "platform/core/time_sources.h"
#include "platform/runtime/sockets.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>

namespace {

using namespace lm;
using namespace lm::kilnserver;
using bench::residentMebibytes;

constexpr qsizetype DocumentSize = 2 * 1024 * 1024;
constexpr qsizetype PieceLength = 131072;

void serveUntil(const std::function<bool()>& condition) {
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

/// The same, sleeping between events, so that the processor time of the process is its work alone.
void serveSleepingUntil(const std::function<bool()>& condition, int limitMillis = 60'000) {
    const QDeadlineTimer deadline(limitMillis);
    while (!condition() && !deadline.hasExpired()) {
        QEventLoop pause;
        QTimer::singleShot(5, &pause, &QEventLoop::quit);
        pause.exec();
    }
}

quint16 freePort() {
    for (;;) {
        const auto port = quint16(QRandomGenerator::global()->bounded(20000, 30000));
        if (make<runtime::TcpListener>()->listen(port))
            return port;
    }
}

QByteArray masked(const QByteArray& payload) {
    KilnWebSocketFrame frame;
    frame.fin = true;
    frame.opcode = KilnWebSocketOpcode::TEXT_FRAME;
    frame.mask = true;
    frame.binaryPayload = payload;
    return frame.send();
}

QString sampleDocument() {
    QString document = "<p>";
    while (document.size() < DocumentSize / 2)
        document += QStringLiteral("Größe ÿ %1 ").arg(document.size());
    return document + "</p>";
}

/// The page's "onChange" with a document of that many bytes, in chunks as the page sends it.
QByteArray changeFrames(const QString& channel) {
    const QString document = sampleDocument();
    const QString arguments = codec::jsonText(Value::list({document}));
    const qsizetype count = (arguments.size() + PieceLength - 1) / PieceLength;
    QByteArray frames;
    for (qsizetype index = 0; index < count; ++index) {
        const Value data = Value::map({{"chunk", int(index)},
                                       {"numChunks", int(count)},
                                       {"data", arguments.mid(index * PieceLength, PieceLength)},
                                       {"remoteMethod", "onChange"}});
        frames +=
            masked(codec::jsonText(Value::map({{"command", "CHUNK"}, {"channel", channel}, {"data", data}})).toUtf8());
    }
    return frames;
}

/// A server whose page, a connection of this process, holds the channel "c" that the server is for.
struct ServedPage {
    ServedPage() {
        server->addRemoteMethod("onChange", "c", Owner::none(), [this](const std::vector<Value>& arguments) {
            received += arguments.front().toString().size();
            return Value("ok");
        });
        server->connect();
        time.advance(30ms);
        serveUntil([&] { return server->usedPort() != 0; });
        page->on(runtime::TcpConnection::DATA, Owner::none(), [this](const QByteArray& bytes) { answers += bytes; });
        page->connectTo(runtime::Loopback, server->usedPort());
        page->write("GET /" + server->token().toUtf8() +
                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                    "Sec-WebSocket-Version: 13\r\n\r\n");
        page->write(masked(R"({"command":"ADD_TO_CHANNEL","channel":"c","data":{}})"));
        serveUntil([&] { return answers.contains("MESSAGE_RECEIVED"); });
    }
    ~ServedPage() { server->dispose(); }

    /// Sends the change and waits for the handler's answer.
    void change(const QByteArray& frames) {
        answers.clear();
        received = 0;
        page->write(frames);
        serveUntil([&] { return received > 0 && answers.contains("\"ok\""); });
    }

    // The clock stands still: no client is closed for keeping silent or staying out of the channel.
    VirtualTime time;
    Ref<KilnSocketServer> server = make<KilnSocketServer>(freePort(), "c");
    Ref<runtime::TcpConnection> page = make<runtime::TcpConnection>();
    QByteArray answers;
    qsizetype received = 0;
};

void ChangeThroughTheServer(benchmark::State& state) {
    ServedPage served;
    const QByteArray frames = changeFrames("c");
    for (auto _ : state)
        served.change(frames);
    state.SetBytesProcessed(state.iterations() * frames.size());
}

/// The same change while another process attacks the server with clients of every kind at the sizes of a real
/// attack (html_panel_attacks.py beside this file), each holding what the server lets it. The counters give this
/// process's resident memory before the attack, once it is in place, and at its highest, and what the server holds
/// for the attackers once they have sent all.
void ChangeAmongAttackers(benchmark::State& state) {
    ServedPage served;
    const QByteArray frames = changeFrames("c");
    const double before = residentMebibytes("VmRSS:");
    QProcess attacker;
    attacker.start("python3", {QFileInfo(__FILE__).dir().filePath("html_panel_attacks.py"),
                               QString::number(served.server->usedPort()), served.server->token()});
    QByteArray said;
    serveUntil([&] {
        said += attacker.readAllStandardOutput();
        return said.contains('\n') || attacker.state() == QProcess::NotRunning;
    });
    const double during = residentMebibytes("VmRSS:");
    const double strangersHold = double(Allowance::guestsHeld()) / (1024 * 1024);
    for (auto _ : state)
        served.change(frames);
    state.SetBytesProcessed(state.iterations() * frames.size());
    state.counters["rss_before_MiB"] = before;
    state.counters["rss_attacked_MiB"] = during;
    state.counters["rss_peak_MiB"] = residentMebibytes("VmHWM:");
    state.counters["strangers_hold_MiB"] = strangersHold;
    state.SetLabel(said.trimmed().toStdString());
    attacker.closeWriteChannel();
    attacker.waitForFinished();
}

/// An editor's channel whose page, a connection of this process that reads all it is sent, is sent the editor's
/// document of 2 MiB as text each time it joins, as the editor does.
struct EditorPage {
    EditorPage() {
        EditorSocketServer::firstPort() = freePort();
        server->onConnectedClientCallback = {Owner::none(), [this] { server->setContent(document); }};
        server->onContentChangeCallback = {Owner::none(), [this](const QString& html) { lastChange = html; }};
        bool isStarted = false;
        server->connect({Owner::none(), [&] { isStarted = true; }});
        time.advance(30ms);
        serveUntil([&] { return isStarted; });
        page->on(runtime::TcpConnection::DATA, Owner::none(), [this](const QByteArray& bytes) {
            received += bytes.size();
            // Only the end of what came is looked at: the call's name is all the page waits for.
            if (bytes.contains("setContent"))
                ++documents;
        });
        page->connectTo(runtime::Loopback, server->port());
        page->write("GET /" + server->token().toUtf8() +
                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                    "Sec-WebSocket-Version: 13\r\n\r\n");
        page->write(masked(
            codec::jsonText(
                Value::map({{"command", "ADD_TO_CHANNEL"}, {"channel", server->channel()}, {"data", Value::map()}}))
                .toUtf8()));
        serveUntil([&] { return documents > 0; });
    }
    ~EditorPage() { server->dispose(); }

    /// The page types: milliseconds until its change reaches the editor, or -1 when it does not within a minute.
    double edit(const QString& typed) {
        // As the page numbers its reports: by the last document it was sent, here any.
        page->write(
            masked(codec::jsonText(Value::map({{"command", "REMOTE_CALL"},
                                               {"channel", server->channel()},
                                               {"data", Value::map({{"remoteMethod", "onChange"},
                                                                    {"userData", Value::list({typed, 1e9})}})}}))
                       .toUtf8()));
        QElapsedTimer clock;
        clock.start();
        serveSleepingUntil([&] { return lastChange == typed; });
        return lastChange == typed ? double(clock.elapsed()) : -1;
    }

    VirtualTime time;
    const QString document = QString(1024 * 1024, 'd');
    Ref<EditorSocketServer> server = make<EditorSocketServer>();
    Ref<runtime::TcpConnection> page = make<runtime::TcpConnection>();
    qsizetype received = 0;
    int documents = 0;
    QString lastChange;
};

/// Clients that know the page's secret join the page's own channel: `state.range(0)` of them that never read, or
/// `state.range(1)` that read all they are sent (html_panel_attacks.py beside this file). The counters give this
/// process's resident memory before, once they have joined and at its highest, how many documents the page was sent
/// meanwhile, the processor time the joins took, and how long the page's typed change took to arrive (-1: lost within a
/// minute), typed as soon as they had all joined and once the program was quiet again.
void EditAmongJoiners(benchmark::State& state) {
    EditorPage served;
    const double before = residentMebibytes("VmRSS:");
    const int firstDocuments = served.documents;
    QProcess attacker;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* kind : {"ATTACK_FRAGMENTS", "ATTACK_DRAFT", "ATTACK_FRAMES", "ATTACK_CHANNELS", "ATTACK_PLAIN"})
        environment.insert(kind, "0");
    environment.insert("ATTACK_JOINERS", QString::number(state.range(0)));
    environment.insert("ATTACK_READERS", QString::number(state.range(1)));
    attacker.setProcessEnvironment(environment);
    const std::clock_t startedAt = std::clock();
    attacker.start("python3",
                   {QFileInfo(__FILE__).dir().filePath("html_panel_attacks.py"), QString::number(served.server->port()),
                    served.server->token(), served.server->channel()});
    QByteArray said;
    serveSleepingUntil([&] {
        said += attacker.readAllStandardOutput();
        return said.contains('\n') || attacker.state() == QProcess::NotRunning;
    });
    // The page types while what the joins set going may still be under way.
    const double duringMillis = served.edit("<p>typed at once</p>");
    // That is done once nothing more reaches the page for a while.
    for (qsizetype seen = -1; seen != served.received;) {
        seen = served.received;
        serveSleepingUntil([] { return false; }, 2000);
    }
    const double joinSeconds = double(std::clock() - startedAt) / CLOCKS_PER_SEC;
    const double during = residentMebibytes("VmRSS:");
    double editMillis = 0;
    for (auto _ : state)
        editMillis = served.edit(QStringLiteral("<p>typed %1</p>").arg(state.iterations()));
    state.counters["rss_before_MiB"] = before;
    state.counters["rss_joined_MiB"] = during;
    state.counters["rss_peak_MiB"] = residentMebibytes("VmHWM:");
    state.counters["documents_to_page"] = served.documents - firstDocuments;
    state.counters["join_cpu_s"] = joinSeconds;
    state.counters["edit_at_once_ms"] = duringMillis;
    state.counters["edit_ms"] = editMillis;
    state.SetLabel(said.trimmed().toStdString());
    attacker.closeWriteChannel();
    attacker.waitForFinished();
}

void SameBytesThroughABareSocketPair(benchmark::State& state) {
    const auto listener = make<runtime::TcpListener>();
    listener->listen(freePort());
    Ref<runtime::TcpConnection> far;
    // The reader does what any reader of these frames must: it takes every byte into one buffer, as the server does.
    QByteArray buffer;
    listener->on(runtime::TcpListener::CONNECTION, Owner::none(), [&](const Ref<runtime::TcpConnection>& connection) {
        far = connection;
        far->on(runtime::TcpConnection::READABLE, Owner::none(), [&] {
            const qsizetype size = buffer.size();
            const qint64 available = far->bytesAvailable();
            buffer.resize(size + available);
            buffer.resize(size + far->read(buffer.data() + size, available));
        });
    });
    const auto near = make<runtime::TcpConnection>();
    near->connectTo(runtime::Loopback, listener->port());
    serveUntil([&] { return far != nullptr; });

    const QByteArray frames = changeFrames("c");
    buffer.reserve(frames.size());
    for (auto _ : state) {
        buffer.resize(0);
        near->write(frames);
        serveUntil([&] { return buffer.size() >= frames.size(); });
    }
    state.SetBytesProcessed(state.iterations() * frames.size());
}

/// What the server itself does with the change, from bytes at hand: it unmasks the frames, reads each chunk's JSON,
/// its piece going straight into the join, and reads the joined arguments into the document's text. Each round first
/// copies the frames into the reader's buffer, as both socket readers above do.
void TheChangeReadFromMemory(benchmark::State& state) {
    const QByteArray frames = changeFrames("c");
    const JSONSerializer serializer;
    ChunkJoin chunks;
    QByteArray buffer(frames.size(), Qt::Uninitialized);
    qsizetype received = 0;
    for (auto _ : state) {
        std::memcpy(buffer.data(), frames.constData(), std::size_t(frames.size()));
        KilnWebSocketFrame frame;
        for (qsizetype position = 0; frame.addDataInPlace(buffer.data(), buffer.size(), position); frame = {})
            for (const Message& message : serializer.deserialize(frame.payload, chunks))
                if (message.data["chunk"].toInt() == message.data["numChunks"].toInt() - 1)
                    received += codec::parseJson(message.data["data"].toBytes())[0].toString().size();
    }
    benchmark::DoNotOptimize(received);
    state.SetBytesProcessed(state.iterations() * frames.size());
}

/// The one step that no reader can leave out: the handler takes the document as text, which its UTF-8 must become.
void TheDocumentDecodedOnce(benchmark::State& state) {
    const QByteArray utf8 = sampleDocument().toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(codec::textFromUtf8(utf8));
    state.SetBytesProcessed(state.iterations() * utf8.size());
}

/// The same by the framework's own conversion, for comparison.
void TheDocumentDecodedOnceByTheFramework(benchmark::State& state) {
    const QByteArray utf8 = sampleDocument().toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(QString::fromUtf8(utf8));
    state.SetBytesProcessed(state.iterations() * utf8.size());
}

BENCHMARK(ChangeThroughTheServer)->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeAmongAttackers)->Unit(benchmark::kMillisecond);
BENCHMARK(EditAmongJoiners)->Args({30, 0})->Args({60, 0})->Args({0, 25})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TheChangeReadFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(TheDocumentDecodedOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(TheDocumentDecodedOnceByTheFramework)->Unit(benchmark::kMillisecond);
BENCHMARK(SameBytesThroughABareSocketPair)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    resetGlobals();
}
