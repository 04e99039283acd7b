/*
 * Sends scenes through a full write and read and compares what comes back with what went in, then
 * tests the asset model on its own. In the first half a test typically fills the fixture's view,
 * turns it into bytes with recorded(), loads them with played() and calls addDocumentToScene()
 * before it looks at the container. Waiting for a load means stepping the fixture's virtual clock
 * until a callback reports the end. The later tests need neither view nor clock and check how
 * AssetsModel pairs engine objects with value objects, replaces placeholders and disposes.
 */
#include "scene_format/encoder.h"
#include "scene_format/scene_bytes.h"
#include "scene_format/scene_document.h"
#include "scene_format/settings.h"

#include "platform/core/time_sources.h"
#include "platform/engine/animation_data.h"
#include "platform/engine/animation_state.h"
#include "platform/engine/camera.h"
#include "platform/engine/defaults.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh.h"
#include "platform/engine/methods.h"
#include "platform/engine/primitives.h"
#include "platform/engine/sky_box.h"
#include "platform/engine/view.h"
#include "platform/engine/wireframes.h"

#include <QBuffer>

namespace lm::scene {
namespace {

using namespace engine;
using testing::ElementsAre;

/// A view's scene with a few of everything, mirrored and written as the lesson recorder does.
class Documents : public testing::Test {
protected:
    // The camera is moved off the origin so that its position can be recognised after a round
    // trip; it also adds one entry to the mirrored scene besides the objects a test puts there.
    Documents() {
        view = make<View>();
        view->camera()->moveTo(0, 0, -500);
    }

    // Mirrors the view as it stands at the moment of the call, so a test must finish building its
    // scene first. The assets are brought up to date before the document is wrapped in a model and
    // encoded. The compression set here is what RebuildTheWritersOptions expects to read back.
    QByteArray recorded(const std::function<bool(const Node&)>& criterion = nullptr) {
        auto document = make<SceneDocument>(*view);
        document->loadSceneToDocument(nullptr, criterion);
        document->updateAssets();
        DocumentModel model(document->document());
        model.globalOptions()->compression = "LZMA";
        QByteArray bytes;
        make<LM_AWDEncoder>()->encode(model, bytes);
        return bytes;
    }

    // Loads into a new document over a view of its own, so nothing from the fixture's view can be
    // mistaken for loaded content. A failed load counts as ended too: the reason reaches the
    // caller only through the failure pointer, and a test that passes none has to notice the
    // failure from the document's content.
    Ref<SceneDocument> played(const QByteArray& bytes, QString* failure = nullptr) {
        auto document = make<SceneDocument>(*make<View>());
        bool ended = false;
        document->loadAWD(bytes, {.loaded = [&] { ended = true; },
                                  .failed =
                                      [&](const QString& reason) {
                                          ended = true;
                                          if (failure)
                                              *failure = reason;
                                      }});
        // Each step moves the virtual clock by 1 ms, so a load gets at most 10 seconds of virtual
        // time. The bound turns a load that never reports back into a failed expectation instead
        // of an endless loop.
        for (int step = 0; step < 10000 && !ended; ++step)
            time.advance(1ms);
        EXPECT_TRUE(ended);
        return document;
    }

