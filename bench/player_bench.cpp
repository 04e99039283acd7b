// What a seek of the player costs the scene: the playhead moved to any of 1800 frames of 200 moving objects, as a scrub
// or a jump hands it on, against restoring the next frame as playback does once a tick.

#include "animator/codec/animation_encoder.h"
#include "platform/core/global.h"
#include "platform/engine/mesh.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace lm;
using namespace lm::animator;

constexpr int Frames = 1800;
constexpr int Moving = 200;

/// A recording of every object moving and turning in every frame, decoded as a lesson is before it plays.
struct Lesson {
    Lesson() {
        for (int i = 0; i < Moving; ++i) {
            auto mesh = make<engine::Mesh>();
            mesh->setName("part");
            nodes.push_back(mesh);
        }
        AnimationEncoderV001 writer;
        writer.parseObjects(nodes);
        for (int frame = 1; frame < Frames; ++frame) {
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                nodes[i]->moveTo(frame * 0.01 + i, std::sin(frame * 0.05) * 3, i * 0.5);
                nodes[i]->setRotationY(frame * 0.2);
            }
            writer.saveFrameState(frame);
        }
        reader.decode(writer.encode());
        reader.parseObjects(nodes);
    }
    static Lesson& lesson() {
        static Lesson shared;
        return shared;
    }

    std::vector<Ref<engine::Node>> nodes;
    AnimationEncoderV001 reader;
};

void restoreNextFrame(benchmark::State& state) {
    auto& lesson = Lesson::lesson();
    int frame = 1;
    for (auto _ : state) {
        lesson.reader.restoreFrameState(frame);
        frame = frame % (Frames - 1) + 1;
    }
}
BENCHMARK(restoreNextFrame)->Unit(benchmark::kMicrosecond);

void seekAnyFrame(benchmark::State& state) {
    auto& lesson = Lesson::lesson();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> anyFrame(1, Frames - 1);
    for (auto _ : state)
        lesson.reader.restoreFrameState(anyFrame(random));
}
BENCHMARK(seekAnyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    lm::resetGlobals();
}
