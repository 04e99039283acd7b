// What the scene recorder costs per rendered frame: capturing one frame of 500 moving objects through its tick, against
// the 33 ms that a frame lasts at 30 frames a second, and what a frame in which nothing moved adds to the recording.

#include "animator/codec/animation_data.h"
#include "animator/controller/scene_animation.h"
#include "animator/recorder/scene_animation_recorder.h"
#include "platform/core/global.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/native_stage.h"
#include "platform/engine/mesh.h"
#include "platform/engine/view.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/window.h"
#include "theme/lumetra_theme.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lm;
using namespace lm::animator;

struct Scene {
    explicit Scene(int count) {
        for (int i = 0; i < count; ++i) {
            auto mesh = make<engine::Mesh>();
            mesh->setName("part");
            view->scene()->addChild(mesh);
            meshes.push_back(mesh);
        }
        recorder->initialize();
    }
    void move(int frame) {
        for (std::size_t i = 0; i < meshes.size(); ++i) {
            meshes[i]->moveTo(frame * 0.01 + double(i), std::sin(frame * 0.05) * 3, double(i) * 0.5);
            meshes[i]->setRotationY(frame * 0.2);
        }
    }
    /// The bytes of every stored timeline, as the next save would write them.
    qsizetype timelineBytes() const {
        const auto record = recorder->animation()->aniData();
        record->encode();
        qsizetype bytes = 0;
        for (const auto& [uid, animable] : record->animableList())
            bytes += animable->serializedData.size();
        record->wipeSerializedData();
        return bytes;
    }

    Ref<engine::View> view = make<engine::View>();
    std::vector<Ref<engine::Mesh>> meshes;
    Ref<SceneAnimationRecorder> recorder = make<SceneAnimationRecorder>(view);
};

void recorderTickOf500(benchmark::State& state) {
    Scene scene(500);
    scene.recorder->record();
    int frame = 0;
    for (auto _ : state) {
        scene.move(++frame);
        scene.recorder->tick();
        if (scene.recorder->status() != SceneAnimationRecorder::STATUS_RECORDING) {
            // The recording is full: begin another.
            state.PauseTiming();
            scene.recorder->animation()->eraseAnimation();
            scene.recorder->record();
            state.ResumeTiming();
        }
    }
    // The time of one tick as a share of a frame's 1/30 s: at most 0.1.
    state.counters["frame_share"] =
        benchmark::Counter(1.0 / 30, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(recorderTickOf500)->Unit(benchmark::kMicrosecond);

void recorderStillFrameBytes(benchmark::State& state) {
    Scene scene(200);
    scene.recorder->record();
    for (int frame = 0; frame < 30; ++frame) {
        scene.move(frame);
        scene.recorder->tick();
    }
    for (auto _ : state) {
        state.PauseTiming();
        const qsizetype before = scene.timelineBytes();
        scene.recorder->tick();
        const qsizetype after = scene.timelineBytes();
        const auto objects = scene.recorder->animation()->aniData()->animableList().size();
        state.counters["bytes_per_object"] = double(after - before) / double(objects);
        state.ResumeTiming();
    }
}
BENCHMARK(recorderStillFrameBytes)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The recorder sets up the label editor, whose text fields take the application's fonts and the theme's assets.
    const runtime::Application application(argc, argv);
    runtime::Window::keepOffScreen();
    const auto stage = make<display::GpuStage>(display::nativeStage());
    const auto theme = make<LumetraTheme>(*stage, false);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stage->dispose();
    lm::resetGlobals();
}