    // Declared before the view, so the clock is in place before the constructor body makes the
    // view and is destroyed after it.
    VirtualTime time;
    Ref<View> view;
};

TEST_F(Documents, MirrorLightsApartFromTheSceneAndGiveTheirDirectionInDegrees) {
    auto light = make<DirectionalLight>(Vector3(-1, 0, 0));
    view->scene()->addChild(light);
    auto mesh = make<Mesh>(make<CubeGeometry>(), make<ColorMaterial>(0xFF0000));
    view->scene()->addChild(mesh);
    auto label = make<Node>();
    // An unmirrored child of a mirrored mesh: the mesh must still appear in the document, but with
    // an empty list of children.
    label->setMirrored(false);
    mesh->addChild(label);

    auto document = make<SceneDocument>(*view);
    document->loadSceneToDocument();
    // The view's scene holds the light and the mesh, yet the document's scene lists the mesh and,
    // after it, the camera. The light is kept in a separate list.
    ASSERT_EQ(document->document()->scene->size(), 2u);
    EXPECT_TRUE(as<MeshVO>(document->document()->scene->front()));
    EXPECT_TRUE(as<CameraVO>(document->document()->scene->back()));
    EXPECT_TRUE(as<MeshVO>(document->document()->scene->front())->children->empty()) << "the label is left out";
    // Asking the asset map for a light that is already mirrored gives the value object that the
    // document lists, which is why the next line can look for that very pointer. The same object
    // is watched through the loop below.
    const auto lightVO = as<LightVO>(document->assets()->GetAsset(light));
    EXPECT_TRUE(holds(document->document()->lights, lightVO.get()));
    // The light points along −x. Azimuth runs from +z towards +x, so −x lies at −90 degrees, which
    // is written as 270.
    EXPECT_EQ(std::tuple(lightVO->elevationAngle, lightVO->azimuthAngle), std::tuple(0.0, 270.0));

    // Elevation is 90 for a light shining straight down and 0 for a level one. The last row is a
    // hair to the negative side of +z: its tiny negative angle is wrapped by a full turn and comes
    // out as exactly 360, not as 0.
    for (const auto& [direction, elevation, azimuth] : {std::tuple{Vector3(0, -1, 0), 90.0, 0.0},
                                                        {Vector3(1, 0, 0), 0.0, 90.0},
                                                        {Vector3(0, 0, -1), 0.0, 180.0},
                                                        {Vector3(-1e-9, 0, 1), 0.0, 360.0}}) {
        light->setDirection(direction);
        // Changing the light does not by itself count as mirrored; updateAssets() has to carry the
        // new direction into the existing value object before the angles are read.
        document->updateAssets();
        EXPECT_EQ(std::tuple(lightVO->elevationAngle, lightVO->azimuthAngle), std::tuple(elevation, azimuth));
    }
}

TEST_F(Documents, ComeBackWithTheirTreeCamerasAndUids) {
    auto container = make<Node>();
    container->extra.set("uid", "007");
    view->scene()->addChild(container);
    auto geometry = make<SphereGeometry>();
    auto red = make<ColorMaterial>(0xFF0000);
    // Both meshes share one geometry and one material and differ in their uid, so the test can
    // tell sharing from copying: two uids must come back, but a single geometry.
    for (const char* uid : {"a1", "a2"}) {
        auto mesh = make<Mesh>(geometry, red);
        mesh->extra.set("uid", uid);
        mesh->setPivot({1, 2, 3});
        container->addChild(mesh);
    }
    auto light = make<PointLight>();
    light->extra.set("uid", "lamp");
    light->moveTo(10, 20, 30);
    view->scene()->addChild(light);
    auto wire = make<WireframeSphere>(80, 24, 18, 0x00FF00, 2);
    wire->extra.set("uid", "w");
    view->scene()->addChild(wire);

    const Ref<SceneDocument> document = played(recorded());
    document->addDocumentToScene();
    const DocumentVO& loaded = *document->document();
    ASSERT_EQ(loaded.geometry->size(), 1u) << "two meshes over one geometry list it once";
    std::vector<QString> uids;
    // The asset map pairs loaded engine objects with their value objects. Objects without a uid,
    // such as the geometry and the material, are passed over, and the matcher below ignores order,
    // so the test does not depend on how the map is sorted.
    for (const auto& [object, asset] : document->assets()->getAssets()) {
        if (object->extra.contains("uid"))
            uids.push_back(object->extra.get("uid").toString());
    }
    EXPECT_THAT(uids, testing::UnorderedElementsAre("007", "a1", "a2", "lamp", "w"));
    ASSERT_EQ(document->cameras().size(), 1u);
    EXPECT_EQ(document->cameras().front()->position(), Vector3(0, 0, -500));
    // Loaded roots keep the order in which they were added: index 0 is the container with the two
    // meshes and index 1 is the wireframe.
    const auto& roots = document->container()->children();
    ASSERT_EQ(roots.size(), 2u) << "the container and the wireframe; the light went to the view's scene";
    EXPECT_EQ(roots[0]->children().size(), 2u);
    const auto mesh = as<Mesh>(roots[0]->children()[0]);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->pivot(), Vector3(1, 2, 3));
    EXPECT_EQ(as<ColorMaterial>(mesh->material())->color(), 0xFF0000u);
    // The wireframe must come back as a WireframeSphere with its construction parameters, not
    // merely as a set of lines.
    const auto sphere = as<WireframeSphere>(roots[1]);
    ASSERT_TRUE(sphere);
    EXPECT_EQ(std::tuple(sphere->radius, sphere->segmentsW, sphere->segmentsH), std::tuple(80.0, 24, 18));
}

// The loaded mesh must hold the engine's shared default material itself, compared by reference,
// and the document must not list a material for it.
TEST_F(Documents, GiveMeshesWithoutMaterialTheDefaultOne) {
    view->scene()->addChild(make<Mesh>(make<CubeGeometry>()));
    const Ref<SceneDocument> document = played(recorded());
    document->addDocumentToScene();
    const auto mesh = as<Mesh>(document->container()->children().front());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->material(), engine::defaultMaterial());
    EXPECT_TRUE(document->document()->materials->empty());
}

