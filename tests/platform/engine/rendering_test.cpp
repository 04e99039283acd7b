#include "platform/engine/camera_lights.h"
#include "platform/engine/line_set.h"
#include "platform/engine/mesh.h"
#include "platform/engine/mouse_manager.h"
#include "platform/engine/primitives.h"
#include "platform/engine/shared_context.h"
#include "platform/engine/stats_overlay.h"
#include "platform/engine/view.h"
#include "support/harness.h"

namespace lm::engine {
namespace {

using test::IsColor;
using testing::ElementsAre;

constexpr Rgb RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, WHITE = 0xFFFFFF, CLEAR = 0x102030;

/// Red and green above blue and white.
Ref<Texture> quarters() {
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, 0xFF000000 | std::array{RED, GREEN, BLUE, WHITE}[x / 32 + y / 32 * 2]);
    }
    return make<Texture>(image);
}

/// A 400 × 400 window whose camera looks at the origin from z = −10.
class Rendering : public test::Harness {
protected:
    Rendering() {
        resize(400, 400);
        context = make<SharedContext>(nativeStage());
        context->setBackgroundColor(CLEAR);
        context->on(SharedContext::ENTER_FRAME, Owner::none(), [this] {
            for (const Ref<View>& each : views)
                each->render();
        });
        view = addView();
    }

    Ref<View> addView() {
        const auto added = nativeStage().addChild(make<View>());
        added->setContext(context);
        added->setShareContext(true);
        added->camera()->setZ(-10);
        return views.emplace_back(added);
    }

    static Ref<Mesh> add(View& to, const Ref<Geometry>& geometry, const Ref<Material>& material, double z = 0) {
        const auto mesh = make<Mesh>(geometry, material);
        mesh->setZ(z);
        to.scene()->addChild(mesh);
        return mesh;
    }
    Ref<Mesh> addCube(const Ref<Material>& material) { return add(*view, cube(4), material); }
    /// On the camera: a quarter ambient, full light up to 5 and none from 15 on, no highlight.
    Ref<PointLight> addHeadLamp() {
        const auto lamp = make<PointLight>();
        view->camera()->addChild(lamp);
        lamp->setSpecular(0);
        lamp->setAmbient(0.25);
        lamp->setRadius(5);
        lamp->setFallOff(15);
        return lamp;
    }
    static Ref<Geometry> cube(double edge) { return make<CubeGeometry>(CubeShape{edge, edge, edge}); }
    static Ref<Geometry> square(double edge = 4) {
        return make<PlaneGeometry>(PlaneShape{.width = edge, .height = edge, .yUp = false});
    }

    QImage shoot() {
        advanceFrames();
        return capture();
    }
    Rgb shown(const Vector3& scenePoint = {}) {
        const Vector3 point = view->project(scenePoint);
        return test::colorOf(shoot(), toInt(point.x + view->x()), toInt(point.y + view->y()));
    }
    bool paintsAfter(const std::function<void()>& change) {
        advanceFrames(2);
        const std::int64_t before = window().changedFrameCount();
        change();
        advanceFrames(3);
        return window().changedFrameCount() != before;
    }

    Ref<SharedContext> context;
    std::vector<Ref<View>> views;
    Ref<View> view;
};

TEST_F(Rendering, ALitCubeShowsItsFrontUprightAndUnmirrored) {
    const auto material = make<TextureMaterial>(quarters());
    const auto sun = make<DirectionalLight>(Vector3(0, -0.6, 0.8));
    sun->setSpecular(0);
    material->setLightPicker(make<LightPicker>(std::vector<Ref<Light>>{sun}));
    addCube(material);

    // 0.8 of the light falls on the front; the far face would get none.
    const QImage image = shoot();
    EXPECT_THAT(test::colorOf(image, 160, 160), IsColor(0xCC0000));
    EXPECT_THAT(test::colorOf(image, 240, 160), IsColor(0x00CC00));
    EXPECT_THAT(test::colorOf(image, 160, 240), IsColor(0x0000CC));
    EXPECT_THAT(test::colorOf(image, 240, 240), IsColor(0xCCCCCC));
    EXPECT_THAT(test::colorOf(image, 100, 100), IsColor(CLEAR));
}

