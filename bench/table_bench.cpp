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

#include "platform/display/container.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/graphics.h"
#include "table_run.h"

#include <cxxabi.h>
#include <typeinfo>

namespace {

using namespace lm;
using namespace lm::bench;
using namespace std::chrono_literals;
using kelvorn::AppController;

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