// Drives the loader directly, because the options read from the file are reached through the
// loader's globalOptions().
TEST_F(Documents, RebuildTheWritersOptions) {
    auto loader = make<AWDLoader>();
    bool complete = false;
    loader->on(AWDLoader::LOAD_COMPLETE, Owner::none(), [&] { complete = true; });
    loader->loadData(recorded());
    for (int step = 0; step < 1000 && !complete; ++step)
        time.advance(1ms);
    ASSERT_TRUE(complete);
    const GlobalOptionsVO& options = *loader->globalOptions();
    // recorded() sets only the compression, so the three storage values are the ones a mirrored
    // document carries without further settings. The namespace is likewise compared with that of a
    // freshly made options object.
    EXPECT_EQ(std::tuple(options.matrixStorage, options.geometryStorage, options.propertyStorage, options.compression),
              std::tuple("Precision", "Precision", "Size", "LZMA"));
    EXPECT_EQ(options.nameSpace, GlobalOptionsVO().nameSpace);
    EXPECT_TRUE(options.includeNormal && options.embedTextures);
}

// Covers one diffuse and one specular method on the same material and a different diffuse method
// on a second one. The factor 0.5 has an exact binary form, so it can be compared for equality
// even if it is stored in fewer bits.
TEST_F(Documents, KeepTheNumbersOfTheirShadingMethods) {
    auto wrapped = make<ColorMaterial>(0x808080);
    auto wrap = make<WrapDiffuseMethod>();
    wrap->wrapFactor = 0.5;
    wrapped->diffuseMethod = wrap;
    auto fresnel = make<FresnelSpecularMethod>();
    fresnel->fresnelPower = 0.5;
    wrapped->specularMethod = fresnel;
    auto scattering = make<ColorMaterial>(0x404040);
    auto skin = make<SubsurfaceScatteringDiffuseMethod>();
    skin->scatterColor = 0x00FF00;
    scattering->diffuseMethod = skin;
    view->scene()->addChild(make<Mesh>(make<CubeGeometry>(), wrapped));
    view->scene()->addChild(make<Mesh>(make<SphereGeometry>(), scattering));

    const Ref<SceneDocument> document = played(recorded());
    document->addDocumentToScene();
    const auto& meshes = document->container()->children();
    ASSERT_EQ(meshes.size(), 2u);
    // The meshes are told apart by their order in the container, which follows the order in which
    // they were added: the cube with the wrapped material first, then the sphere.
    const auto first = as<Mesh>(meshes[0])->material(), second = as<Mesh>(meshes[1])->material();
    ASSERT_TRUE(as<WrapDiffuseMethod>(first->diffuseMethod));
    EXPECT_EQ(as<WrapDiffuseMethod>(first->diffuseMethod)->wrapFactor, 0.5);
    ASSERT_TRUE(as<FresnelSpecularMethod>(first->specularMethod));
    EXPECT_EQ(as<FresnelSpecularMethod>(first->specularMethod)->fresnelPower, 0.5);
    ASSERT_TRUE(as<SubsurfaceScatteringDiffuseMethod>(second->diffuseMethod));
    EXPECT_EQ(as<SubsurfaceScatteringDiffuseMethod>(second->diffuseMethod)->scatterColor, 0x00FF00u);
}

TEST_F(Documents, HandOnTheirVertexAnimations) {
    auto mesh = make<Mesh>(make<PlaneGeometry>(), make<ColorMaterial>());
    auto clip = make<VertexClipNode>();
    clip->setName("wave");
    // Builds two poses of the same plane, one as it is and one raised by 5, and gives each a
    // duration of 40. The poses must have the vertex count of the mesh's own plane, which holds
    // because all are made with the same default shape.
    for (const float lift : {0.0F, 5.0F}) {
        auto pose = make<PlaneGeometry>();
        const SubGeometry& part = *pose->subGeometries().front();
        std::vector<float> positions(*part.positions());
        // Positions lie in groups of x, y and z. Starting at 1 and stepping by 3 touches indices
        // 1, 4, 7 and so on, which are the y values alone.
        for (std::size_t at = 1; at < positions.size(); at += 3)
            positions[at] += lift;
        pose->subGeometries().front()->setPositions(share(std::move(positions)));
        clip->frames.push_back(pose);
        clip->durations.push_back(40);
    }
    auto set = make<VertexAnimationSet>();
    // The clip reaches the mesh through a chain of set and animator. The checks after loading
    // follow the same chain from the mesh down to the frames and stop at the first link that is
    // missing.
    set->animations.push_back(clip);
    mesh->setAnimator(make<VertexAnimator>(set));
    view->scene()->addChild(mesh);

    const Ref<SceneDocument> document = played(recorded());
    document->addDocumentToScene();
    const auto loaded = as<Mesh>(document->container()->children().front());
    ASSERT_TRUE(loaded && loaded->animator());
    const auto loadedSet = as<VertexAnimationSet>(loaded->animator()->animationSet);
    ASSERT_TRUE(loadedSet);
    ASSERT_EQ(loadedSet->animations.size(), 1u);
    const auto loadedClip = as<VertexClipNode>(loadedSet->animations.front());
    ASSERT_TRUE(loadedClip);
    EXPECT_EQ(loadedClip->name(), "wave");
    EXPECT_EQ(loadedClip->durations, std::vector<double>({40, 40}));
    ASSERT_EQ(loadedClip->frames.size(), 2u);
    const SubGeometry& raised = *loadedClip->frames[1]->subGeometries().front();
    // The second frame is measured against the recorded mesh, not against the first frame, so a
    // lift lost or applied twice would show up.
    EXPECT_EQ(raised.vertex(0).y, mesh->geometry()->subGeometries().front()->vertex(0).y + 5);
    // A loaded pose goes with the triangles of the mesh's geometry and must have normals as well,
    // although the test replaced only its positions.
    EXPECT_EQ(raised.indices(), loaded->geometry()->subGeometries().front()->indices());
    EXPECT_TRUE(raised.normals());
    EXPECT_EQ(document->getAnimatedMeshes().size(), 1u);
}