TEST_F(Rendering, LightAddsUpAndThenPassesTheColorTransform) {
    const auto material = make<ColorMaterial>(0x804020);
    const auto lamp = addHeadLamp();
    add(*view, square(), material);
    EXPECT_THAT(shown(), IsColor(0x804020));

    material->setLightPicker(make<LightPicker>(std::vector<Ref<Light>>{lamp}));
    EXPECT_THAT(shown(), IsColor(0x603018)) << "a quarter ambient, and half of the lamp";
    lamp->setSpecular(0.25);
    EXPECT_THAT(shown(), IsColor(0x805038));
    material->setColorTransform(make<ColorTransform>(0.5, 0x10));
    EXPECT_THAT(shown(), IsColor(0x50382C));
}

TEST_F(Rendering, CameraLightsLightBareMaterialsFromWhereverTheCameraLooks) {
    const auto bare = make<ColorMaterial>(0x804020);
    const auto cube = add(*view, Rendering::cube(4), bare);
    // Straight ahead of the camera, half strength, no ambient.
    const auto lamp = make<DirectionalLight>(Vector3(0, 0, 1));
    lamp->setSpecular(0);
    lamp->setDiffuse(0.5);
    view->scene()->cameraLights()->setLights({lamp});
    EXPECT_THAT(shown({0, 0, -2}), IsColor(0x804020)) << "switched off, the plain colour";

    view->scene()->setUseCameraLights(true);
    EXPECT_THAT(shown({0, 0, -2}), IsColor(0x402010));
    view->camera()->moveTo(-10, 0, 0);
    view->camera()->lookAt({});
    EXPECT_THAT(shown({-2, 0, 0}), IsColor(0x402010)) << "the side the camera now faces is lit alike";

    const auto sun = make<DirectionalLight>(Vector3(0, 0, 1));
    sun->setSpecular(0);
    cube->setMaterial(make<ColorMaterial>(0x804020));
    cube->material()->setLightPicker(make<LightPicker>(std::vector<Ref<Light>>{sun}));
    EXPECT_THAT(shown({-2, 0, 0}), IsColor(0x000000)) << "a material's own lights hold: this one shines past the side";
}

TEST_F(Rendering, TheHighlightNarrowsWithTheGloss) {
    // Light from 60° above the eye's line meets a face turned to the eye in a highlight of cos 30° to the gloss.
    const auto material = make<ColorMaterial>(0x000000);
    const auto sun = make<DirectionalLight>(Vector3(0, -std::sqrt(0.75), 0.5));
    sun->setAmbient(0);
    sun->setDiffuse(0);
    material->setLightPicker(make<LightPicker>(std::vector<Ref<Light>>{sun}));
    add(*view, square(), material);
    for (const auto& [gloss, level] : {std::pair(1.0, 221), {2.0, 191}, {2.5, 178}, {5.0, 124}, {50.0, 0}}) {
        material->setGloss(gloss);
        EXPECT_THAT(shown(), IsColor(level * 0x010101U, 2)) << "gloss " << gloss;
    }
}

TEST_F(Rendering, APointLightShinesUpToItsFallOffAndNoFurther) {
    const auto material = make<ColorMaterial>(0x804020);
    const auto lamp = addHeadLamp();
    material->setLightPicker(make<LightPicker>(std::vector<Ref<Light>>{lamp}));
    // A long strip turned away: its middle is beyond the fall-off, its near end is not.
    const auto strip =
        add(*view, make<PlaneGeometry>(PlaneShape{.width = 40, .height = 4, .yUp = false}), material, 15);
    strip->setRotationY(-70);
    add(*view, square(100), material, 60);

    const Rgb nearEnd = shown(transformPoint(strip->sceneTransform(), {-15, 0, 0}));
    EXPECT_GT(nearEnd >> 16, 0x30U) << "lit, though most of the strip is out of reach";
    EXPECT_THAT(shown(transformPoint(strip->sceneTransform(), {17, 0, 0})), IsColor(0x201008));
    EXPECT_THAT(shown({0, 10, 60}), IsColor(0x201008)) << "out of reach, the ambient share stays";
}

TEST_F(Rendering, OnlyFrontFacesAreDrawnEvenWhenMirrored) {
    const auto material = make<ColorMaterial>(RED);
    const auto mesh = add(*view, square(), material);
    mesh->setScaleX(-1);
    EXPECT_THAT(shown(), IsColor(RED));
    mesh->geometry()->turnInsideOut();
    EXPECT_THAT(shown(), IsColor(CLEAR));
    material->setBothSides(true);
    EXPECT_THAT(shown(), IsColor(RED));
}

