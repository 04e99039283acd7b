// A lesson model playing, at 1920 × 1080 with 4× multisampling on the virtual clock: the sample lesson's first model
// (the atom, decoded from its file as the lesson module does), and a model of 200 lit meshes that all move and turn in
// every frame, recorded here. A frame is the playback step (the model's state at the playhead), the view's frame and
// a capture of the window; the floor is the same frame with the model hidden. Run several times: bench/run.sh.

#include "table_run.h"

#include "animator/controller/scene_animation.h"
#include "lessons/controller/lpl_controller.h"
#include "model/events/lpl_event.h"
#include "platform/core/frames.h"
#include "platform/engine/light.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"
#include "platform/engine/primitives.h"
#include "platform/engine/shared_context.h"
#include "platform/runtime/files.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/graphics.h"
#include "viewmanager/view_3d_layer.h"

namespace {

using namespace lm;
using namespace lm::bench;

constexpr int FRAMES = 180;

/// A window of the screen's size with one 3D view in it, drawn in every frame.
struct Lesson3D {
    Lesson3D() {
        runtime::Window::keepOffScreen();
        runtime::mainWindow().setBounds({{}, SCREEN});
        context = make<engine::SharedContext>(display::nativeStage());
        view = display::nativeStage().addChild(make<engine::View>());
        view->setContext(context);
        view->setBackgroundColor(0xDDE6F0);
        layer = make<View3DLayer>(view);
        context->on(engine::SharedContext::ENTER_FRAME, Owner::none(), [this] { layer->render(); });
        lm::frames().on(Frames::ENTER_FRAME, Owner::none(), [this] {
            if (playing)
                step();
        });
    }
    ~Lesson3D() {
        animation.reset();
        if (controller)
            controller->dispose();
        view->dispose();
        context->dispose();
        resetGlobals();
    }

    /// The lesson controller's playback step, looping.
    void step() {
        animation->restoreFrame(animation->control()->currentFrame());
        if (animation->control()->skipFrame() >= static_cast<int>(animation->totalFrames()))
            animation->control()->setCurrentFrame(0);
    }

    Sample frame() { return measuredFrame(time); }

    std::vector<Sample> frames(int count) {
        std::vector<Sample> samples;
        for (int index = 0; index < count; ++index)
            samples.push_back(frame());
        return samples;
    }

    /// The model hidden: clearing, the resolve and the read-back.
    std::vector<Sample> floorFrames(int count) {
        const bool wasPlaying = std::exchange(playing, false);
        std::vector<Ref<engine::Node>> hidden;
        for (const Ref<engine::Node>& node : view->scene()->children())
            if (node->visible()) {
                node->setVisible(false);
                hidden.push_back(node);
            }
        context->setReusesPicture(false);
        auto samples = frames(count);
        context->setReusesPicture(true);
        for (const Ref<engine::Node>& node : hidden)
            node->setVisible(true);
        playing = wasPlaying;
        return samples;
    }

    VirtualTime time;
    Ref<engine::SharedContext> context;
    Ref<engine::View> view;
    Ref<View3DLayer> layer;
    Ref<lessons::LPLController> controller;
    Ref<animator::SceneAnimation> animation;
    bool playing = false;
};

/// The sample atom, as the lesson module shows it from its file.
void loadAtom(Lesson3D& lesson) {
    lesson.controller = make<lessons::LPLController>(lesson.layer);
    auto loaded = std::make_shared<bool>(false);
    lesson.controller->on(LPLEvent::LPL_LOADED, Owner::none(), [loaded] { *loaded = true; });
    auto asset = make<lessons::LPLAssetBase>();
    asset->setId("praxel.female.atom");
    asset->setLplData(runtime::readFile(SAMPLE_LESSONS "/models/praxel.female.atom.lpl"));
    lesson.controller->loadLPL(asset);
    for (int waited = 0; !*loaded; ++waited) {
        if (waited > 2000)
            throw Error("lesson_play_bench: the atom did not load.");
        lesson.time.advance(5ms);
    }
    lesson.animation = lesson.controller->currentAni();
}

/// 200 lit cubes on a grid, each moving on its own circle and turning, in every one of 120 recorded frames.
void recordMovingMeshes(Lesson3D& lesson) {
    constexpr int MESHES = 200, RECORDED = 120;
    const auto sun = make<engine::DirectionalLight>(engine::Vector3(0.3, -0.6, 0.8));
    sun->setAmbient(0.3);
    const auto lights = make<engine::LightPicker>(std::vector<Ref<engine::Light>>{sun});
    const auto geometry = make<engine::CubeGeometry>(engine::CubeShape{1.2, 1.2, 1.2});
    std::vector<Ref<engine::Mesh>> meshes;
    for (int i = 0; i < MESHES; ++i) {
        const auto material = make<engine::ColorMaterial>(0x2050A0 + (i * 0x0B1307) % 0x5F5F5F);
        material->setLightPicker(lights);
        auto mesh = make<engine::Mesh>(geometry, material);
        mesh->setName("part" + QString::number(i));
        lesson.view->scene()->addChild(mesh);
        meshes.push_back(std::move(mesh));
    }
    // The camera is recorded with the scene.
    lesson.view->camera()->moveTo(0, 0, -32);
    lesson.animation = make<animator::SceneAnimation>(lesson.view);
    lesson.animation->loadSceneObjects();
    const auto place = [&](int frame) {
        for (int i = 0; i < MESHES; ++i) {
            const double angle = (frame * 3 + i * 17) * M_PI / 180;
            meshes[i]->moveTo((i % 20 - 9.5) * 2 + 0.5 * std::cos(angle), (i / 20 - 4.5) * 2 + 0.5 * std::sin(angle),
                              0);
            meshes[i]->setRotationY(frame * 3 + i);
            meshes[i]->setRotationX(frame * 2);
        }
    };
    for (int frame = 0; frame < RECORDED; ++frame) {
        place(frame);
        lesson.animation->saveFrameAt(frame);
    }
}

void measure(const char* name, const std::function<void(Lesson3D&)>& load) {
    Lesson3D lesson;
    load(lesson);
    lesson.frames(10); // uploads and compiles
    lesson.floorFrames(10);
    const auto floor = lesson.floorFrames(120);
    std::vector<double> floorTimes;
    for (const Sample& sample : floor)
        floorTimes.push_back(sample.frame());
    const double floorMedian = percentile(floorTimes, 0.5);
    std::printf("%s (%zu frames recorded)\n", name, lesson.animation->totalFrames());
    report("  floor (the model hidden)", floor, floorMedian);
    lesson.playing = true;
    const std::int64_t drawn = lesson.context->drawnFrameCount();
    report("  playing", lesson.frames(FRAMES), floorMedian);
    std::printf("  3D drawn in %lld of %d frames\n", static_cast<long long>(lesson.context->drawnFrameCount() - drawn),
                FRAMES);
    if (const QString folder = qEnvironmentVariable("LUMETRAS_SHOTS"); !folder.isEmpty())
        runtime::mainWindow().capture().save(folder + "/" + name + ".png");
}

} // namespace

int main(int argc, char** argv) {
    const runtime::Application application(argc, argv);
    try {
        if (!runtime::graphicsInfo())
            throw Error("lesson_play_bench: this machine has no OpenGL 3.3.");
        const int repetitions = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 1;
        for (int repetition = 0; repetition < repetitions; ++repetition) {
            measure("the sample atom", loadAtom);
            measure("200 moving meshes", recordMovingMeshes);
        }
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
