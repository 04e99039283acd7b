#include "scene_format/encoder.h"
#include "scene_format/scene_document.h"

#include "platform/engine/camera.h"
#include "platform/engine/light.h"
#include "platform/engine/line_set.h"
#include "platform/engine/mesh.h"
#include "platform/engine/primitives.h"
#include "platform/engine/shared_context.h"
#include "platform/engine/view.h"
#include "platform/engine/wireframes.h"
#include "support/harness.h"

namespace lm::scene {
namespace {

using namespace engine;
using lm::test::IsColor;

constexpr Rgb CLEAR = 0x102030;

/// Red and green above blue and white.
QImage quarters() {
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            image.setPixel(
                x, y, 0xFF000000 | std::array<Rgb, 4>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}[x / 32 + y / 32 * 2]);
    }
    return image;
}

/// A scene written as a lesson stores it, read back and drawn in a window.
class LoadedScenes : public lm::test::Harness {
protected:
    LoadedScenes() {
        resize(480, 360);
        context = make<SharedContext>(nativeStage());
        context->setBackgroundColor(CLEAR);
        context->on(SharedContext::ENTER_FRAME, Owner::none(), [this] { view->render(); });
        view = nativeStage().addChild(make<View>());
        view->setContext(context);
        view->setShareContext(true);
    }

    /// A textured cube and a lit sphere, a wireframe sphere and a frame of lines, as seen from z = −12.
    static QByteArray recordedScene() {
        auto source = make<View>();
        source->camera()->moveTo(0, 0, -12);
        const Ref<Scene>& scene = source->scene();

        auto sun = make<DirectionalLight>(Vector3(0, 0, 1));
        sun->setSpecular(0);
        sun->extra.set("uid", "sun");
        scene->addChild(sun);
        auto picker = make<LightPicker>(std::vector<Ref<Light>>{sun});

        auto textured = make<TextureMaterial>(make<Texture>(quarters()));
        auto cube = make<Mesh>(make<CubeGeometry>(CubeShape{3, 3, 3}), textured);
        cube->moveTo(-2.5, 0, 0);
        scene->addChild(cube);

        auto yellow = make<ColorMaterial>(0xFFCC00);
        yellow->setLightPicker(picker);
        yellow->setSpecular(0);
        auto sphere =
            make<Mesh>(make<SphereGeometry>(SphereShape{.radius = 1.5, .segmentsW = 32, .segmentsH = 24}), yellow);
        sphere->moveTo(2.5, 0, 0);
        scene->addChild(sphere);

        auto wire = make<WireframeSphere>(2.2, 16, 12, 0xFF00FF, 2);
        wire->moveTo(2.5, 0, 0);
        scene->addChild(wire);

        auto frame = make<LineSet>();
        for (const auto& [from, to] : {std::pair{Vector3(-5, -3.2, 0), Vector3(5, -3.2, 0)},
                                       {Vector3(5, -3.2, 0), Vector3(5, 3.2, 0)},
                                       {Vector3(5, 3.2, 0), Vector3(-5, 3.2, 0)},
                                       {Vector3(-5, 3.2, 0), Vector3(-5, -3.2, 0)}})
            frame->addLine({from, to, 0x00FFFF, 0x00FFFF, 3});
        scene->addChild(frame);

        auto document = make<SceneDocument>(*source);
        document->loadSceneToDocument();
        document->updateAssets();
        DocumentModel model(document->document());
        QByteArray bytes;
        make<LM_AWDEncoder>()->encode(model, bytes);
        return bytes;
    }

    Ref<SharedContext> context;
    Ref<View> view;
};

TEST_F(LoadedScenes, DrawAsTheyWereRecorded) {
    const QByteArray bytes = recordedScene();
    if (const QString folder = qEnvironmentVariable("LUMETRAS_SHOTS"); !folder.isEmpty()) {
        QFile file(QDir(folder).filePath("loaded-scene.awd"));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    auto document = make<SceneDocument>(*view);
    bool loaded = false;
    document->loadAWD(bytes, {.loaded = [&] { loaded = true; }});
    ASSERT_TRUE(advanceUntil([&] { return loaded; }));
    document->addDocumentToScene();
    view->scene()->addChild(document->container());
    ASSERT_EQ(document->cameras().size(), 1u);
    view->setCamera(document->cameras().front());

    advanceFrames(2);
    const QImage image = capture();
    saveShot("loaded-scene");
    const auto at = [&](const Vector3& point) {
        const Vector3 shown = view->project(point);
        return lm::test::colorOf(image, toInt(shown.x + view->x()), toInt(shown.y + view->y()));
    };
    // The cube's front face shows the picture upright: red at its top left, white at its bottom right.
    EXPECT_THAT(at({-3.4, 0.9, -1.5}), IsColor(0xFF0000));
    EXPECT_THAT(at({-1.6, -0.9, -1.5}), IsColor(0xFFFFFF));
    // The sun shines straight along +z, so the front of the sphere is lit almost fully; this point lies in the middle
    // of a cell of the wireframe around it.
    const Rgb lit = at({2.925, 0.287, -1.2});
    EXPECT_GE(lit >> 16, 0xE8u);
    EXPECT_NEAR(double(lit >> 8 & 0xFF) / double(lit >> 16), 0.8, 0.02);
    EXPECT_THAT(at({4.7, 0, 0}), IsColor(0xFF00FF)) << "the wireframe's outline";
    EXPECT_THAT(at({0, -3.2, 0}), IsColor(0x00FFFF)) << "the frame of lines";
    EXPECT_THAT(at({0, 0, 0}), IsColor(CLEAR));
}

} // namespace
} // namespace lm::scene