TEST_F(Rendering, TranslucentSurfacesBlendFarthestFirstAndHideBehindOpaqueOnes) {
    add(*view, square(), make<ColorMaterial>(RED, 0.5), 0);
    add(*view, square(), make<ColorMaterial>(GREEN, 0.5), 1);
    add(*view, square(), make<ColorMaterial>(BLUE), 2);
    add(*view, square(), make<ColorMaterial>(WHITE, 0.5), 3);
    EXPECT_THAT(shown(), IsColor(0x804040));
}

TEST_F(Rendering, TexturesRepeatKeepTheirHolesAndAverageOutInTheDistance) {
    QImage stripes(8, 8, QImage::Format_ARGB32);
    for (int index = 0; index < 64; ++index)
        stripes.setPixel(index % 8, index / 8, index % 8 < 4 ? 0xFFFFFFFF : 0x00FF0000);
    const auto material = make<TextureMaterial>(make<Texture>(stripes));
    material->setRepeat(true);
    material->setAlphaBlending(true);
    context->setBackgroundColor(0x000000);
    const auto mesh = add(*view, square(), material);

    mesh->geometry()->scaleUV(2, 2);
    EXPECT_THAT(shown({0.5, 0, 0}), IsColor(WHITE));
    EXPECT_THAT(shown({1.5, 0, 0}), IsColor(0x000000));
    mesh->geometry()->scaleUV(999, 999);
    EXPECT_THAT(shown(), IsColor(0x808080));
}

TEST_F(Rendering, AVertexBlendIsDrawnInPlaceOfTheMeshsOwnGeometry) {
    const auto mesh = add(*view, square(1), make<ColorMaterial>(RED));
    mesh->setX(8);
    mesh->setVertexBlend(make<VertexBlend>(square(2), square(10)));
    EXPECT_THAT(shown({5.5, 0, 0}), IsColor(CLEAR));

    mesh->vertexBlend()->setWeight(0.5);
    EXPECT_THAT(shown({5.2, 0, 0}), IsColor(RED));
    EXPECT_THAT(shown({4.8, 0, 0}), IsColor(CLEAR));
    mesh->vertexBlend()->setWeight(1.5);
    EXPECT_THAT(shown({1.2, 0, 0}), IsColor(RED));
    EXPECT_EQ(mesh->bounds().size().x, 1);
}

TEST_F(Rendering, SubMeshesHaveTheirOwnMaterialsAndAnyNumberOfVertices) {
    const auto geometry = square(2);
    const auto fine = make<PlaneGeometry>(PlaneShape{8, 8, 300, 300, false});
    const auto broken = make<SubGeometry>(share<float>({0, 0, -1}), nullptr, nullptr, share<std::uint32_t>({0, 5, 9}));
    geometry->addSubGeometry(fine->subGeometries().front());
    geometry->addSubGeometry(broken);
    const auto mesh = add(*view, geometry, make<ColorMaterial>(RED));
    mesh->subMeshes()[1]->setMaterial(make<ColorMaterial>(GREEN, 0.999));
    EXPECT_THAT(shown({3.5, -3.5, 0}), IsColor(GREEN)) << "these vertices lie beyond number 65535";

    geometry->removeSubGeometry(geometry->subGeometries().front());
    EXPECT_THAT(shown(), IsColor(GREEN));
    EXPECT_EQ(view->statistics().draws, 1U);
}

TEST_F(Rendering, LinesAreAsThickAsAskedAtAnyDistance) {
    const auto lines = make<LineSet>();
    lines->addLine({{-50, 0, 30}, {50, 0, 30}, RED, RED, 10});
    lines->addLine({{0, -2, -50}, {0, -2, 5}, GREEN, GREEN, 6});
    view->scene()->addChild(lines);
    view->scene()->addChild(make<WireBox>(Vector3(4), WHITE, 0));

    const QImage image = shoot();
    EXPECT_THAT(test::colorOf(image, 50, 195), IsColor(RED));
    EXPECT_THAT(test::colorOf(image, 50, 204), IsColor(RED));
    EXPECT_THAT(test::colorOf(image, 50, 205), IsColor(CLEAR));
    EXPECT_THAT(test::colorOf(image, 202, 390), IsColor(GREEN)) << "it starts behind the camera";
    EXPECT_THAT(shown({2, 1, -2}), IsColor(CLEAR));
}

TEST_F(Rendering, EdgesAreMultisampled) {
    context->setBackgroundColor(0x000000);
    add(*view, square(), make<ColorMaterial>(WHITE))->setRotationZ(10);
    const auto shadeCount = [this] {
        const QImage image = shoot();
        std::set<Rgb> shades;
        for (int index = 0; index < 400 * 20; ++index)
            shades.insert(test::colorOf(image, index % 400, 190 + index / 400));
        return shades.size();
    };
    EXPECT_EQ(shadeCount(), 5U);
    context->setAntiAlias(0);
    EXPECT_EQ(shadeCount(), 2U);
}

