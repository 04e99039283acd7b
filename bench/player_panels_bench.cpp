// What the display tool's search and the subtitle track cost where the user feels them: one keystroke of a search
// over the names of 2,000 scene elements, and one move of a subtitle that is dragged along a track of 500, each with
// the frame that draws its result, as a share of a frame's 1/30 s (at most 0.1 each).

#include "animator/lang/locale.h"
#include "animator/structure/elements.h"
#include "controls/text/lm_input.h"
#include "platform/core/global.h"
#include "platform/core/time_sources.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/window.h"
#include "player/panels/search/ui_search_panel.h"
#include "player/subtitles/subtitle_editor.h"
#include "player/subtitles/subtitle_item.h"
#include "player/subtitles/subtitles_renderer.h"
#include "player/subtitles/subtitles_timeline.h"
#include "theme/lumetra_theme.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lm;
using namespace lm::player;

/// A window, its 2D stage and the theme, on the virtual clock.
struct Stage {
    Stage() {
        runtime::Window::keepOffScreen();
        runtime::mainWindow().setSize({1920, 1080});
        stage = make<display::GpuStage>(display::nativeStage());
        theme = make<LumetraTheme>(*stage, false);
    }
    ~Stage() {
        stage->dispose();
        resetGlobals();
    }
    void frame() {
        time.advanceFrames(1);
        stage->nextFrame();
    }

    VirtualTime time;
    Ref<display::GpuStage> stage;
    Ref<LumetraTheme> theme;
};

/// The ways a name may read, so that a query matches some of the elements and not others.
QString nameOf(int index) {
    static const QStringList parts{"artéria", "Vena", "nervus", "Músculo", "os", "ligamentum", "Glândula", "ductus"};
    return parts[index % parts.size()] + ' ' + QString::number(index);
}

void searchKeystrokeOver2000Elements(benchmark::State& state) {
    Stage shared;
    // The structure's model owns its elements; a group only points at them.
    const auto systems = make<animator::ElementGroup>("systems");
    std::vector<Ref<animator::Element>> elements;
    animator::Locale::setLang("en");
    for (int i = 0; i < 2000; ++i) {
        const QString key = "e" + QString::number(i);
        animator::Locale::add(key, nameOf(i), "en", "SCENEANIMATION");
        systems->addChild(elements.emplace_back(make<animator::Element>(key, key)));
    }
    const auto panel = shared.stage->addChild(make<UISearchPanel>());
    panel->setSearchElements(&systems->descendants());
    panel->setGroups({});
    panel->setHeight(680);
    shared.frame();
    if (systems->descendants().front()->name().isEmpty())
        state.SkipWithError("the elements have no names");
    const QStringList queries{"m", "mu", "mús", "músc", "mú", "m"};
    int next = 0;
    std::size_t shown = 0;
    for (auto _ : state) {
        panel->searchField()->setText(queries[next++ % queries.size()]);
        shared.frame();
        if (const auto rows = panel->list()->currentListItems())
            shown += rows->size();
    }
    state.counters["rows_shown"] = benchmark::Counter(double(shown), benchmark::Counter::kAvgIterations);
    state.counters["frame_share"] =
        benchmark::Counter(1.0 / 30, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(searchKeystrokeOver2000Elements)->Unit(benchmark::kMicrosecond);

/// The recorder's timeline: 1920 pixels wide.
class Timeline : public Object, public IRecorderTimeline {
public:
    double timelineXPosition() const override { return 0; }
    double timelineWidth() const override { return 1920; }
    int playHead() const override { return head; }
    void setPlayHead(int frame) override { head = frame; }
    void announcePlayHead(int frame) override { head = frame; }
    void setNeedsSaving(bool) override {}
    void subtitlesChanged() override {}
    int head = 0;
};

void dragASubtitleAmong500(benchmark::State& state) {
    Stage shared;
    const auto recorder = make<Timeline>();
    SubtitlesTimeline::setTotalFrames(500 * 40);
    const auto bar = shared.stage->addChild(make<display::Sprite>());
    bar->setY(900);
    const auto track = bar->addChild(make<SubtitlesTimeline>(Weak<IRecorderTimeline>(recorder)));
    track->setWidth(1920);
    auto list = std::make_shared<SubtitleList>();
    for (int i = 0; i < 500; ++i)
        list->push_back(make<animator::Subtitle>("words", i * 40, i * 40 + 20));
    track->setSubtitles(list);
    shared.frame();
    // The middle one, dragged back and forth within its gap.
    const auto item = track->itemOf((*list)[250].get());
    item->onDragStart(*item->bar());
    const double home = item->bar()->x();
    int step = 0;
    for (auto _ : state) {
        item->bar()->setX(home + (step++ % 2 == 0 ? 1 : -1));
        item->onDrag(*item->bar());
        shared.frame();
    }
    item->onDragStop(*item->bar());
    state.counters["frame_share"] =
        benchmark::Counter(1.0 / 30, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(dragASubtitleAmong500)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const runtime::Application application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
