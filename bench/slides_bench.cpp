// What the slides panel costs with 500 slides: the logic of one frame while the list scrolls, against the 33 ms of a
// frame at 30 a second, with the number of items alive; and a capture's own work (a paint of the view that is captured
// and the scaling of its picture into a thumbnail) beside a plain frame of the same stage; and the packing of a
// thumbnail that a slide keeps, and its unpacking when its item comes into view.

#include "foundation/util/bitmap_util.h"
#include "platform/core/frames.h"
#include "platform/core/global.h"
#include "platform/core/time_sources.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/window.h"
#include "slides/list/slides_list.h"
#include "slides/panel/slides_list_panel.h"
#include "theme/lumetra_theme.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lm;
using namespace lm::slides;

void frame() {
    frames().dispatch(Frames::ENTER_FRAME);
    frames().dispatch(Frames::EXIT_FRAME);
    frames().dispatch(Frames::RENDER);
}

/// A stage with the theme and a slides panel of that many slides along its bottom.
struct Strip {
    explicit Strip(int count) {
        runtime::Window::keepOffScreen();
        display::nativeStage().window().setSize({1920, 1080});
        stage = make<display::GpuStage>(display::nativeStage());
        frames().on(Frames::ENTER_FRAME, stage, &display::GpuStage::nextFrame);
        theme = make<LumetraTheme>(*stage, false);
        time.advance(100ms);
        QImage picture(258, 160, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(47, 122, 198));
        const auto slides = std::make_shared<SlideVector>();
        for (int index = 0; index < count; ++index) {
            slides->push_back(make<SlideData>());
            slides->back()->setBitmapData(picture);
        }
        panel = stage->addChild(make<SlidesListPanel>(0));
        panel->setResizeToStageWidth(true);
        panel->setSlides(slides);
        panel->validate();
        panel->setY(stage->stageHeight() - panel->height());
        for (int i = 0; i < 10; ++i)
            frame();
    }
    ~Strip() {
        panel->removeFromParent(true);
        stage->dispose();
        resetGlobals();
    }

    VirtualTime time;
    Ref<display::GpuStage> stage;
    Ref<LumetraTheme> theme;
    Ref<SlidesListPanel> panel;
};

void scrollFrameOf500(benchmark::State& state) {
    Strip strip(500);
    const auto& list = strip.panel->list();
    double position = 0;
    std::size_t mostItems = 0;
    for (auto _ : state) {
        position += 37;
        if (position > list->maxHorizontalScrollPosition())
            position = 0;
        list->setHorizontalScrollPosition(position);
        frames().dispatch(Frames::ENTER_FRAME);
        frames().dispatch(Frames::EXIT_FRAME);
        state.PauseTiming();
        frames().dispatch(Frames::RENDER);
        mostItems = std::max(mostItems, list->viewPort().children().size());
        state.ResumeTiming();
    }
    state.counters["slides"] = 500;
    state.counters["items alive"] = double(mostItems);
    state.counters["in view"] = double(list->visibleIndices().second);
    // One frame's logic as a share of a frame's 1/30 s: at most 0.1.
    state.counters["frame_share"] =
        benchmark::Counter(1.0 / 30, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(scrollFrameOf500)->Iterations(300)->Unit(benchmark::kMicrosecond);

/// A plain frame of the stage, logic and paint.
void plainFrame(benchmark::State& state) {
    Strip strip(500);
    for (auto _ : state) {
        frame();
        strip.stage->toImage();
    }
}
BENCHMARK(plainFrame)->Iterations(60)->Unit(benchmark::kMillisecond);

/// What a capture adds: one more paint of the captured view, as the picture is taken at the next frame, and the
/// scaling of a full picture into the 258 × 160 thumbnail.
void captureWork(benchmark::State& state) {
    Strip strip(500);
    for (auto _ : state) {
        const QImage picture = strip.stage->toImage();
        benchmark::DoNotOptimize(SlidesListPanel::thumbnail(picture));
    }
}
BENCHMARK(captureWork)->Iterations(60)->Unit(benchmark::kMillisecond);

/// Keeping a captured thumbnail in a slide, packed, with the memory that it then takes against its pixels'; the
/// picture is the stage's own, as a capture takes it.
void thumbnailPacking(benchmark::State& state) {
    Strip strip(500);
    const QImage thumbnail = SlidesListPanel::thumbnail(strip.stage->toImage());
    const auto slide = make<SlideData>();
    for (auto _ : state)
        slide->setBitmapData(thumbnail);
    state.counters["kB kept"] = double(slide->bitmapBytes()) / 1024;
    state.counters["kB as pixels"] = double(thumbnail.sizeInBytes()) / 1024;
}
BENCHMARK(thumbnailPacking)->Iterations(60)->Unit(benchmark::kMillisecond);

/// Unpacking it again, as an item of the list does when its slide comes into view.
void thumbnailUnpacking(benchmark::State& state) {
    Strip strip(500);
    const auto slide = make<SlideData>();
    slide->setBitmapData(SlidesListPanel::thumbnail(strip.stage->toImage()));
    for (auto _ : state)
        benchmark::DoNotOptimize(slide->bitmapData());
}
BENCHMARK(thumbnailUnpacking)->Iterations(60)->Unit(benchmark::kMillisecond);

/// The thumbnail's scaling alone, from a 1920 × 1080 picture.
void thumbnailScaling(benchmark::State& state) {
    QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(47, 122, 198));
    for (auto _ : state)
        benchmark::DoNotOptimize(SlidesListPanel::thumbnail(picture));
}
BENCHMARK(thumbnailScaling)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const runtime::Application application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
