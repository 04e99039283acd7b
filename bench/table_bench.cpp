// The periodic table as the program runs it, at 1920 × 1080 with 4× multisampling, on the virtual clock: what its
// frames cost beside a frame that shows only the backdrop, what its logic costs, how long a restart takes, and whether
// memory keeps growing. Run it through bench/run.sh, which builds the release programs and measures them as well.
//
// A frame is its logic (one stage frame of the program) and its painting, which is a capture: the same layers, the same
// multisampled target, then read back as a window on a machine without a GPU is. Like a window's, that target is made
// once and kept from frame to frame. The floor is such a frame with the
// table's objects and the 2D stage hidden, so that only the clearing, the backdrop and the read-back remain.
//
// With --breakdown it tells what each part of the table's frame and of uranium's costs: their frames again, each with
// one part hidden, alternating with frames that show it all. It saves those two pictures as table.png and uranium.png
// in the current folder, and stops after uranium's.

#include "model/config/config.h"
#include "periodic_table/control/app_controller.h"
#include "periodic_table/kelvorn_application.h"
#include "periodic_table/model/data_controller.h"
#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/core/time_sources.h"
#include "platform/display/container.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/native_stage.h"
#include "platform/engine/node.h"
#include "platform/engine/view.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/graphics.h"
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
#include <cxxabi.h>
#include <typeinfo>
#include <vector>

namespace {

using namespace lm;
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

double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

double processorMilliseconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double threadMilliseconds() {
    return processorMilliseconds(CLOCK_THREAD_CPUTIME_ID);
}

double milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

/// Resident memory of this process, in MB, as Linux reports it, once the allocator has handed back what it holds free.
double residentMegabytes() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024 * 1024) : 0;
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
    Sample frame(bool paints = true) {
        Sample sample;
        QElapsedTimer timer;
        timer.start();
        _time.advanceFrames(1);
        sample.logic = milliseconds(timer);
        if (paints) {
            const double cpu = processorMilliseconds();
            const double drawing = threadMilliseconds();
            timer.restart();
            window().capture();
            sample.paint = milliseconds(timer);
            sample.paintCpu = processorMilliseconds() - cpu;
            sample.paintThread = threadMilliseconds() - drawing;
        }
        return sample;
    }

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
        const auto samples = frames(count);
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
Ref<kelvorn::Element> elementNumbered(int atomic) {
    for (const auto& element : Bench::app().dataCtrl().elements())
        if (!element->isFunctional() && element->atomic() == atomic)
            return element;
    throw Error("table_bench: there is no element " + QString::number(atomic) + ".");
}

void report(const char* name, const std::vector<Sample>& samples, double floorMedian) {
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

QString typeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString result = QString::fromUtf8(status == 0 ? name : type.name()).section("::", -1);
    std::free(name);
    return result;
}

/// What each part of the frame on show costs: the frame again with that part hidden.
void reportBreakdown(Bench& bench, double floorMedian, const QString& picture) {
    std::printf("%s:\n", qPrintable(picture));
    // Alternating, so that the load of the machine falls on both alike.
    const auto without = [&](const QString& name, const std::function<void(bool)>& show) {
        std::vector<double> with, less, withCpu, lessCpu, withThread, lessThread;
        for (int pair = 0; pair < 40; ++pair) {
            for (const bool shown : {true, false}) {
                show(shown);
                const Sample sample = bench.frame();
                (shown ? with : less).push_back(sample.frame());
                (shown ? withCpu : lessCpu).push_back(sample.paintCpu);
                (shown ? withThread : lessThread).push_back(sample.paintThread);
            }
            show(true);
        }
        std::printf("  without %-40s median %7.2f ms instead of %7.2f (%4.2f × floor less)   processor time %7.2f ms "
                    "instead of %7.2f   drawing thread %6.2f instead of %6.2f\n",
                    qPrintable(name), percentile(less, 0.5), percentile(with, 0.5),
                    (percentile(with, 0.5) - percentile(less, 0.5)) / floorMedian, percentile(lessCpu, 0.5),
                    percentile(withCpu, 0.5), percentile(lessThread, 0.5), percentile(withThread, 0.5));
    };
    std::function<void(const Ref<engine::Node>&, const QString&, int)> visit = [&](const Ref<engine::Node>& node,
                                                                                   const QString& path, int depth) {
        for (std::size_t index = 0; index < node->children().size(); ++index) {
            const Ref<engine::Node> child = node->children()[index];
            if (!child->visible())
                continue;
            const engine::Node& shown = *child;
            const QString name = path + "/" + QString::number(index) + " " + typeName(typeid(shown));
            without(name, [&](bool shown) { child->setVisible(shown); });
            if (depth < 3 && child->children().size() < 6)
                visit(child, name, depth + 1);
        }
    };
    Bench::window().capture().save(picture); // to compare the picture before and after a change
    visit(Deep3DView::instance()->scene(), "", 0);
    display::GpuStage* stage = display::GpuStage::current();
    without("the 2D stage", [stage](bool shown) { stage->setVisible(shown); });
    std::function<void(const display::Container&, const QString&, int)> visit2D =
        [&](const display::Container& container, const QString& path, int depth) {
            for (int index = 0; index < container.numChildren(); ++index) {
                const Ref<display::DisplayObject> child = container.childAt(index);
                if (!child->visible() || child->alpha() == 0)
                    continue;
                const display::DisplayObject& shown = *child;
                const QString name = path + "/" + QString::number(index) + " " + typeName(typeid(shown));
                without(name, [&](bool shown) { child->setVisible(shown); });
                if (const auto* inner = dynamic_cast<const display::Container*>(child.get()); inner && depth < 2)
                    visit2D(*inner, name, depth + 1);
            }
        };
    visit2D(*stage, "2D", 0);
}

