// What showing a lesson model costs: decoding the sample atom from its file, against showing it again from the
// models kept in memory, which fetches and decodes nothing.

#include "lessons/controller/lpl_controller.h"
#include "model/events/lpl_event.h"
#include "platform/core/global.h"
#include "platform/core/time_sources.h"
#include "platform/engine/view.h"
#include "platform/runtime/files.h"
#include "viewmanager/view_3d_layer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace lm;
using namespace lm::lessons;

Ref<ILPLAsset> model(const QString& id) {
    auto asset = make<LPLAssetBase>();
    asset->setId(id);
    asset->setLplData(runtime::readFile(SAMPLE_LESSONS "/models/" + id + ".lpl"));
    return asset;
}

struct Lessons {
    Lessons() {
        controller->on(LPLEvent::LPL_LOAD, Owner::none(), [this] { ++decodings; });
        controller->on(LPLEvent::LPL_LOADED, Owner::none(), [this] { ++shown; });
    }
    void load(const Ref<ILPLAsset>& asset) {
        const int before = shown;
        controller->loadLPL(asset);
        while (shown == before)
            time.advance(5ms);
    }

    VirtualTime time;
    Ref<engine::View> view = make<engine::View>();
    Ref<View3DLayer> layer = make<View3DLayer>(view);
    Ref<LPLController> controller = make<LPLController>(layer);
    int decodings = 0;
    int shown = 0;
};

void decodeAtom(benchmark::State& state) {
    const QByteArray file = model("praxel.female.atom")->lplData();
    for (auto _ : state) {
        state.PauseTiming();
        {
            Lessons lessons;
            auto atom = make<LPLAssetBase>();
            atom->setId("praxel.female.atom");
            atom->setLplData(file);
            state.ResumeTiming();
            lessons.load(atom);
            state.PauseTiming();
            lessons.controller->dispose();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(decodeAtom)->Unit(benchmark::kMillisecond);

void showCachedAtom(benchmark::State& state) {
    Lessons lessons;
    const auto atom = model("praxel.female.atom"), molecule = model("praxel.molecule");
    lessons.load(atom);
    lessons.load(molecule);
    const int decodings = lessons.decodings;
    const QByteArray file = atom->lplData();
    for (auto _ : state) {
        lessons.load(atom);
        lessons.load(molecule);
    }
    state.counters["decodings"] = lessons.decodings - decodings;
    state.counters["file kept"] = atom->lplData().constData() == file.constData();
}
BENCHMARK(showCachedAtom)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    lm::resetGlobals();
    return 0;
}
