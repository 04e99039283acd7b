// What drawing costs as a drawing grows: one segment of a stroke after many strokes, the memory of a recording's
// pictures, and the texture draws of a frame.

#include "drawcanvas/actions/macro/draw_vector_macro.h"
#include "drawcanvas/canvas/vector_render_canvas.h"
#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/draw_canvas.h"
#include "drawcanvas/io/recording.h"
#include "drawcanvas/remote/remote_manager.h"
#include "foundation/designpatterns/notification_center.h"
#include "platform/codec/amf3.h"
#include "platform/core/frames.h"
#include "platform/core/global.h"
#include "platform/core/time_sources.h"
#include "platform/display/texture/render_texture.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/window.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

using namespace lm;
using namespace lm::drawcanvas;

/// A canvas root that strokes are drawn on through the commands that the brush would make.
struct Drawing {
    Drawing() {
        runtime::Window::keepOffScreen();
        // A small canvas: what is measured does not depend on its size, and the thousands of strokes before it
        // are quicker to draw.
        canvas = make<DrawCanvas>(512);
    }
    ~Drawing() {
        canvas->dispose();
        NotificationCenter::dispatchEvent({}, DrawCanvasNotificationType::DISPOSE_ALL);
    }

    Ref<DrawVectorMacro> begin(QPointF at) {
        const auto start = make<CMDStartDrawVectorMacro>();
        start->canvasId = canvas->canvas()->remoteId();
        start->brushControllerId = canvas->brush()->remoteId();
        start->setIsSender(true);
        start->setStartPosition(at);
        start->createMacro();
        CanvasCommandManager::execute(start);
        return start->macro();
    }
    void end(const Ref<DrawVectorMacro>& stroke) {
        const auto stop = make<CMDStopDrawVectorMacro>();
        stop->macroId = stroke->id();
        stop->setIsSender(true);
        CanvasCommandManager::execute(stop);
    }
    /// A short zigzag of `points` segments.
    void stroke(int index, int points = 8) {
        const double y = 20 + (index * 7) % 460;
        const auto macro = begin({20, y});
        QPointF last{20, y};
        for (int i = 1; i <= points; ++i) {
            const QPointF next{20.0 + 15 * i, y + (i % 2) * 12};
            macro->drawFromTo(last, next);
            last = next;
        }
        end(macro);
    }

    Ref<DrawCanvas> canvas;
};

/// The cost of one segment of a stroke once `range(0)` strokes were drawn.
void segmentAfterStrokes(benchmark::State& state) {
    Drawing drawing;
    for (int i = 0; i < state.range(0); ++i)
        drawing.stroke(i);
    const auto macro = drawing.begin({40, 250});
    QPointF last{40, 250};
    int step = 0;
    for (auto _ : state) {
        ++step;
        const QPointF next{40.0 + 4 * step, 250.0 + (step % 2) * 12};
        macro->drawFromTo(last, next);
        last = next;
    }
    drawing.end(macro);
    state.counters["strokes before"] = double(state.range(0));
}
BENCHMARK(segmentAfterStrokes)->Arg(10)->Arg(10'000)->Iterations(60)->Unit(benchmark::kMicrosecond);

std::size_t heapInUse() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

/// The memory that a recording of `range(0)` strokes takes once analysed, every fourth stroke translucent.
void recordingMemory(benchmark::State& state) {
    VirtualTime time;
    for (auto _ : state) {
        Drawing drawing;
        const std::size_t before = heapInUse();
        drawing.canvas->recorder()->startRecording();
        for (int i = 0; i < state.range(0); ++i) {
            drawing.canvas->brush()->setAlpha(i % 4 == 0 ? 0.5 : 1);
            drawing.stroke(i);
        }
        auto* recording = drawing.canvas->recorder()->actualRecording();
        recording->stopRecording();
        while (recording->isAnalysing())
            time.advance(10ms);
        const std::size_t after = heapInUse();
        state.counters["MB"] = double(after - before) / (1 << 20);
        // Where it goes: the geometry of the strokes as drawn, and the plain form that the recording keeps.
        std::size_t geometry = 0;
        dynamic_cast<VectorRenderCanvas&>(*drawing.canvas->canvas()).renderStates().forEach([&](const RenderState& s) {
            geometry += s.keptBytes();
        });
        state.counters["geometry MB"] = double(geometry) / (1 << 20);
        {
            const std::size_t beforeForm = heapInUse();
            const Value copy = codec::deepClone(recording->serialize());
            state.counters["form as values MB"] = double(heapInUse() - beforeForm) / (1 << 20);
        }
    }
}
BENCHMARK(recordingMemory)->Arg(1000)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The memory that each stroke adds to a drawing once it has `range(0)` strokes: short strokes of five moves, as a
/// quick mark on the overlay is, drawn through the commands with the undo history; the growth from the first tenth
/// to the end, a stroke at a time, and what of it is the geometry that the canvas keeps of them.
void memoryPerStroke(benchmark::State& state) {
    VirtualTime time;
    for (auto _ : state) {
        Drawing drawing;
        const auto shortStroke = [&](int index) {
            const QPointF at(150 + (index * 37) % 700, 120 + (index * 53) % 450);
            const auto macro = drawing.begin(at);
            QPointF last = at;
            for (int step = 1; step < 6; ++step) {
                const QPointF next = at + QPointF(step * 12, (step % 2) * 10);
                macro->drawFromTo(last, next);
                last = next;
                time.advanceFrames(1);
            }
            drawing.end(macro);
            time.advanceFrames(1);
        };
        const int count = int(state.range(0));
        for (int i = 0; i < count / 10; ++i)
            shortStroke(i);
        malloc_trim(0);
        const std::size_t tenth = heapInUse();
        for (int i = count / 10; i < count; ++i)
            shortStroke(i);
        malloc_trim(0);
        const std::size_t end = heapInUse();
        std::size_t geometry = 0;
        dynamic_cast<VectorRenderCanvas&>(*drawing.canvas->canvas()).renderStates().forEach([&](const RenderState& s) {
            geometry += s.keptBytes();
        });
        const double strokes = count - count / 10;
        state.counters["kB a stroke"] = double(end - tenth) / strokes / 1024;
        state.counters["geometry kB a stroke"] = double(geometry) / count / 1024;
    }
}
BENCHMARK(memoryPerStroke)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The texture draws of one frame: with a stroke that moved since the last frame, and without.
void drawsPerFrame(benchmark::State& state) {
    Drawing drawing;
    auto& vector = dynamic_cast<VectorRenderCanvas&>(*drawing.canvas->canvas());
    const auto macro = drawing.begin({100, 100});
    QPointF last{100, 100};
    std::int64_t draws = 0, frameCount = 0;
    for (auto _ : state) {
        if (state.range(0)) {
            const QPointF next{last.x() + 15, 100};
            macro->drawFromTo(last, next);
            last = next;
        }
        const auto before = vector.canvasTexture().drawCount() + vector.strokeTexture().drawCount();
        frames().dispatch(Frames::ENTER_FRAME);
        draws += vector.canvasTexture().drawCount() + vector.strokeTexture().drawCount() - before;
        ++frameCount;
    }
    drawing.end(macro);
    state.counters["draws per frame"] = double(draws) / double(frameCount);
}
BENCHMARK(drawsPerFrame)->Arg(1)->Arg(0)->Iterations(60)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const runtime::Application application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
