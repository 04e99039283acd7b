// What a frame of a table of labelled cubes costs at 1920 × 1080. Each painted scene adds to the one before; the last
// puts a translucent, lit box in front of the table, as a selected element's is.

#include "platform/core/global.h"
#include "platform/core/time_sources.h"
#include "platform/display/native_stage.h"
#include "platform/engine/mesh.h"
#include "platform/engine/primitives.h"
#include "platform/engine/render/gpu_cache.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/shared_context.h"
#include "platform/engine/view.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/graphics.h"
#include "platform/runtime/window/offscreen_context.h"
#include "platform/runtime/window/window.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLPaintDevice>
#include <benchmark/benchmark.h>

namespace {

using namespace lm;
using namespace lm::engine;

constexpr QSize SCREEN(1920, 1080);
// The distance between cube centres; cubes 4 wide leave a gap of 0.2.
constexpr double CELL = 4.2;

// The order matters: Table compares with >=, so a value brings its own content and that of the
// values before it.
enum Content { Empty, Backdrop, Cubes, CubesAndGrid, CubesGridAndWalls };

// The painter must end before the texture is made, since the image is complete only then.
Ref<Texture> painted(int size, const QColor& fill, const std::function<void(QPainter&)>& paint) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return make<Texture>(image);
}

// A scene under virtual time, whose frames run only when runFrame() asks for them. The shared
// context announces a frame, the view renders in answer, and frame() gives the result, which
// paint() hands to the renderer while logic() leaves it unpainted.
class Table {
public:
    explicit Table(std::int64_t content) {
        runtime::Window::keepOffScreen();
        runtime::mainWindow().setSize(SCREEN);
        _context = make<SharedContext>(display::nativeStage());
        display::nativeStage().addChild(_view);
        _view->setContext(_context);
        _view->setShareContext(true);
        _view->camera()->setPosition({-15, 13, -55});
        _view->camera()->lookAt({0, 0, 0});
        _context->on(SharedContext::ENTER_FRAME, _view, [this] { _view->render(); });
        if (content >= Backdrop)
            addBackdrop();
        if (content >= Cubes)
            addCubes();
        if (content >= CubesAndGrid)
            addGrid();
        if (content >= CubesGridAndWalls)
            addWalls();
    }
    // Runs before the members are destroyed, so the context is disposed while the view and the
    // cubes still exist.
    ~Table() {
        _context->dispose();
        resetGlobals();
    }

    const Frame& frame() const { return _context->frame(); }

    // When moving, each cube switches between z 0 and 0.1, so its position changes in every frame
    // without drifting away. When not, the cubes are left untouched and only time advances.
    void runFrame(bool moving) {
        for (const Ref<Node>& cube : _cubes) {
            if (moving)
                cube->setZ(cube->z() == 0 ? 0.1 : 0);
        }
        _time.advanceFrames();
    }

private:
    void addBackdrop() {
        _view->setBackground(painted(256, Qt::white, [](QPainter& painter) {
            QLinearGradient sky(0, 0, 0, 256);
            sky.setStops({{0, Qt::white}, {1, Qt::gray}});
            painter.fillRect(0, 0, 256, 256, sky);
        }));
    }

    void addCubes() {
        const auto sun = make<DirectionalLight>(Vector3(4, -8, 10));
        const auto headLight = make<PointLight>();
        sun->setAmbient(0.2);
        sun->setSpecular(0.5);
        headLight->setDiffuse(0);
        headLight->setRadius(10);
        headLight->setFallOff(40);
        // As a child of the camera the light moves with it. Its diffuse part is zero, so it does
        // not add to the plain shading from the sun.
        _view->camera()->addChild(headLight);
        _lights = make<LightPicker>(std::vector<Ref<Light>>{sun, headLight});
        // All 120 meshes share these two shapes. The blend weight of 3/19 gives a depth of 1 + (20
        // - 1) × 3/19 = 4, which makes them true cubes.
        const auto shallow = make<CubeGeometry>(CubeShape{4, 4, 1}), deep = make<CubeGeometry>(CubeShape{4, 4, 20});
        for (int index = 0; index < 120; ++index) {
            // Each cube has a texture of its own, so the textures cannot be shared between draws.
            // The hue goes from 0 to 357, within the range that QColor accepts.
            const auto material =
                make<TextureMaterial>(painted(256, QColor::fromHsv(index * 3, 180, 200), [index](QPainter& painter) {
                    painter.setFont(QFont("Liberation Sans", 64));
                    painter.setPen(Qt::white);
                    painter.drawText(QRect(20, 20, 236, 236), QString("%1\nMg").arg(index));
                }));
            material->setLightPicker(_lights);
            const auto mesh = make<Mesh>(shallow, material);
            mesh->setVertexBlend(make<VertexBlend>(shallow, deep));
            mesh->vertexBlend()->setWeight(3.0 / 19);
            // The mesh sits in a plain node, and it is this node that is placed here and moved by
            // runFrame().
            const Ref<Node> cube = _cubes.emplace_back(make<Node>());
            cube->addChild(mesh);
            // Rows of 18, centred across. Cube 0 is at x -35.7 and y 12.6; cube 119, in column 11
            // of row 6, is at x 10.5 and y -12.6. The last row holds only 12.
            cube->moveTo((index % 18 - 8.5) * CELL, (3 - index / 18) * CELL, 0);
            _view->scene()->addChild(cube);
        }
    }

