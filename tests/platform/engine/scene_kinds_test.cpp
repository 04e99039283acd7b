/*
 * Checks shapes, wireframes, a lens, a path filter and a sky box against results that can be
 * worked out by hand. The SceneKinds cases read indices, normals, line lists, bounds, a matrix or
 * a returned path directly. The sky box case goes through a fixture in which a view draws whenever
 * the shared context enters a frame; it advances frames and then reads the middle pixel of the
 * captured picture.
 */
#include "platform/engine/asset_loading.h"
#include "platform/engine/mesh.h"
#include "platform/engine/off_center_lens.h"
#include "platform/engine/primitives.h"
#include "platform/engine/shared_context.h"
#include "platform/engine/sky_box.h"
#include "platform/engine/view.h"
#include "platform/engine/wireframes.h"
#include "support/harness.h"

namespace lm::engine {
namespace {

using test::IsColor;

/// Every triangle winds so that its face points the way its normals do, and away from the shape's middle.
void expectOutwardFaces(const Geometry& geometry, const char* what) {
    for (const Ref<SubGeometry>& part : geometry.subGeometries()) {
        ASSERT_GT(part->triangleCount(), 0u) << what;
        const std::vector<std::uint32_t>& indices = *part->indices();
        const std::vector<float>& normals = *part->normals();
        std::size_t inward = 0, unlike = 0;
        for (std::size_t at = 0; at + 2 < indices.size(); at += 3) {
            const Vector3 a = part->vertex(indices[at]), b = part->vertex(indices[at + 1]),
                          c = part->vertex(indices[at + 2]);
            const Vector3 face = glm::cross(b - a, c - a);
            if (glm::length(face) < 1e-9)
                continue; // the thin triangles at a pole
            // Normals lie three floats to a vertex, so vertex 5 starts at 15. Only the first
            // corner's normal is compared.
            const std::size_t n = indices[at] * 3;
            const Vector3 normal(normals[n], normals[n + 1], normals[n + 2]);
            unlike += glm::dot(face, normal) <= 0;
            // The centroid doubles as the direction from the shape's middle, which holds only
            // while the shape is centred on the origin.
            inward += glm::dot(face, (a + b + c) / 3.0) <= 0;
        }
        EXPECT_EQ(unlike, 0u) << what;
        EXPECT_EQ(inward, 0u) << what;
    }
}

TEST(SceneKinds, RoundPrimitivesFaceOutward) {
    for (const bool yUp : {true, false}) {
        expectOutwardFaces(*make<CylinderGeometry>(CylinderShape{.topRadius = 30, .yUp = yUp}), "cylinder");
        expectOutwardFaces(*make<ConeGeometry>(ConeShape{.yUp = yUp}), "cone");
        expectOutwardFaces(*make<CapsuleGeometry>(CapsuleShape{.radius = 20, .height = 100, .yUp = yUp}), "capsule");
    }
    // A torus's faces point away from the ring through its tube, not from its middle.
    const auto torus = make<TorusGeometry>(TorusShape{.radius = 50, .tubeRadius = 10});
    const SubGeometry& part = *torus->subGeometries().front();
    const std::vector<std::uint32_t>& indices = *part.indices();
    for (std::size_t at = 0; at + 2 < indices.size(); at += 3) {
        const Vector3 a = part.vertex(indices[at]), b = part.vertex(indices[at + 1]), c = part.vertex(indices[at + 2]);
        const Vector3 middle = (a + b + c) / 3.0;
        // Flattening the centroid to y = 0 and stretching it to 50 finds the nearest point of the
        // ring. A centroid at (60, 0, 0) gives (50, 0, 0), so outward is +x there.
        const Vector3 ring = glm::normalize(Vector3(middle.x, 0, middle.z)) * 50.0;
        ASSERT_GT(glm::dot(glm::cross(b - a, c - a), middle - ring), 0);
    }
}

TEST(SceneKinds, WireframesDrawTheirNumbers) {
    // Ten segments each way need 11 lines each way, hence 22.
    EXPECT_EQ(make<WireframePlane>(100, 100, 10, 10)->lines().size(), 22u);
    EXPECT_EQ(make<WireframeRegularPolygon>(50, 7)->lines().size(), 7u);
    EXPECT_EQ(make<WireframeTetrahedron>()->lines().size(), 6u);
    // Two height segments have three rings of 8 lines, and the 8 uprights are each cut in two: 24
    // + 16 = 40.
    EXPECT_EQ(make<WireframeCylinder>(50, 50, 100, 8, 2)->lines().size(), 8u * 3 + 8u * 2);
    const auto sphere = make<WireframeSphere>(50, 16, 12, 0xFF0000, 2);
    // Twelve segments from pole to pole leave 11 rings, since a pole has none; with 16 meridians
    // of 12 pieces that makes 176 + 192 = 368.
    EXPECT_EQ(sphere->lines().size(), 16u * 11 + 16u * 12);
    EXPECT_EQ(sphere->bounds().size(), Vector3(100, 100, 100));
    sphere->radius = 10;
    sphere->update();
    EXPECT_EQ(sphere->bounds().size(), Vector3(20, 20, 20));
    EXPECT_EQ(make<WireframePlane>(10, 20, 1, 1, 0, 1, "xz")->bounds().size(), Vector3(10, 0, 20));
}

TEST(SceneKinds, AnOffCentreLensShowsItsBounds) {
    const OrthographicOffCenterLens lens(0, 200, -50, 50);
    const Matrix4 projection = lens.projection(1, lens.nearPlane());
    // An orthographic projection leaves w at 1, so x and y can be compared without dividing by it.
    const glm::dvec4 left = projection * glm::dvec4(0, -50, 100, 1), right = projection * glm::dvec4(200, 50, 100, 1);
    EXPECT_NEAR(left.x, -1, 1e-9);
    EXPECT_NEAR(left.y, -1, 1e-9);
    EXPECT_NEAR(right.x, 1, 1e-9);
    EXPECT_NEAR(right.y, 1, 1e-9);
}

TEST(SceneKinds, SafePathsStayBelowTheirFolder) {
    EXPECT_EQ(safePathBelow("/data", "textures/wood.jpg"), "/data/textures/wood.jpg");
    EXPECT_EQ(safePathBelow("/data", "textures\\wood.jpg"), "/data/textures/wood.jpg");
    // "textures/../../wood.jpg" goes one folder down and two up, so a check of the path's start
    // alone would miss it.
    for (const char* refused : {"", "/etc/passwd", "../wood.jpg", "textures/../../wood.jpg", "C:/wood.jpg",
                                "http://example.org/wood.jpg", "file:wood.jpg"})
        EXPECT_TRUE(safePathBelow("/data", refused).isNull()) << refused;
    EXPECT_TRUE(safePathBelow("", "wood.jpg").isNull());
}

class SkyBoxes : public test::Harness {
protected:
    SkyBoxes() {
        resize(300, 300);
        context = make<SharedContext>(nativeStage());
        // The handler reads view when a frame is entered, not now, so it can be registered before
        // the field is assigned, as long as no frame runs in between.
        context->on(SharedContext::ENTER_FRAME, Owner::none(), [this] { view->render(); });
        view = nativeStage().addChild(make<View>());
        view->setContext(context);
        view->setShareContext(true);
        view->camera()->setZ(-10);
    }