void run(bool withBreakdown) {
    if (!runtime::graphicsInfo())
        throw Error("table_bench: this machine has no OpenGL 3.3.");
    Bench bench;
    const QPointF centre(SCREEN.width() / 2.0, SCREEN.height() / 2.0);

    bench.floorFrames(10); // uploads and compiles
    const auto floor = bench.floorFrames(120);
    std::vector<double> floorTimes;
    for (const Sample& sample : floor)
        floorTimes.push_back(sample.frame());
    const double floorMedian = percentile(floorTimes, 0.5);
    report("floor (backdrop only)", floor, floorMedian);

    std::vector<Sample> orbit;
    for (int turn = 0; turn < 4; ++turn)
        bench.drag(centre, centre + QPointF(turn % 2 ? -300 : 300, turn < 2 ? 120 : -120), 30, orbit);
    report("orbiting", orbit, floorMedian);
    bench.rest();

    std::vector<Sample> layoutChange;
    for (const char* layout : {"extended", "category", "linear", "standard"}) {
        AppController::instance().setTableLayout(layout);
        const auto samples = bench.frames(90);
        layoutChange.insert(layoutChange.end(), samples.begin(), samples.end());
    }
    report("layout change", layoutChange, floorMedian);
    bench.rest();
    if (withBreakdown)
        reportBreakdown(bench, floorMedian, "table.png");

    auto& app = Bench::app();
    const auto uranium = elementNumbered(92);
    app.selectElement(uranium);
    bench.rest();
    app.selectElement(uranium);
    bench.rest();
    report("uranium's atom and panel", bench.frames(150), floorMedian);
    if (withBreakdown) {
        reportBreakdown(bench, floorMedian, "uranium.png");
        return;
    }
    app.hideElementInfo();
    bench.rest();

    std::vector<double> movingLogic;
    for (const char* layout : {"linear", "standard", "extended", "standard"}) {
        app.setTableLayout(layout);
        for (const Sample& sample : bench.frames(45, {}, false))
            movingLogic.push_back(sample.logic);
    }
    std::printf("%-28s %5zu frames   median %5.3f ms   max %5.3f ms\n", "logic, every cube moving", movingLogic.size(),
                percentile(movingLogic, 0.5), percentile(movingLogic, 1));

    bench.rest();
    const auto paintedBefore = bench.paintedFrames();
    std::vector<double> stillLogic;
    for (const Sample& sample : bench.frames(300, {}, false))
        stillLogic.push_back(sample.logic);
    double stillTotal = 0;
    for (double logic : stillLogic)
        stillTotal += logic;
    std::printf("%-28s %5zu frames   painted %lld   logic %5.3f ms a frame, %4.2f%% of a core at 30 frames a second\n",
                "still table", stillLogic.size(), static_cast<long long>(bench.paintedFrames() - paintedBefore),
                stillTotal / 300, stillTotal / 300 * 30 / 10);

    std::vector<double> restarts;
    double restartsAtTenth = 0;
    const double beforeRestarts = residentMegabytes();
    for (int index = 0; index < 100; ++index) {
        QElapsedTimer timer;
        timer.start();
        Bench::table().restart();
        restarts.push_back(milliseconds(timer));
        bench.rest();
        if (index == 9)
            restartsAtTenth = residentMegabytes();
    }
    const double afterRestarts = residentMegabytes();
    std::printf(
        "%-28s %5zu times    median %6.1f ms   max %6.1f ms   memory %.0f MB, after a tenth %.0f MB, at the end "
        "%.0f MB (%+.2f%%)\n",
        "restart (destroy and init)", restarts.size(), percentile(restarts, 0.5), percentile(restarts, 1),
        beforeRestarts, restartsAtTenth, afterRestarts, (afterRestarts / restartsAtTenth - 1) * 100);

    const char* layoutKeys[] = {"standard", "extended", "category", "linear"};
    double picksAtTenth = 0;
    for (int index = 0; index < 1000; ++index) {
        if (index % 10 == 9)
            Bench::app().setTableLayout(layoutKeys[(index / 10) % 4]);
        else
            Bench::app().selectElement(elementNumbered(1 + (index * 37) % 118));
        // Now and then a frame is painted, and memory is read right after one.
        bench.frames(6, {}, index % 50 == 0);
        if (index == 100)
            picksAtTenth = residentMegabytes();
    }
    bench.rest();
    bench.frame();
    const double afterPicks = residentMegabytes();
    std::printf("%-28s %5d times    memory after a tenth %.0f MB, at the end %.0f MB (%+.2f%%)\n",
                "picks and layout changes", 1000, picksAtTenth, afterPicks, (afterPicks / picksAtTenth - 1) * 100);
}

} // namespace

int main(int argc, char** argv) {
    const runtime::Application application(argc, argv);
    try {
        run(argc > 1 && QByteArray(argv[1]) == "--breakdown");
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
