#pragma once

// The periodic table as the program runs it, at 1920 × 1080 with 4× multisampling, on the virtual clock, for the
// benchmarks that measure its frames: each frame is one stage frame of the program's logic and a capture of the
// window, timed on the clock and in processor time.

#include "model/config/config.h"
#include "periodic_table/control/app_controller.h"
#include "periodic_table/kelvorn_application.h"
#include "periodic_table/model/data_controller.h"
#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/core/time_sources.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/native_stage.h"
#include "platform/engine/node.h"
#include "platform/engine/shared_context.h"
#include "platform/engine/view.h"
#include "platform/runtime/window/window.h"
#include "shell/modules/application_module.h"
#include "shell/stage/deep_3d_view.h"
#include "table/revediza_varez_main.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace lm::bench {

using namespace std::chrono_literals;
using kelvorn::AppController;
using kelvorn::KelvornApplication;

constexpr QSize SCREEN(1920, 1080);

struct Sample {
    double logic = 0;
    double paint = 0;
    /// The processor time of the painting, summed over every thread.
    double paintCpu = 0;
    /// Of that, the thread that draws: what the renderer's own threads cannot share.
    double paintThread = 0;
    double frame() const { return logic + paint; }
};

inline double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

inline double processorMilliseconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline double threadMilliseconds() {
    return processorMilliseconds(CLOCK_THREAD_CPUTIME_ID);
}

inline double milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

/// Resident memory of this process, in MB, as Linux reports it, once the allocator has handed back what it holds free.
inline double residentMegabytes() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024 * 1024) : 0;
}

/// One stage frame on that clock and, when it paints, a capture of the main window, measured.
inline Sample measuredFrame(VirtualTime& time, bool paints = true) {
    Sample sample;
    QElapsedTimer timer;
    timer.start();
    time.advanceFrames(1);
    sample.logic = milliseconds(timer);
    if (paints) {
        const double cpu = processorMilliseconds();
        const double drawing = threadMilliseconds();
        timer.restart();
        runtime::mainWindow().capture();
        sample.paint = milliseconds(timer);
        sample.paintCpu = processorMilliseconds() - cpu;
        sample.paintThread = threadMilliseconds() - drawing;
    }
    return sample;
}

class Bench {
public:
    Bench() {
        qputenv("XDG_DATA_HOME", _home.path().toUtf8());
        runtime::Window::keepOffScreen();
        window().setBounds({{}, SCREEN});
        Config::saveWindowPosition();
        _main = display::nativeStage().addChild(make<RevedizaVarezMain>());
        runUntil([this] { return _main && !_main->splash(); }, 60s);
        rest();
    }

    ~Bench() {
        _main.reset();
        resetGlobals();
    }

    static runtime::Window& window() { return runtime::mainWindow(); }
    static KelvornApplication& table() {
        auto* running = dynamic_cast<KelvornApplication*>(ApplicationModule::instance());
        if (!running)
            throw Error("table_bench: the periodic table is not running.");
        return *running;
    }
    static AppController& app() { return *table().appCtrl(); }

    void rest() { _time.advance(3s); }

    /// One frame, measured.
    Sample frame(bool paints = true) { return measuredFrame(_time, paints); }

    std::vector<Sample> frames(int count, const std::function<void(int)>& before = {}, bool paints = true) {
        std::vector<Sample> samples;
        for (int index = 0; index < count; ++index) {
            if (before)
                before(index);
            samples.push_back(frame(paints));
        }
        return samples;
    }

    /// Hides all but the backdrop for the frames of the floor.
    std::vector<Sample> floorFrames(int count) {
        Deep3DView* view = Deep3DView::instance();
        std::vector<Ref<engine::Node>> hidden;
        for (const Ref<engine::Node>& node : view->scene()->children())
            if (node->visible()) {
                node->setVisible(false);
                hidden.push_back(node);
            }
        display::GpuStage* stage = display::GpuStage::current();
        stage->setVisible(false);
        // The backdrop is drawn in every frame, as it was before still pictures were shown again.
        engine::SharedContext& context = *view->context();
        context.setReusesPicture(false);
        const auto samples = frames(count);
        context.setReusesPicture(true);
        stage->setVisible(true);
        for (const Ref<engine::Node>& node : hidden)
            node->setVisible(true);
        return samples;
    }

    void drag(QPointF from, QPointF to, int steps, std::vector<Sample>& samples) {
        window().handleInput(runtime::MouseInput{runtime::MouseInput::Kind::Down, from});
        for (int step = 1; step <= steps; ++step) {
            const QPointF at = from + (to - from) * step / steps;
            window().handleInput(runtime::MouseInput{runtime::MouseInput::Kind::Move, at});
            samples.push_back(frame());
        }
        window().handleInput(runtime::MouseInput{runtime::MouseInput::Kind::Up, to});
    }

    std::int64_t paintedFrames() const { return window().changedFrameCount(); }

private:
    void runUntil(const std::function<bool()>& condition, Millis limit) {
        for (Millis waited{}; !condition(); waited += 100ms) {
            if (waited > limit)
                throw Error("table_bench: the program did not start.");
            _time.advance(100ms);
        }
    }

    QTemporaryDir _home;
    VirtualTime _time;
    Ref<Main> _main;
};

/// The element of that atomic number; the link cubes are elements too, with none.
inline Ref<kelvorn::Element> elementNumbered(int atomic) {
    for (const auto& element : Bench::app().dataCtrl().elements())
        if (!element->isFunctional() && element->atomic() == atomic)
            return element;
    throw Error("table_bench: there is no element " + QString::number(atomic) + ".");
}

inline void report(const char* name, const std::vector<Sample>& samples, double floorMedian) {
    std::vector<double> frames, logic, drawing;
    for (const Sample& sample : samples) {
        frames.push_back(sample.frame());
        logic.push_back(sample.logic);
        drawing.push_back(sample.paintThread);
    }
    const double median = percentile(frames, 0.5), high = percentile(frames, 0.99);
    std::printf("%-28s %5zu frames   median %7.2f ms (%4.2f × floor)   99th %7.2f ms (%4.2f × floor)   logic median "
                "%5.2f ms, max %5.2f ms   drawing thread median %5.2f ms\n",
                name, samples.size(), median, median / floorMedian, high, high / floorMedian, percentile(logic, 0.5),
                percentile(logic, 1), percentile(drawing, 0.5));
}

} // namespace lm::bench