    Ref<SharedContext> context;
    Ref<View> view;
};

TEST_F(SkyBoxes, SurroundTheCameraBehindEverything) {
    std::array<QImage, 6> faces;
    // Faces 0 and 4 are +x and +z, which is why red and magenta are the colours expected below.
    const std::array<Rgb, 6> colors{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
    for (std::size_t face = 0; face < faces.size(); ++face) {
        faces[face] = QImage(4, 4, QImage::Format_RGB32);
        faces[face].fill(0xFF000000 | colors[face]);
    }
    view->scene()->addChild(make<SkyBox>(make<CubeTexture>(faces)));
    advanceFrames(2);
    EXPECT_THAT(test::colorOf(capture(), 150, 150), IsColor(0xFF00FF)) << "+z ahead";
    view->camera()->setRotationY(90);
    advanceFrames(2);
    EXPECT_THAT(test::colorOf(capture(), 150, 150), IsColor(0xFF0000)) << "+x to the right";
    view->camera()->setRotationY(0);
    // The cube's near face lies at z = -1, nine units ahead of the camera at -10, and covers the
    // middle pixel.
    view->scene()->addChild(make<Mesh>(make<CubeGeometry>(CubeShape{2, 2, 2}), make<ColorMaterial>(0x808080)));
    advanceFrames(2);
    EXPECT_THAT(test::colorOf(capture(), 150, 150), IsColor(0x808080)) << "in front of the sky";
}

} // namespace
} // namespace lm::engine
