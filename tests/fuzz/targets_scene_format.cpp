#include "fuzz/targets.h"
#include "scene_format/hostile_scenes.h"

#include "platform/core/time_sources.h"
#include "platform/engine/light.h"
#include "platform/engine/line_set.h"
#include "platform/engine/mesh.h"
#include "platform/engine/primitives.h"
#include "platform/engine/view.h"
#include "platform/engine/wireframes.h"
#include "scene_format/encoder.h"
#include "scene_format/scene_document.h"
#include "scene_format/settings.h"

namespace lm::test {
namespace {

using namespace engine;
using namespace scene;

/// Loads the bytes as a lesson's scene, which runs the parser, the loader and the mirroring of what it made, with
/// the program's own bounds.
void readSceneFileAsTheProgramDoes(const QByteArray& input) {
    VirtualTime time;
    auto document = make<SceneDocument>(*make<View>());
    bool ended = false;
    document->loadAWD(input, {.loaded = [&] { ended = true; }, .failed = [&](const QString&) { ended = true; }});
    for (int step = 0; step < 100000 && !ended; ++step)
        time.advance(1ms);
    if (!ended)
        qFatal("A scene file's load neither completed nor failed");
    document->addDocumentToScene();
    document->clear();
}

/// The same with a budget small enough that everything a file may make stays far below the fuzzer's memory limit.
void readSceneFile(const QByteArray& input) {
    sceneFormatSettings->maxSceneMemory = 64 * 1024 * 1024;
    readSceneFileAsTheProgramDoes(input);
}

QByteArrayList sceneFileSeeds() {
    auto view = make<View>();
    const Ref<Scene>& scene = view->scene();
    auto sun = make<DirectionalLight>();
    sun->extra.set("uid", "sun");
    scene->addChild(sun);
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(0x80FF0000);
    auto material = make<TextureMaterial>(make<Texture>(picture));
    material->setLightPicker(make<LightPicker>(std::vector<Ref<Light>>{sun}));
    auto container = make<Node>();
    container->addChild(make<Mesh>(make<CubeGeometry>(), material));
    container->addChild(make<Mesh>(make<CapsuleGeometry>(), make<ColorMaterial>(0x00FF00)));
    scene->addChild(container);
    scene->addChild(make<WireframePlane>());
    auto lines = make<LineSet>();
    lines->addLine({{0, 0, 0}, {1, 1, 1}});
    scene->addChild(lines);

    auto document = make<SceneDocument>(*view);
    document->loadSceneToDocument();
    QByteArrayList seeds;
    for (const auto& [compression, streaming, storage] :
         {std::tuple{"LZMA", false, "Precision"}, {"DEFLATE", true, "Size"}, {"UNCOMPRESSED", false, "Size"}}) {
        DocumentModel model(document->document());
        model.globalOptions()->compression = compression;
        model.globalOptions()->streaming = streaming;
        model.globalOptions()->matrixStorage = model.globalOptions()->geometryStorage = storage;
        QByteArray bytes;
        make<LM_AWDEncoder>()->encode(model, bytes);
        seeds << bytes;
    }
    return seeds;
}

/// Many blocks each an LZMA stream of zeros of its own, in a streaming file: what they grow to counts together.
QByteArray streamedZeros(int blocks, qsizetype each) {
    const QByteArray zeros = codec::compress(QByteArray(each, '\0'), codec::Compression::Lzma);
    std::vector<scene::test::Block> list;
    for (std::uint32_t id = 1; id <= std::uint32_t(blocks); ++id)
        list.push_back({id, 0, 200, 0x18, zeros});
    return scene::test::sceneFile(1, list);
}

QByteArrayList largestSceneFiles() {
    using namespace scene::test;
    // The flat scenes stay at a few thousand objects: letting go of them removes each from its parent's list.
    return {containerScene(20000, true),  containerScene(16000, true),
            containerScene(4000, false),  lightScene(4000),
            wrappedShadowScene(20000),    zeroScene(64 << 20),
            streamedZeros(4000, 1 << 16), textureScene(1000, true),
            textureScene(230, false),     cubeScene(40)};
}

// No scene file under a megabyte may take more than 256 MB under the tight budget; under the program's own, which
// lets a scene build 512 MiB, none may take more than 640 MB.
const FuzzTargets SceneTargets{
    "scene_format",
    {{"scene_file", readSceneFile, sceneFileSeeds, largestSceneFiles, {160.0 * 1024 * 1024, 96, 8, 2e-4}},
     {"scene_file_program_bounds",
      readSceneFileAsTheProgramDoes,
      sceneFileSeeds,
      largestSceneFiles,
      {640.0 * 1024 * 1024, 96, 16, 2e-4}}}};

} // namespace
} // namespace lm::test
