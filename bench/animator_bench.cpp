// What recording and storing lesson animations costs: writing and reading 1800 frames of 200 moving objects against
// compressing and expanding the same bytes alone, and capturing one frame of 500 objects.

#include "animator/codec/animation_encoder.h"
#include "platform/codec/amf3.h"
#include "platform/codec/compression.h"
#include "platform/core/global.h"
#include "platform/engine/mesh.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lm;
using namespace lm::animator;

// Frames also bounds the frame numbers in captureFrameOf500, which empties its encoder on reaching
// it.
constexpr int Frames = 1800;
constexpr int Moving = 200;

std::vector<Ref<engine::Node>> objects(int count) {
    std::vector<Ref<engine::Node>> nodes;
    for (int i = 0; i < count; ++i) {
        auto mesh = make<engine::Mesh>();
        mesh->setName("part");
        nodes.push_back(mesh);
    }
    return nodes;
}

/// A recording of every object moving and turning in every frame.
struct Recording {
    // The member initialisers have already made the nodes when this body runs. The loop saves
    // frames 1 to 1799, each after all nodes have moved: in frame 1, object 2 stands at x 2.01, y
    // about 0.15 and z 1.
    Recording() {
        encoder.parseObjects(nodes);
        for (int frame = 1; frame < Frames; ++frame) {
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                nodes[i]->moveTo(frame * 0.01 + i, std::sin(frame * 0.05) * 3, i * 0.5);
                nodes[i]->setRotationY(frame * 0.2);
            }
            encoder.saveFrameState(frame);
        }
        // The plain AMF3 bytes are taken first and the serialized data is wiped before
        // encoder.encode() makes the compressed form, so both byte arrays come from the same
        // frames.
        encoder.data()->encode();
        uncompressed = codec::encodeAmf3(encoder.data());
        encoder.data()->wipeSerializedData();
        compressed = encoder.encode();
    }

    std::vector<Ref<engine::Node>> nodes = objects(Moving);
    AnimationEncoderV001 encoder;
    QByteArray uncompressed;
    QByteArray compressed;
};

// Built on the first call and then shared. The benchmarks call this before their loops, so the
// cost of building stays out of their times.
Recording& recording() {
    static Recording shared;
    return shared;
}

void encodeRecording(benchmark::State& state) {
    auto& shared = recording();
    for (auto _ : state)
        benchmark::DoNotOptimize(shared.encoder.encode());
    state.counters["bytes"] = double(shared.compressed.size());
}
BENCHMARK(encodeRecording)->Unit(benchmark::kMillisecond);

// Compresses the bytes that were kept uncompressed, so the gap to encodeRecording is what building
// those bytes costs.
void compressAlone(benchmark::State& state) {
    auto& shared = recording();
    for (auto _ : state)
        benchmark::DoNotOptimize(codec::compress(shared.uncompressed, codec::Compression::Lzma));
}
BENCHMARK(compressAlone)->Unit(benchmark::kMillisecond);

void decodeRecording(benchmark::State& state) {
    auto& shared = recording();
    // Each pass uses a new reader, so its construction and destruction are timed along with the
    // decoding.
    for (auto _ : state) {
        AnimationEncoderV001 reader;
        reader.decode(shared.compressed);
        reader.parseObjects(shared.nodes);
        benchmark::DoNotOptimize(reader.totalFrames());
    }
}
BENCHMARK(decodeRecording)->Unit(benchmark::kMillisecond);

void decompressAlone(benchmark::State& state) {
    auto& shared = recording();
    for (auto _ : state)
        benchmark::DoNotOptimize(codec::decompress(shared.compressed, codec::Compression::Lzma));
}
BENCHMARK(decompressAlone)->Unit(benchmark::kMillisecond);

void captureFrameOf500(benchmark::State& state) {
    const auto nodes = objects(500);
    AnimationEncoderV001 encoder;
    encoder.parseObjects(nodes);
    int frame = 1;
    for (auto _ : state) {
        for (const auto& node : nodes)
            node->setX(frame);
        encoder.saveFrameState(frame++);
        // After frame 1799 is saved the counter reaches 1800, and the states are dropped with the
        // clock stopped, which bounds the memory however many iterations run. The first round
        // starts at frame 1, later ones at 0.
        if (frame == Frames) {
            state.PauseTiming();
            encoder.clearFrameStates();
            frame = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(captureFrameOf500)->Unit(benchmark::kMicrosecond);

// Nothing moves here, so the growth of the first object's serialized data between two encodings is
// what one more frame of a still object takes.
void stillFrameBytes(benchmark::State& state) {
    const auto nodes = objects(100);
    AnimationEncoderV001 encoder;
    encoder.parseObjects(nodes);
    for (auto _ : state) {
        // The clock is stopped around the whole measurement: the result is the counter, not the
        // time. Each pass overwrites it, so the last of the five is reported.
        state.PauseTiming();
        encoder.data()->encode();
        const qsizetype before = encoder.data()->animableList().front().second->serializedData.size();
        encoder.saveFrameState(int(encoder.totalFrames()) + 1);
        encoder.data()->encode();
        const qsizetype after = encoder.data()->animableList().front().second->serializedData.size();
        state.counters["bytes_per_object"] = double(after - before);
        state.ResumeTiming();
    }
}
BENCHMARK(stillFrameBytes)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    lm::resetGlobals();
}