// Builds one material that carries ten effects, a nested shadow method and a light picker, then
// compares selected values of each part. The same texture and cube texture serve several effects,
// and they are recognised after loading by the names "red" and "room".
TEST_F(Documents, WriteBackEveryEffectAndShadowTheyHold) {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    auto texture = make<Texture>(picture);
    texture->setName("red");
    auto cube = make<CubeTexture>(std::array<QImage, 6>{picture, picture, picture, picture, picture, picture});
    cube->setName("room");
    auto sun = make<DirectionalLight>();
    auto mapper = make<CascadeShadowMapper>();
    // Both numbers are set on the light's mapper, not on the shadow method, so they can come back
    // only if the light is stored with its mapper and linked to the material again.
    mapper->numCascades = 4;
    mapper->depthMapSize = 1024;
    sun->setShadowMapper(mapper);
    sun->setCastsShadows(true);
    view->scene()->addChild(sun);

    auto material = make<TextureMaterial>(texture);
    auto matrix = make<ColorMatrixMethod>();
    matrix->matrix[6] = 0.5;
    auto transform = make<ColorTransformMethod>();
    transform->redOffset = 255, transform->alphaOffset = 128, transform->blueMultiplier = 0.25;
    auto envMap = make<EnvMapMethod>();
    envMap->envMap = cube, envMap->mask = texture, envMap->alpha = 0.5;
    auto lightMap = make<LightMapMethod>();
    lightMap->texture = texture, lightMap->blendMode = "add";
    auto rim = make<RimLightMethod>();
    rim->strength = 0.7;
    auto mask = make<AlphaMaskMethod>();
    mask->texture = texture, mask->useSecondaryUV = true;
    auto refraction = make<RefractionEnvMapMethod>();
    refraction->envMap = cube, refraction->dispersionB = 0.5, refraction->alpha = 0.25;
    auto outline = make<OutlineMethod>();
    outline->outlineColor = 0x00FF00, outline->showInnerLines = false;
    auto fresnel = make<FresnelEnvMapMethod>();
    fresnel->envMap = cube;
    auto fog = make<FogMethod>();
    fog->maxDistance = 500, fog->fogColor = 0x112233;
    // The order of this list matters: the checks below address the loaded effects by index, so an
    // effect inserted in the middle shifts all later ones.
    material->effectMethods = {matrix, transform, envMap, lightMap, rim, mask, refraction, outline, fresnel, fog};
    auto soft = make<SoftShadowMapMethod>();
    soft->samples = 9;
    soft->setCastingLight(sun);
    auto cascade = make<CascadeShadowMapMethod>();
    // The cascade method wraps the soft one, and both are given the same sun. After loading, the
    // inner method must be found through baseMethod.
    cascade->baseMethod = soft;
    cascade->setCastingLight(sun);
    material->shadowMethod = cascade;
    material->setLightPicker(make<LightPicker>(std::vector<Ref<Light>>{sun}));
    view->scene()->addChild(make<Mesh>(make<CubeGeometry>(), material));

    const Ref<SceneDocument> document = played(recorded());
    document->addDocumentToScene();
    // The front child of the container is the cube mesh, although the sun was added to the scene
    // first, because lights are not put in the container.
    const auto loaded = as<TextureMaterial>(as<Mesh>(document->container()->children().front())->material());
    ASSERT_TRUE(loaded);
    std::vector<QString> kinds;
    for (const Ref<EffectMethod>& effect : loaded->effectMethods)
        kinds.push_back(effect->kind());
    EXPECT_THAT(kinds, ElementsAre("ColorMatrixMethod", "ColorTransformMethod", "EnvMapMethod", "LightMapMethod",
                                   "RimLightMethod", "AlphaMaskMethod", "RefractionEnvMapMethod", "OutlineMethod",
                                   "FresnelEnvMapMethod", "FogMethod"));
    // The matcher above reports a mismatch but lets the test go on. This assertion stops it, so
    // that the indices up to 9 used below cannot run past the end.
    ASSERT_EQ(kinds.size(), 10u);
    const auto& effects = loaded->effectMethods;
    EXPECT_EQ(as<ColorMatrixMethod>(effects[0])->matrix[6], 0.5);
    const auto readTransform = as<ColorTransformMethod>(effects[1]);
    EXPECT_EQ(std::tuple(readTransform->redOffset, readTransform->alphaOffset, readTransform->blueMultiplier),
              std::tuple(255.0, 128.0, 0.25));
    const auto readEnvMap = as<EnvMapMethod>(effects[2]);
    EXPECT_EQ(readEnvMap->envMap->name(), "room");
    EXPECT_EQ(readEnvMap->mask->name(), "red");
    EXPECT_EQ(readEnvMap->alpha, 0.5);
    EXPECT_EQ(as<LightMapMethod>(effects[3])->blendMode, "add");
    // 0.7 has no exact binary form, so it is compared at float precision, unlike neighbours such
    // as 0.5 and 0.25, which survive narrowing unchanged.
    EXPECT_FLOAT_EQ(float(as<RimLightMethod>(effects[4])->strength), 0.7F);
    EXPECT_TRUE(as<AlphaMaskMethod>(effects[5])->useSecondaryUV);
    EXPECT_EQ(
        std::tuple(as<RefractionEnvMapMethod>(effects[6])->dispersionB, as<RefractionEnvMapMethod>(effects[6])->alpha),
        std::tuple(0.5, 0.25));
    EXPECT_EQ(std::tuple(as<OutlineMethod>(effects[7])->outlineColor, as<OutlineMethod>(effects[7])->showInnerLines),
              std::tuple(0x00FF00u, false));
    EXPECT_EQ(std::tuple(as<FogMethod>(effects[9])->maxDistance, as<FogMethod>(effects[9])->fogColor),
              std::tuple(500.0, 0x112233u));

    const auto readCascade = as<CascadeShadowMapMethod>(loaded->shadowMethod);
    ASSERT_TRUE(readCascade);
    const auto readSoft = as<SoftShadowMapMethod>(readCascade->baseMethod);
    ASSERT_TRUE(readSoft);
    EXPECT_EQ(readSoft->samples, 9);
    const auto readSun = as<DirectionalLight>(readCascade->castingLight());
    ASSERT_TRUE(readSun);
    const auto readMapper = as<CascadeShadowMapper>(readSun->shadowMapper());
    ASSERT_TRUE(readMapper);
    EXPECT_EQ(std::tuple(readMapper->numCascades, readMapper->depthMapSize), std::tuple(4.0, 1024.0));
    // Light picker and shadow method must refer to one loaded sun, compared by reference; two
    // equal copies would not do.
    EXPECT_EQ(loaded->lightPicker()->lights().front(), readSun);
}

