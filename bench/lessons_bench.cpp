// What showing a lesson model costs: decoding the sample atom from its file, against showing it again from the
// models kept in memory, which fetches and decodes nothing; and what reading and decoding the sample module's own files
// costs (its app data, its icon atlas and its notes, as a lesson module opened from its tile loads them), the floor of
// opening it.

#include "lessons/controller/lpl_controller.h"
#include "model/events/lpl_event.h"
#include "platform/codec/xml.h"
#include "platform/core/global.h"
#include "platform/core/time_sources.h"
#include "platform/engine/view.h"
#include "platform/runtime/files.h"
#include "viewmanager/view_3d_layer.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace lm;
using namespace lm::lessons;

// The id doubles as the file's base name, and every call reads the file again, so callers that
// time something call this before their loop.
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
    // Returns once one more LPL_LOADED has arrived. The count is taken before loadLPL, so an event
    // dispatched during that call also ends the wait. There is no limit on the wait: a model that
    // never reports itself loaded keeps this looping.
    void load(const Ref<ILPLAsset>& asset) {
        const int before = shown;
        controller->loadLPL(asset);
        while (shown == before)
            time.advance(5ms);
    }

    // Declared first, so the virtual clock is in place before the view, layer and controller are
    // made, and is destroyed after them.
    VirtualTime time;
    Ref<engine::View> view = make<engine::View>();
    Ref<View3DLayer> layer = make<View3DLayer>(view);
    Ref<LPLController> controller = make<LPLController>(layer);
    int decodings = 0;
    int shown = 0;
};

void decodeAtom(benchmark::State& state) {
    // Read once, outside the loop, so that disk access stays out of the decoding time.
    const QByteArray file = model("praxel.female.atom")->lplData();
    for (auto _ : state) {
        state.PauseTiming();
        {
            // A new controller and a new asset for every iteration, made while the timer is
            // paused. The inner scope ends before timing resumes, so destroying them isn't
            // measured either.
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
    // Taken after both models have been shown once, so the counter below covers the loop alone.
    const int decodings = lessons.decodings;
    const QByteArray file = atom->lplData();
    for (auto _ : state) {
        // Alternating the two means each load asks for the model that isn't showing. One iteration
        // is therefore two shows, and the reported time covers both.
        lessons.load(atom);
        lessons.load(molecule);
    }
    state.counters["decodings"] = lessons.decodings - decodings;
    // Compares addresses, not contents: QByteArray copies share their buffer, so 1 means the asset
    // still holds the very bytes it started with.
    state.counters["file kept"] = atom->lplData().constData() == file.constData();
}
BENCHMARK(showCachedAtom)->Unit(benchmark::kMicrosecond);

void readAndDecodeModuleFiles(benchmark::State& state) {
    const QString resources = SAMPLE_LESSONS "/resources/";
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray appData = runtime::readFile(resources + "praxel.appdata/none/1.0");
        const QByteArray atlasXml = runtime::readFile(resources + "praxel.atlas.xml/sd/1.0");
        const QByteArray atlasPng = runtime::readFile(resources + "praxel.atlas.png/sd/1.0");
        const QByteArray about = runtime::readFile(resources + "praxel.about/none/1.0");
        benchmark::DoNotOptimize(codec::XmlElement::parse(appData));
        benchmark::DoNotOptimize(codec::XmlElement::parse(atlasXml));
        benchmark::DoNotOptimize(QImage::fromData(atlasPng));
        // Assigned, not summed, so the counter gives the size of one pass however many iterations
        // run. The notes are read and counted but not parsed.
        bytes = appData.size() + atlasXml.size() + atlasPng.size() + about.size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(readAndDecodeModuleFiles)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin while the application object is constructed, so this has to
    // come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    lm::resetGlobals();
    return 0;
}