    /// Over about a third of the screen, within reach of the head light.
    void addWalls() {
        const auto material = make<ColorMaterial>(0x6A5ACD, 0.7);
        // addCubes() makes the light picker, so it must have run first; the order of Content sees
        // to that.
        material->setLightPicker(_lights);
        const auto walls = make<Mesh>(make<CubeGeometry>(CubeShape{24, 24, 24}), material);
        // Between the camera at z -55 and the cubes near z 0. Turned by 20 degrees, the box
        // reaches about 15.4 either way, from z -45.4 to -14.6, so it touches neither.
        walls->moveTo(0, 0, -30);
        walls->setRotationY(20);
        _view->scene()->addChild(walls);
    }

    void addGrid() {
        const auto material = make<TextureMaterial>(painted(64, Qt::transparent, [](QPainter& painter) {
            painter.setPen(QPen(QColor(0, 0, 0, 60), 3));
            painter.drawRect(0, 0, 64, 64);
        }));
        // The texture coordinates run far beyond 1, so the tile has to repeat, and the translucent
        // lines on a transparent ground need blending.
        material->setRepeat(true);
        material->setAlphaBlending(true);
        // The plane measures 1260 by 630, and 300 by 150 repeats make one tile exactly one cell of
        // 4.2.
        const auto plane = make<PlaneGeometry>(PlaneShape{300 * CELL, 150 * CELL, 10, 10});
        plane->scaleUV(300, 150);
        const auto floor = make<Mesh>(plane, material), wall = make<Mesh>(plane, material);
        // Floor and wall meet in one edge: the floor reaches back to z -312.9 + 315 = 2.1, where
        // the wall stands, and the wall reaches down to y 300.3 - 315 = -14.7, the height of the
        // floor.
        floor->moveTo(0, -14.7, -312.9);
        wall->moveTo(0, 300.3, 2.1);
        wall->setRotationX(-90);
        _view->scene()->addChild(floor);
        _view->scene()->addChild(wall);
    }

    // Declared first, so it is in place before the context and the view are made and is destroyed
    // after them.
    VirtualTime _time;
    Ref<SharedContext> _context;
    Ref<View> _view = make<View>();
    std::vector<Ref<Node>> _cubes;
    Ref<LightPicker> _lights;
};

// Measures frames without any painting; the table is built before the clock starts.
void logic(benchmark::State& state, bool moving) {
    Table table(CubesAndGrid);
    for (auto _ : state)
        table.runFrame(moving);
}
BENCHMARK_CAPTURE(logic, still, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(logic, every_cube_moving, true)->Unit(benchmark::kMillisecond);

/// Disposing a scene lets its nodes go in time that grows with their number: the complexity that this reports is the
/// proof, where a search of the child list for each node that leaves would show as N².
void DisposeMany(benchmark::State& state) {
    for (auto _ : state) {
        // Building the scene is left out of the time. The scene is also released at the end of the
        // pass, with the clock running.
        state.PauseTiming();
        const auto scene = make<Scene>();
        for (std::int64_t index = 0; index < state.range(0); ++index)
            scene->addChild(make<Node>());
        state.ResumeTiming();
        scene->dispose();
    }
    state.SetComplexityN(state.range(0));
}
// From 500 to 8000 nodes is a factor of 16: linear work takes about 16 times as long, quadratic
// work about 256 times.
BENCHMARK(DisposeMany)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void paint(benchmark::State& state, Content content) {
    // Needs a current context before any OpenGL object is made; without one the benchmark is
    // skipped with an error. Declared first, it also outlives the framebuffers and the cache.
    runtime::OffscreenContext context;
    if (!runtime::graphicsInfo() || !context.makeCurrent())
        return state.SkipWithError("This machine has no OpenGL 3.3.");
    QOpenGLExtraFunctions& gl = *QOpenGLContext::currentContext()->extraFunctions();
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setSamples(runtime::MultisampleCount);
    // The scene is painted into the multisampled buffer, and the blit resolves it into the plain
    // one.
    QOpenGLFramebufferObject samples(SCREEN, format), picture(SCREEN);
    QOpenGLPaintDevice device(SCREEN);
    GpuCache cache(gl);

    Table table(content);
    const auto paintOnce = [&] {
        table.runFrame(true);
        samples.bind();
        paintFrame(table.frame(), {device, SCREEN, 1}, cache);
        QOpenGLFramebufferObject::blitFramebuffer(&picture, &samples);
        // Waits until the drawing is complete; otherwise the time could cover little more than
        // issuing the commands.
        gl.glFinish();
    };
    paintOnce(); // uploads and compiles
    for (auto _ : state)
        paintOnce();
    // Releases the cache while the context is still there. The locals then go in reverse order,
    // the table first and the context last.
    cache.release();
}

/// A software renderer works on threads of its own.
void onAllThreads(benchmark::internal::Benchmark* run) {
    // Process CPU time counts the work of all threads, and real time decides how many iterations
    // run.
    run->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}
BENCHMARK_CAPTURE(paint, empty, Empty)->Apply(onAllThreads);
BENCHMARK_CAPTURE(paint, backdrop, Backdrop)->Apply(onAllThreads);
BENCHMARK_CAPTURE(paint, cubes, Cubes)->Apply(onAllThreads);
BENCHMARK_CAPTURE(paint, cubes_and_grid, CubesAndGrid)->Apply(onAllThreads);
BENCHMARK_CAPTURE(paint, cubes_grid_and_walls, CubesGridAndWalls)->Apply(onAllThreads);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Lives until main returns, so the windows and contexts of the benchmarks have an application
    // throughout.
    const runtime::Application application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
