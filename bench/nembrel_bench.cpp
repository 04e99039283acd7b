// What the general framework costs where it must stay cheap: a message added to a log console that holds many, the
// frames of a scene that does not move, and the logic of a frame while a scene goes in.

#include "nembrel/application/app_scene.h"
#include "nembrel/application/log/app_logger.h"
#include "nembrel/components/forms.h"
#include "nembrel/components/text_panel.h"
#include "nembrel/log/loggers/loggers.h"
#include "platform/core/frames.h"
#include "platform/core/global.h"
#include "platform/core/time_sources.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/sockets.h"
#include "platform/runtime/window/application.h"

#include "platform/runtime/window/window.h"
#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace lm;
using namespace lm::nembrel;

void frame() {
    frames().dispatch(Frames::ENTER_FRAME);
    frames().dispatch(Frames::EXIT_FRAME);
    frames().dispatch(Frames::RENDER);
}

/// One message added to the console once `range(0)` are in its view.
void consoleAppend(benchmark::State& state) {
    VirtualTime time;
    for (int i = 0; i < state.range(0); ++i)
        info("message", i);
    frame();
    int count = 0;
    for (auto _ : state)
        info("one more message", ++count);
    state.counters["messages"] = double(AppLogger::getInstance().counts()[4]);
    resetGlobals();
}
BENCHMARK(consoleAppend)->Arg(100)->Arg(10'000)->Arg(100'000)->Iterations(300)->Unit(benchmark::kMicrosecond);

/// A page with app objects that tween in, a text panel and buttons.
class Page : public AppScene {
protected:
    void construct() override {
        AppScene::construct();
        Box ground(1000, 700, 0, 0, 1, 0x1F4E79, 1);
        ground.draw(*this);
        auto panel = addChild(make<TextPanel>(420, 260));
        QStringList lines;
        for (int i = 0; i < 60; ++i)
            lines.append(QString("line %1").arg(i));
        panel->setText(lines.join('\n'));
        for (int i = 0; i < 4; ++i) {
            auto button = addChild(make<PushButton>());
            button->setLabel(QString("button %1").arg(i));
            button->setPosition(520, 130 + 55 * i);
        }
        for (int i = 0; i < 12; ++i) {
            auto object = addChild(make<AppObject>());
            Circle(60, 0, 0, 1, 0xF2C14E, 1).draw(*object);
            object->setInitStatus(TweenValues{{"x", -120}, {"y", 400 + (i % 3) * 80.0}});
            object->setInStatus(TweenValues{{"x", 100 + i * 70.0}, {"alpha", 1}});
        }
    }
};

/// The frames that a still scene paints, and the logic of each frame while it goes in (per frame, against the
/// budget of a 30-a-second frame).
void sceneFrames(benchmark::State& state) {
    VirtualTime time;
    LogDispatcher::LOG_FILTER = 0;
    auto page = display::nativeStage().addChild(make<Page>());
    time.advance(200ms);
    page->goIn();
    double logic = 0;
    int transitionFrames = 0;
    for (int i = 0; i < 16; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frames().dispatch(Frames::ENTER_FRAME);
        logic += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++transitionFrames;
        frames().dispatch(Frames::RENDER);
    }
    for (int i = 0; i < 5; ++i)
        frame();
    const auto painted = display::nativeStage().window().changedFrameCount();
    for (auto _ : state)
        frame();
    state.counters["painted while still"] = double(display::nativeStage().window().changedFrameCount() - painted);
    state.counters["transition logic ms"] = logic / transitionFrames;
    state.counters["share of budget"] = logic / transitionFrames / (1000.0 / 30);
    page->removeFromParent();
    resetGlobals();
}
BENCHMARK(sceneFrames)->Iterations(120)->Unit(benchmark::kMicrosecond);

/// A message sent by the log receiver's sink while the receiver reads (`range(0)` 1) or never does (0): the sink
/// only queues, so a stalled receiver does not slow the frame that logs.
void socketSinkMessage(benchmark::State& state) {
    VirtualTime time;
    auto listener = make<runtime::TcpListener>();
    runtime::settings().logReceiverPort = listener->listenOnFirstFree(42000, 500);
    std::vector<Ref<runtime::TcpConnection>> accepted;
    qint64 read = 0;
    listener->on(runtime::TcpListener::CONNECTION, Owner::none(), [&](const Ref<runtime::TcpConnection>& connection) {
        accepted.push_back(connection);
        if (state.range(0))
            connection->on(runtime::TcpConnection::DATA, Owner::none(),
                           [&](const QByteArray& bytes) { read += bytes.size(); });
    });
    Log::addLogger("SocketLogger");
    for (int i = 0; i < 200 && !SocketLogger::getInstance()->isConnected(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QString text(16 * 1024, 'x');
    for (auto _ : state) {
        Log::addMessage(text, Log::INFO);
        if (state.range(0))
            QCoreApplication::processEvents();
    }
    state.counters["connected"] = SocketLogger::getInstance()->isConnected();
    listener->dispose();
    accepted.clear();
    resetGlobals();
}
BENCHMARK(socketSinkMessage)->Arg(1)->Arg(0)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    runtime::Window::keepOffScreen();
    const runtime::Application application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