// Encodes by hand instead of through recorded(), because streaming and the namespace have to be
// set on the model before the encoder runs. LZMA is requested, yet the loader reports what the
// file's header states.
TEST_F(Documents, TakeTheNamespaceOfAStreamedFile) {
    auto document = make<SceneDocument>(*view);
    document->loadSceneToDocument();
    DocumentModel model(document->document());
    model.globalOptions()->compression = "LZMA";
    model.globalOptions()->streaming = true;
    model.globalOptions()->nameSpace = "https://example.org/lesson";
    QByteArray bytes;
    make<LM_AWDEncoder>()->encode(model, bytes);
    auto loader = make<AWDLoader>();
    bool complete = false;
    loader->on(AWDLoader::LOAD_COMPLETE, Owner::none(), [&] { complete = true; });
    loader->loadData(bytes);
    for (int step = 0; step < 1000 && !complete; ++step)
        time.advance(1ms);
    ASSERT_TRUE(complete);
    EXPECT_EQ(loader->globalOptions()->nameSpace, "https://example.org/lesson");
    EXPECT_EQ(loader->globalOptions()->compression, "UNCOMPRESSED") << "the header of a streamed file says none";
}

TEST_F(Documents, RefusePicturesLargerThanTheLimit) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(32, 32, QImage::Format_RGB32).save(&buffer, "PNG");
    // The file is put together from a single hand-made block, so the picture is the only thing
    // that can end up in the texture list.
    const QByteArray file = test::sceneFile(
        0,
        {{1, 0, 82, 0, test::Bytes().name("big").u8(1).u32(std::uint32_t(png.size())).raw(png).empty().empty().bytes}});
    // A picture of 32 by 32 pixels at 4 bytes each takes 4096 bytes once unpacked. The first
    // limit, 1048576, leaves room for it; the second, 4095, is one byte short.
    for (const qsizetype limit : {qsizetype(1) << 20, qsizetype(32 * 32 * 4 - 1)}) {
        sceneFormatSettings->maxSceneMemory = limit;
        const Ref<SceneDocument> document = played(file);
        // Going over the limit drops the picture but the load still ends, as played() expects; the
        // refusal shows only in the empty texture list.
        EXPECT_EQ(document->document()->textures->size(), limit > 32 * 32 * 4 ? 1u : 0u) << limit;
    }
}

