// What moving one shape costs among many: each step of a one-finger drag of one rectangle among 500 on the drawing
// canvas, as the gesture runs it (a memento, a settings command through the entry point, the shape redrawn, and the
// frame's logic), against the 33 ms of a frame at 30 a second.

#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/draw_canvas.h"
#include "drawcanvas/mementos/events.h"
#include "drawing/cmd/shape_commands.h"
#include "drawing/shapes/shapes.h"
#include "foundation/designpatterns/notification_center.h"
#include "platform/core/frames.h"
#include "platform/core/global.h"
#include "platform/core/time_sources.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/window.h"
#include "theme/lumetra_theme.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lm;
using namespace lm::drawing;

// About 33.3 ms.
constexpr double FrameMilliseconds = 1000.0 / 30;

/// A themed stage with the canvas root and that many rectangles on it, made by their commands.
struct Board {
    explicit Board(int count) {
        runtime::Window::keepOffScreen();
        display::nativeStage().window().setSize({1920, 1080});
        stage = make<display::GpuStage>(display::nativeStage());
        // The stage advances on ENTER_FRAME, which frame() dispatches by hand.
        frames().on(Frames::ENTER_FRAME, stage, &display::GpuStage::nextFrame);
        theme = make<LumetraTheme>(*stage, false);
        canvas = stage->addChild(make<drawcanvas::DrawCanvas>(2048));
        registerDrawingTypes();
        for (int i = 0; i < count; ++i) {
            auto memento = make<RectangleMemento>();
            // Rows of 25, 70 apart across and 45 down. With 500 shapes the last, number 499, is in
            // column 24 and row 19, at x 1780 and y 955. At 120 by 80 the rectangles overlap their
            // neighbours.
            memento->x = 100 + (i % 25) * 70;
            memento->y = 100 + (i / 25) * 45;
            memento->width = 120;
            memento->height = 80;
            memento->rotation = 0;
            memento->fillColor = 0x003569;
            // The fill is fully transparent, so only the outline shows.
            memento->fillAlpha = 0;
            memento->strokeThickness = 4;
            memento->strokeColor = 0x00203F;
            memento->strokeAlpha = 1;
            const auto command = make<CMDNewShape>();
            command->setShapeType(ShapeTypes::RECTANGLE);
            command->setShapeId(QStringLiteral("RectangleObject_%1").arg(i));
            command->setCanvasId(canvas->remoteId());
            command->setSettings(memento);
            command->setIsSender(true);
            drawcanvas::CanvasCommandManager::execute(command);
        }
        // The middle one by number: 250 of 500, or 0 when there is a single shape.
        moved = as<RectangleObject>(ShapeCommand::shapeNamed(QStringLiteral("RectangleObject_%1").arg(count / 2)));
        // These frames run before the timed loop, so work that waits for a frame can be done
        // outside it.
        for (int i = 0; i < 5; ++i)
            frame();
    }
    // The canvas leaves the stage before it is disposed, the stage goes after it, and the globals
    // are reset last because the steps before may still use them.
    ~Board() {
        canvas->removeFromParent();
        canvas->dispose();
        NotificationCenter::dispatchEvent({}, drawcanvas::DrawCanvasNotificationType::DISPOSE_ALL);
        stage->dispose();
        resetGlobals();
    }
    static void frame() {
        frames().dispatch(Frames::ENTER_FRAME);
        frames().dispatch(Frames::EXIT_FRAME);
    }

    // Declared first, so virtual time is in force before the constructor builds the stage and
    // lasts until the other members are gone.
    VirtualTime time;
    Ref<display::GpuStage> stage;
    Ref<LumetraTheme> theme;
    Ref<drawcanvas::DrawCanvas> canvas;
    Ref<RectangleObject> moved;
};

void moveOneAmong(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    double step = 1;
    // The sign flips on each pass, so the shape steps by -3, then by 3, and stays near its place
    // however long the loop runs.
    for (auto _ : state) {
        step = -step;
        board.moved->setX(board.moved->x() + step * 3);
        board.moved->applyTransformation(board.moved->shapeMemento(), false);
        Board::frame();
    }
    // An inverted rate gives measured time divided by the time that as many frames have. If 1000
    // steps take 1 s, the value is 1000 × 33.3 / 1000 = 33.3, and 1 / 33.3 gives 0.03, or 3 % of a
    // frame.
    state.counters["share of a frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * FrameMilliseconds / 1000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The board with one shape is the baseline that shows what the other 499 add.
BENCHMARK(moveOneAmong)->Arg(500)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Takes the benchmark flags out of the arguments before the application reads them.
    benchmark::Initialize(&argc, argv);
    const runtime::Application application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
