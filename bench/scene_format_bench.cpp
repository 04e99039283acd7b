// What loading and writing a lesson's 3D scene cost, beside what decompressing and compressing its bytes alone cost.
// The scene has 200 meshes of 2,500 triangles each, every one with a geometry of its own: 500,000 triangles.

#include "platform/codec/compression.h"
#include "platform/core/global.h"
#include "platform/core/time_sources.h"
#include "platform/engine/asset_loading.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh.h"
#include "platform/engine/view.h"
#include "scene_format/encoder.h"
#include "scene_format/scene_document.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstring>
#include <malloc.h>

namespace {

using namespace lm;
using namespace lm::engine;
using namespace lm::scene;

constexpr int MESHES = 200;
constexpr int COLUMNS = 50, ROWS = 25; // 2 × 50 × 25 = 2,500 triangles a mesh

/// A rippled grid, so that no two meshes' numbers are alike.
Ref<Geometry> grid(int seed) {
    std::vector<float> positions, normals, uvs;
    std::vector<std::uint32_t> indices;
    for (int row = 0; row <= ROWS; ++row) {
        for (int column = 0; column <= COLUMNS; ++column) {
            const float x = float(column) / COLUMNS, y = float(row) / ROWS;
            positions.insert(positions.end(), {x * 10, y * 5, std::sin(x * 7 + float(seed)) * std::cos(y * 5)});
            normals.insert(normals.end(), {0, 0, -1});
            uvs.insert(uvs.end(), {x, y});
            if (row < ROWS && column < COLUMNS) {
                const auto at = std::uint32_t(row * (COLUMNS + 1) + column), below = at + COLUMNS + 1;
                indices.insert(indices.end(), {at, below + 1, below, at, at + 1, below + 1});
            }
        }
    }
    auto geometry = make<Geometry>();
    geometry->addSubGeometry(make<SubGeometry>(share(std::move(positions)), share(std::move(normals)),
                                               share(std::move(uvs)), share(std::move(indices))));
    return geometry;
}

struct Sample {
    Ref<View> view = make<View>();
    Ref<SceneDocument> document;

    Sample() {
        auto material = make<ColorMaterial>(0x3366CC);
        for (int index = 0; index < MESHES; ++index) {
            auto mesh = make<Mesh>(grid(index), material);
            mesh->moveTo(index % 20 * 12, index / 20 * 6, 0);
            mesh->extra.set("uid", QString("mesh%1").arg(index));
            view->scene()->addChild(mesh);
        }
        document = make<SceneDocument>(*view);
        document->loadSceneToDocument();
    }

    QByteArray encoded() const {
        DocumentModel model(document->document());
        QByteArray bytes;
        make<LM_AWDEncoder>()->encode(model, bytes);
        return bytes;
    }
};

Sample& sample() {
    static Sample made;
    return made;
}

const QByteArray& file() {
    static const QByteArray bytes = sample().encoded();
    return bytes;
}

/// The bytes that the heap holds now.
double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

/// The floor for loading: the body decompressed, and every vertex stream copied once into arrays of the engine's width.
void DecompressAndCopy(benchmark::State& state) {
    const QByteArray& bytes = file();
    for (auto _ : state) {
        const QByteArray body = codec::decompress(bytes.mid(12), codec::Compression::Lzma);
        std::vector<float> streams;
        streams.reserve(std::size_t(body.size()) / 8);
        for (qsizetype at = 0; at + 8 <= body.size(); at += 8) {
            double value;
            std::memcpy(&value, body.constData() + at, 8);
            streams.push_back(float(value));
        }
        benchmark::DoNotOptimize(streams.data());
    }
    state.counters["decompressed_MB"] =
        double(codec::decompress(bytes.mid(12), codec::Compression::Lzma).size()) / (1024 * 1024);
}

/// Loads the file as a lesson does. Its peak is the most that the heap held beyond what it held before, looked at
/// after every block: a slice of no time reads one block.
void Load(benchmark::State& state) {
    const QByteArray& bytes = file();
    AssetLibrary::instance("AWDLOADER_NAMESPACE")->sliceMilliseconds = -1;
    double peak = 0;
    for (auto _ : state) {
        VirtualTime time;
        const double before = heapInUse();
        auto document = make<SceneDocument>(*make<View>());
        bool loaded = false;
        document->loadAWD(bytes, {.loaded = [&] { loaded = true; }});
        while (!loaded) {
            time.advance(1ms);
            peak = std::max(peak, (heapInUse() - before) / (1024 * 1024));
        }
        benchmark::DoNotOptimize(document->document()->scene->size());
        state.PauseTiming();
        document->clear();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
}

/// A scene of `count` containers or point lights side by side, each with an id of its own, as the encoder writes it.
QByteArray manyObjects(int count, bool lights) {
    auto view = make<View>();
    for (int index = 0; index < count; ++index) {
        Ref<Node> node = lights ? Ref<Node>(make<PointLight>()) : make<Node>();
        node->extra.set("uid", QString("n%1").arg(index));
        view->scene()->addChild(node);
    }
    auto document = make<SceneDocument>(*view);
    document->loadSceneToDocument();
    DocumentModel model(document->document());
    QByteArray bytes;
    make<LM_AWDEncoder>()->encode(model, bytes);
    return bytes;
}

/// Loading grows with the objects that a scene holds: the complexity that this reports is the proof, where a lookup
/// that searched the scene for each object would show as N².
void LoadMany(benchmark::State& state) {
    const QByteArray bytes = manyObjects(int(state.range(0)), state.range(1) != 0);
    AssetLibrary::instance("AWDLOADER_NAMESPACE")->sliceMilliseconds = -1;
    for (auto _ : state) {
        VirtualTime time;
        auto document = make<SceneDocument>(*make<View>());
        bool loaded = false;
        document->loadAWD(bytes, {.loaded = [&] { loaded = true; }});
        while (!loaded)
            time.advance(1ms);
        benchmark::DoNotOptimize(document->document()->scene->size());
        state.PauseTiming();
        document->clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

/// The floor for writing: the body compressed alone.
void Compress(benchmark::State& state) {
    const QByteArray body = codec::decompress(file().mid(12), codec::Compression::Lzma);
    for (auto _ : state)
        benchmark::DoNotOptimize(codec::compress(body, codec::Compression::Lzma).size());
}

void Encode(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(sample().encoded().size());
    state.counters["file_MB"] = double(file().size()) / (1024 * 1024);
}

BENCHMARK(DecompressAndCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadMany)
    ->ArgsProduct({{500, 2000, 8000}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN)
    ->Name("LoadMany/containers");
BENCHMARK(LoadMany)
    ->ArgsProduct({{500, 2000, 8000}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN)
    ->Name("LoadMany/lights");
BENCHMARK(Compress)->Unit(benchmark::kMillisecond);
BENCHMARK(Encode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    lm::resetGlobals();
    return 0;
}