TEST_F(Documents, ReportAFileThatCannotBeRead) {
    // Three ways to be unreadable: text that is no scene at all, a beginning that breaks off after
    // five bytes, and a built file that lacks its last byte.
    for (const QByteArray& bytes : {QByteArray("not a scene"), QByteArray("AWD\x02\x01"),
                                    test::sceneFile(0, {{1, 0, 22, 0, QByteArray(3, 'x')}}).chopped(1)}) {
        QString failure;
        // Only the reason matters here, so the returned document is dropped. A load that succeeded
        // would leave the string empty and fail the check below.
        played(bytes, &failure);
        EXPECT_FALSE(failure.isEmpty()) << bytes.toHex().toStdString();
    }
}

// Both loaders read the same bytes and are under way together. Disposing what the first one loaded
// must leave the second one's mesh alive, which would fail if loads shared engine objects.
TEST_F(Documents, KeepEachLoadsObjectsApart) {
    view->scene()->addChild(make<Mesh>(make<CubeGeometry>(), make<ColorMaterial>()));
    const QByteArray bytes = recorded();
    auto first = make<AWDLoader>(), second = make<AWDLoader>();
    int complete = 0;
    for (const auto& loader : {first, second}) {
        loader->on(AWDLoader::LOAD_COMPLETE, Owner::none(), [&] { ++complete; });
        loader->loadData(bytes);
    }
    // The count has to reach 2 before anything is compared; stopping at the first completion could
    // leave the other document half loaded.
    for (int step = 0; step < 1000 && complete < 2; ++step)
        time.advance(1ms);
    ASSERT_EQ(complete, 2);
    first->disposeLoadedAssets();
    // GetObject() goes from a value object back to the engine object, the reverse of GetAsset().
    // The front of the scene is the mesh, as the camera comes after it.
    const auto kept = as<Mesh>(second->assets()->GetObject(second->document()->scene->front()));
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->isDisposed());
}