TEST_F(Rendering, CapturesFollowTheWindowsSizeAndShowOnlyTheirOwnFrame) {
    const auto material = make<ColorMaterial>(RED);
    add(*view, square(), material);
    EXPECT_THAT(shown(), IsColor(RED));
    for (const QSize size : {QSize(300, 200), QSize(500, 450)}) {
        resize(size.width(), size.height());
        view->setSize(size.width(), size.height());
        material->setColor(material->color() == RED ? GREEN : RED);
        const QImage image = shoot();
        EXPECT_EQ(image.size(), size);
        EXPECT_THAT(test::colorOf(image, size.width() - 1, size.height() - 1), IsColor(CLEAR))
            << "cleared to the corner";
        EXPECT_THAT(shown(), IsColor(material->color()));
    }
}

TEST_F(Rendering, CloseSurfacesStayApartUnderAVeryNearClippingPlane) {
    view->camera()->lens()->setNearPlane(0.01);
    view->camera()->lens()->setFarPlane(100000);
    add(*view, square(100), make<ColorMaterial>(RED), 190);
    add(*view, square(100), make<ColorMaterial>(GREEN), 190.01);
    EXPECT_THAT(shown(), IsColor(RED));
}

TEST_F(Rendering, ViewsStackInTheOrderOfRendering) {
    setPixelRatio(2);
    const auto at = [this](int x, int y) { return test::colorOf(shoot(), x * 2, y * 2); };
    addCube(make<ColorMaterial>(WHITE));
    const auto second = addView();
    add(*second, square(), make<ColorMaterial>(RED), 5);
    EXPECT_THAT(at(200, 200), IsColor(WHITE)) << "the two share their depths";
    second->setLayeredView(true);
    EXPECT_THAT(at(200, 200), IsColor(RED));

    second->setPosition(300, 0);
    second->setSize(100, 100);
    second->setBackground(quarters());
    EXPECT_THAT(at(390, 10), IsColor(GREEN));
    EXPECT_THAT(at(310, 90), IsColor(BLUE));
    EXPECT_THAT(at(290, 10), IsColor(CLEAR));
    EXPECT_THAT(at(200, 200), IsColor(WHITE));

    second->setBackground(nullptr);
    second->setBackgroundColor(0x445566);
    EXPECT_THAT(at(390, 10), IsColor(CLEAR));
    second->setShareContext(false);
    EXPECT_THAT(at(390, 10), IsColor(0x445566));
}

// A backdrop over the whole window is drawn in place of its clearing, and leaves nothing of the frame before; once it
// covers less, the rest is cleared again.
TEST_F(Rendering, ABackdropLeavesNothingOfTheFrameBeforeAndTheWindowIsClearedWhereItEnds) {
    view->setBackground(quarters());
    const auto mesh = addCube(make<ColorMaterial>(WHITE));
    EXPECT_THAT(test::colorOf(shoot(), 190, 190), IsColor(WHITE));
    mesh->setVisible(false);
    EXPECT_THAT(test::colorOf(shoot(), 190, 190), IsColor(RED));
    view->setSize(200, 200);
    const QImage smaller = shoot();
    EXPECT_THAT(test::colorOf(smaller, 150, 50), IsColor(GREEN));
    EXPECT_THAT(test::colorOf(smaller, 300, 300), IsColor(CLEAR));
    EXPECT_THAT(test::colorOf(smaller, 100, 300), IsColor(CLEAR));
}

TEST_F(Rendering, OnlyAFrameThatLooksDifferentIsPainted) {
    const auto tint = make<ColorTransform>();
    const auto sun = make<DirectionalLight>();
    const auto material = make<TextureMaterial>(quarters());
    material->setColorTransform(tint);
    material->setLightPicker(make<LightPicker>(std::vector<Ref<Light>>{sun}));
    const auto mesh = addCube(material), unseen = add(*view, cube(1), material, -50);
    mesh->setVertexBlend(make<VertexBlend>(cube(3), cube(5)));

    EXPECT_FALSE(paintsAfter([] {}));
    EXPECT_FALSE(paintsAfter([&] { unseen->setX(1); }));
    const std::vector<std::function<void()>> changes{
        [&] { tint->redOffset = 96; },
        [&] { sun->setAmbient(0.2); },
        [&] { material->setAlpha(0.5); },
        [&] { material->texture()->setImage(material->texture()->image().mirrored()); },
        [&] { mesh->vertexBlend()->setWeight(0.1); },
        [&] { mesh->vertexBlend()->base()->turnInsideOut(); },
        [&] { view->scene()->setRotationY(1); },
        [&] { view->camera()->setX(0.1); },
        [&] { view->setWidth(300); },
        [&] { context->setBackgroundColor(RED); },
        [&] { views.clear(); },
    };
    for (std::size_t index = 0; index < changes.size(); ++index)
        EXPECT_TRUE(paintsAfter(changes[index])) << "change " << index;
}