TEST(AssetsModels, ChooseObjectsByKindAndByAPropertyValue) {
    AssetsModel model;
    auto container = make<Node>();
    container->setName("box");
    auto geometry = make<CubeGeometry>();
    std::vector<Ref<Mesh>> meshes;
    for (const char* name : {"a", "b", "c"}) {
        meshes.push_back(make<Mesh>(geometry));
        meshes.back()->setName(name);
        container->addChild(meshes.back());
    }
    meshes[1]->setVisible(false);
    meshes[2]->moveTo(5, 0, 0);
    // Only the container is handed over. The meshes enter the model through it, and the expected
    // lists show that they come before it.
    model.GetAsset(container);
    const auto isMesh = [](const Asset& object) { return dynamic_cast<const Mesh*>(&object) != nullptr; };
    const auto isNode = [](const Asset& object) { return dynamic_cast<const Node*>(&object) != nullptr; };
    const auto names = [](const std::vector<Ref<Asset>>& objects) {
        QStringList found;
        for (const Ref<Asset>& object : objects)
            found << object->name();
        return found;
    };

    struct Case {
        std::function<bool(const Asset&)> kind;
        QString property;
        Value value;
        QStringList expected;
    };
    // An empty property name means no filter beyond the kind. Otherwise the object must have the
    // property and its value must match: asking visible nodes leaves out "b", which was hidden,
    // and gives "a", "c" and "box". In the last row the value is empty, yet a property that does
    // not exist still matches nothing.
    const Case cases[]{
        {isMesh, {}, {}, {"a", "b", "c"}},
        {isNode, {}, {}, {"a", "b", "c", "box"}},
        {isNode, "name", "b", {"b"}},
        {isMesh, "name", "box", {}},
        {isMesh, "visible", false, {"b"}},
        {isNode, "visible", true, {"a", "c", "box"}},
        {isMesh, "x", 5, {"c"}},
        {isMesh, "kind", "Mesh", {"a", "b", "c"}},
        {isMesh, "noSuchProperty", {}, {}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(names(model.GetObjectsByType(test.kind, test.property, test.value)), test.expected)
            << test.property.toStdString();
}

TEST(AssetsModels, MirrorAnimationStatesAsPlainAssetsThatNoBlockIsWrittenFor) {
    AssetsModel model;
    auto clip = make<VertexClipNode>();
    clip->setName("walk");
    auto state = make<AnimationState>(clip);
    const Ref<AssetVO> mirrored = model.GetAsset(state);
    // The state was given no name of its own, so "walk" comes from its clip. Further down, a state
    // with neither name nor clip gives empty brackets.
    ASSERT_TRUE(mirrored);
    EXPECT_EQ(mirrored->voClass(), "AssetVO");
    EXPECT_EQ(mirrored->name, "Animation State (walk)");
    EXPECT_EQ(mirrored->id, state->id());
    EXPECT_EQ(model.GetAsset(state), mirrored) << "one value object per state";

    state->setName("run");
    // The value object handed out earlier is updated in place, so holders of it see the new name
    // without asking the model again.
    model.updateAssets();
    EXPECT_EQ(mirrored->name, "Animation State (run)");
    auto unnamed = make<AnimationState>();
    EXPECT_EQ(model.GetAsset(unnamed)->name, "Animation State ()");

    DocumentModel document;
    // The state is listed among the document's animations on purpose, to show that the encoder
    // passes over such a plain asset instead of writing a block or failing.
    document.animations()->push_back(mirrored);
    QByteArray bytes;
    make<LM_AWDEncoder>()->encode(document, bytes);
    EXPECT_THAT(test::typesOf(test::blocksOf(bytes)), ElementsAre(255, 254, 254));
}

/// A texture or cube texture such as the reader puts where a file names a picture it cannot supply.
template <class T>
Ref<T> placeholder() {
    const QImage face(2, 2, QImage::Format_RGB32);
    Ref<T> texture;
    // The branch must be chosen at compile time: with an ordinary if, both assignments would have
    // to compile for either kind of texture.
    if constexpr (std::is_same_v<T, CubeTexture>)
        texture = make<CubeTexture>(std::array<QImage, 6>{face, face, face, face, face, face});
    else
        texture = make<Texture>(face);
    // The name is what sets a placeholder apart. The tests below use an unnamed texture of the
    // same size and format, and that one must be left in place.
    texture->setName("defaultTexture");
    return texture;
}

TEST(AssetsModels, PutTheDefaultTexturesWherePlaceholdersStandInEffects) {
    AssetsModel model;
    // The model hands out its defaults as value objects; GetObject() gives the engine textures
    // that the effects must refer to afterwards.
    const auto standard = as<Texture>(model.GetObject(model.defaultTexture()));
    const auto standardCube = as<CubeTexture>(model.GetObject(model.defaultCubeTexture()));
    ASSERT_TRUE(standard && standardCube);
    const auto wood = make<Texture>(QImage(2, 2, QImage::Format_RGB32));
    const auto sky = make<CubeTexture>(std::array<QImage, 6>{});

    auto environment = make<EnvMapMethod>();
    environment->envMap = placeholder<CubeTexture>(), environment->mask = placeholder<Texture>();
    auto ownEnvironment = make<EnvMapMethod>();
    ownEnvironment->envMap = sky;
    auto lightMap = make<LightMapMethod>();
    lightMap->texture = placeholder<Texture>();
    auto ownLightMap = make<LightMapMethod>();
    ownLightMap->texture = wood;
    auto mask = make<AlphaMaskMethod>();
    // Here the engine's shared default texture is used instead of a placeholder; it too must end
    // up as the model's standard one.
    mask->texture = engine::defaultTexture();
    auto refraction = make<RefractionEnvMapMethod>();
    refraction->envMap = placeholder<CubeTexture>();
    auto fresnel = make<FresnelEnvMapMethod>();
    const Ref<Texture> fresnelMask = placeholder<Texture>();
    fresnel->envMap = placeholder<CubeTexture>(), fresnel->mask = fresnelMask;
    for (const Ref<EffectMethod>& method : std::initializer_list<Ref<EffectMethod>>{
             environment, ownEnvironment, lightMap, ownLightMap, mask, refraction, fresnel})
        model.checkEffectMethodForDefaulttexture(*method);

    EXPECT_EQ(std::pair(environment->envMap, environment->mask), std::pair(standardCube, standard));
    // A mask that was never set stays null; only a placeholder is replaced, and a missing texture
    // is not filled in.
    EXPECT_EQ(std::pair(ownEnvironment->envMap, ownEnvironment->mask), std::pair(sky, Ref<Texture>()));
    EXPECT_EQ(lightMap->texture, standard);
    EXPECT_EQ(ownLightMap->texture, wood);
    EXPECT_EQ(mask->texture, standard);
    EXPECT_EQ(refraction->envMap, standardCube);
    EXPECT_EQ(std::pair(fresnel->envMap, fresnel->mask), std::pair(standardCube, fresnelMask))
        << "a Fresnel method's mask is its own";
}

// checkIfMaterialIsDefault() does two things: it puts the standard texture where placeholders
// stand and then answers whether the material equals the default. The test checks both for each
// case, since the replacement must happen whichever answer is given.
TEST(AssetsModels, TellALoadedMaterialThatEqualsTheDefaultOnceItsPlaceholdersAreReplaced) {
    AssetsModel model;
    const auto standard = as<Texture>(model.GetObject(model.defaultTexture()));
    const auto wood = make<Texture>(QImage(2, 2, QImage::Format_RGB32));
    struct Case {
        const char* what;
        std::function<void(TextureMaterial&)> change;
        bool isDefault;
    };
    // Each case changes one thing in a material that would otherwise count as the default. A
    // placeholder in the specular or normal slot is replaced by the standard texture, but having
    // such a map at all already makes the material differ. A plain DiffuseMethod still counts as
    // default, while an ambient method of a derived kind does not.
    const Case cases[]{
        {"as the default", [](TextureMaterial&) {}, true},
        {"with a placeholder specular map", [](TextureMaterial& m) { m.specularMap = placeholder<Texture>(); }, false},
        {"with a placeholder normal map", [](TextureMaterial& m) { m.normalMap = placeholder<Texture>(); }, false},
        {"with a texture of its own", [&](TextureMaterial& m) { m.setTexture(wood); }, false},
        {"half transparent", [](TextureMaterial& m) { m.setAlpha(0.5); }, false},
        {"with less gloss", [](TextureMaterial& m) { m.setGloss(10); }, false},
        {"seen from both sides", [](TextureMaterial& m) { m.setBothSides(true); }, false},
        {"with an ambient method of a derived kind",
         [](TextureMaterial& m) { m.ambientMethod = make<EnvMapAmbientMethod>(); }, false},
        {"with a basic diffuse method", [](TextureMaterial& m) { m.diffuseMethod = make<DiffuseMethod>(); }, true},
        {"with an effect", [](TextureMaterial& m) { m.effectMethods.push_back(make<LightMapMethod>()); }, false},
    };
    for (const auto& [what, change, isDefault] : cases) {
        // Base and ambient texture both start as separate placeholders, so the comparison with the
        // default can succeed only after they have been replaced.
        auto material = make<TextureMaterial>(placeholder<Texture>());
        material->ambientTexture = placeholder<Texture>();
        change(*material);
        EXPECT_EQ(model.checkIfMaterialIsDefault(*material), isDefault) << what;
        EXPECT_EQ(material->ambientTexture, standard) << what;
        if (material->specularMap)
            EXPECT_EQ(material->specularMap, standard) << what;
        if (material->normalMap)
            EXPECT_EQ(material->normalMap, standard) << what;
        // The case with its own texture is the one exception: wood must stay, while its ambient
        // placeholder is still replaced.
        EXPECT_EQ(material->texture(), std::string(what) == "with a texture of its own" ? wood : standard) << what;
    }
}

/// A node whose disposal fails.
class Stubborn : public Node {
protected:
    // Throws from inside the disposal, so that a walk over many objects has to get past it to
    // reach those that follow.
    void onDispose() override { throw Error("not now"); }
};

TEST(AssetsModels, DisposeTheirObjectsButNeverTheDefaults) {
    AssetsModel model;
    model.defaultMaterial();
    // Fetched before the disposal, while the model still knows the pair; the reference held here
    // lets the test ask later whether the texture was disposed.
    const auto standardCube = as<CubeTexture>(model.GetObject(model.defaultCubeTexture()));
    auto stubborn = make<Stubborn>();
    auto geometry = make<CubeGeometry>();
    auto material = make<ColorMaterial>();
    auto mesh = make<Mesh>(geometry, material);
    auto named = make<Node>();
    // A plain node that merely bears the name "Default" is spared as well, so the name alone is
    // enough to keep an object from being disposed.
    named->setName("Default");
    // The stubborn node goes in first, so its failure comes before the mesh has its turn.
    for (const Ref<Asset>& object : std::initializer_list<Ref<Asset>>{stubborn, mesh, named})
        model.GetAsset(object);
    // Two defaults and three objects were asked for directly, which makes five. More than six
    // shows that objects they refer to, such as the mesh's geometry and material, were registered
    // too and will be reached by the disposal.
    ASSERT_GT(model.totalAssets(), 6u);

    model.disposeAssets();
    EXPECT_TRUE(mesh->isDisposed()) << "a failing disposal before it does not end the walk";
    EXPECT_TRUE(geometry->isDisposed());
    EXPECT_TRUE(material->isDisposed());
    EXPECT_FALSE(named->isDisposed());
    // The defaults are shared beyond this model, so they must survive although the model forgets
    // them along with everything else.
    for (const Ref<Asset>& standard :
         std::initializer_list<Ref<Asset>>{engine::defaultTexture(), engine::defaultMaterial(), standardCube})
        EXPECT_FALSE(standard->isDisposed()) << standard->name().toStdString();
    EXPECT_EQ(model.totalAssets(), 0u);
    EXPECT_NE(model.defaultMaterial(), nullptr) << "the defaults are made again after the model is cleared";
}

} // namespace
} // namespace lm::scene