TEST_F(Rendering, TexturesLeaveTheGpuWithTheirOwners) {
    const auto disposed = quarters();
    const auto mesh = addCube(make<TextureMaterial>(quarters()));
    addCube(make<TextureMaterial>(disposed));
    addCube(make<TextureMaterial>(disposed));
    shoot();
    EXPECT_EQ(context->gpuTextureCount(), 2U);

    mesh->dispose();
    disposed->dispose();
    shoot();
    EXPECT_EQ(context->gpuTextureCount(), 0U);
}

TEST_F(Rendering, ADrawnTextureIsDrawnForTheGpuAndNotKept) {
    int draws = 0;
    const auto drawn = make<Texture>([&] {
        ++draws;
        return quarters()->image();
    });
    addCube(make<TextureMaterial>(drawn));
    const QImage image = shoot();
    EXPECT_THAT(test::colorOf(image, 160, 160), IsColor(RED));
    EXPECT_THAT(test::colorOf(image, 240, 240), IsColor(WHITE));
    view->camera()->setX(0.1);
    shoot();
    EXPECT_EQ(draws, 1);
}

TEST_F(Rendering, AGreyTextureInksThePaperAndKeepsItsShades) {
    QImage grey(64, 64, QImage::Format_Grayscale8);
    // Paper above; full ink, then half of it, below.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            grey.scanLine(y)[x] = y < 32 ? 0 : x < 32 ? 255 : 128;
    }
    const auto material = make<TextureMaterial>(make<Texture>(grey));
    material->setInking(Inking{.paper = BLUE, .ink = 0xFFFF00});
    addCube(material);
    const QImage image = shoot();
    EXPECT_THAT(test::colorOf(image, 200, 160), IsColor(BLUE));
    EXPECT_THAT(test::colorOf(image, 160, 240), IsColor(0xFFFF00));
    EXPECT_THAT(test::colorOf(image, 240, 240), IsColor(0x80807F));
}

TEST_F(Rendering, MouseEventsReachTheTopViewsEntityAndBubble) {
    const auto below = addCube(nullptr);
    const auto top = addView();
    const auto above = add(*top, square(1), nullptr, 5);
    below->setName("below");
    above->setName("above");
    std::vector<std::string> heard;
    for (const Ref<Mesh>& mesh : {below, above}) {
        mesh->setMouseEnabled(true);
        for (const auto& type : {MouseEvent3D::MOUSE_OVER, MouseEvent3D::MOUSE_OUT, MouseEvent3D::CLICK})
            mesh->parent()->on(type, Owner::none(), [&](MouseEvent3D& event) {
                heard.push_back((event.type().text() + ' ' + event.hit.entity->name()).toStdString());
            });
    }
    advanceFrames();

    click({200, 200});
    mouseDown({200, 200});
    mouseUp({250, 200});
    EXPECT_THAT(std::exchange(heard, {}),
                ElementsAre("mouseOver3d above", "click3d above", "mouseOut3d above", "mouseOver3d below"));

    view->setForceMouseMove(true);
    below->setY(50);
    advanceFrames();
    EXPECT_THAT(std::exchange(heard, {}), ElementsAre("mouseOut3d below"));
    top->setPickingEnabled(false);
    click({200, 200});
    EXPECT_THAT(heard, ElementsAre());
}

TEST_F(Rendering, TheStatisticsFollowTheView) {
    const auto overlay = view->addChild(make<StatsOverlay>(view));
    addCube(nullptr);
    advance(1s);
    EXPECT_THAT(overlay->text().toStdString(),
                testing::MatchesRegex("(28|30|32) / 30 fps\n[1-9][0-9]* MB\n[0-9]+ objects\n1 draws\n12 triangles"));
    saveShot("statistics");
}

} // namespace
} // namespace lm::engine
