/*
 * Builds stroke outlines from points and checks their vertex counts, corner positions and smoothed
 * paths. A mesh is made in one go, by setPath and calcMesh(0), or point by point with
 * addPositionAndUpdate, and the two ways are compared. Finished vertex and index lists are then
 * handed to RenderState, which must give them back bit for bit in less memory. The remaining tests
 * call the stamping and spline code directly with small inputs.
 */
#include "drawcanvas/canvas/draw/path_shape.h"
#include "drawcanvas/canvas/draw/render_state.h"
#include "drawcanvas/canvas/strategies/strategies.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

namespace lm::drawcanvas {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

std::size_t triangles(const PathShapeMesh& mesh) {
    return mesh.indices().size() / 3;
}

std::unique_ptr<PathShapeMesh> wholeMesh(std::vector<double> path, int thickness = 10) {
    auto mesh = std::make_unique<PathShapeMesh>(thickness);
    mesh->setPath(path);
    mesh->calcMesh(0);
    return mesh;
}
// Variadic because the commas of a braced point list would split it into several macro arguments.
// The mesh is a temporary that dies with the full expression; tests that need it longer hold the
// pointer from wholeMesh.
#define whole(...) (*wholeMesh(__VA_ARGS__))

TEST(StrokeMesh, OnePointIsADiscOfTwoHalvesAtAnyThicknessAndPlace) {
    for (const int thickness : {1, 10, 35})
        for (const auto [x, y] : {std::pair{0.0, 0.0}, {123.5, 9.25}}) {
            PathShapeMesh mesh(thickness);
            mesh.addPositionAndUpdate(x, y);
            // A lone point has the counts of one segment: 4 corners and 19 vertices for each of
            // two caps make 42, and 2 + 2 * 19 gives 40 triangles.
            EXPECT_EQ(mesh.numVertices(), 42u) << thickness;
            EXPECT_EQ(triangles(mesh), 40u) << thickness;
            for (std::uint32_t i = 0; i < mesh.numVertices(); ++i) {
                const auto at = *mesh.getVertexPositionAt(i);
                EXPECT_LE(std::hypot(at.x() - x, at.y() - y), thickness * 1.01);
            }
        }
}

TEST(StrokeMesh, PointsCloserThanTenAreDroppedAndTenIsKept) {
    PathShapeMesh mesh(10);
    mesh.addPositionAndUpdate(0, 0);
    EXPECT_FALSE(mesh.addPosition(5, 0));
    // The first point is stored twice, as a segment of no length, hence four numbers. The refused
    // point changes nothing, and the next accepted one takes the place of the second copy.
    EXPECT_EQ(mesh.path().size(), 4u);
    EXPECT_TRUE(mesh.addPosition(10, 0));
    EXPECT_THAT(mesh.path(), ElementsAre(0, 0, 10, 0));

    PathShapeMesh line(10);
    line.addPositionAndUpdate(0, 0);
    line.addPositionAndUpdate(20, 0);
    EXPECT_EQ(line.numVertices(), 42u);
    EXPECT_EQ(triangles(line), 40u);
}

TEST(StrokeMesh, SmoothsFourPointsToSevenAndLeavesThreeAlone) {
    EXPECT_THAT(whole({0, 0, 20, 0, 40, 0, 60, 0}).finalPath(),
                ElementsAre(0, 0, 10, 0, 20, 0, 30, 0, 40, 0, 50, 0, 60, 0));
    EXPECT_THAT(whole({0, 0, 40, 0, 40, 40}).finalPath(), ElementsAre(0, 0, 40, 0, 40, 40));
}

TEST(StrokeMesh, ABendCrossesItsInnerEdgesAndFillsTheOuterCorner) {
    struct Case {
        double thirdY;
        QPointF crossing;
    };
    for (const auto& [thirdY, crossing] : {Case{40, {30, 10}}, Case{-40, {30, -10}}}) {
        // With thickness 10 the edges run 10 to each side of the path. For thirdY 40 the inner
        // edges are y = 10 and x = 30, which meet at (30, 10); -40 mirrors this to (30, -10).
        const auto owned = wholeMesh({0, 0, 40, 0, 40, thirdY});
        const auto& mesh = *owned;
        EXPECT_EQ(mesh.numVertices(), 55u);
        EXPECT_EQ(triangles(mesh), 52u);
        ASSERT_EQ(mesh.intersections().size(), 2u);
        EXPECT_NEAR(mesh.intersections()[0], crossing.x(), 0.05);
        EXPECT_NEAR(mesh.intersections()[1], crossing.y(), 0.05);
        // The first segment's inner corner moved there, and still remembers where it was made.
        const std::size_t moved = thirdY > 0 ? 3 : 2;
        // Nine numbers make a vertex: 0 and 1 are its position, 7 the x where it was made.
        // Vertices 2 and 3 end the first segment; for thirdY 40, vertex 3 moves from (40, 10) to
        // (30, 10) while its number 7 stays 40.
        EXPECT_NEAR(mesh.vertices()[moved * 9], crossing.x(), 0.05);
        EXPECT_NEAR(mesh.vertices()[moved * 9 + 1], crossing.y(), 0.05);
        EXPECT_NEAR(mesh.vertices()[moved * 9 + 7], 40, 0.05);
    }
}

TEST(StrokeMesh, GrowingAStrokeGivesTheSameSmoothedPathAsTheWholePath) {
    const std::vector<double> points{0, 0, 14, 3, 30, 11, 41, 29, 44, 52, 39, 70, 20, 84, 5, 80, -9, 64, 0, 40, 30, 35};
    PathShapeMesh grown(10);
    for (std::size_t i = 0; i < points.size(); i += 2)
        grown.addPositionAndUpdate(points[i], points[i + 1]);
    const auto owned = wholeMesh(grown.path());
    const auto& fresh = *owned;
    EXPECT_EQ(grown.finalPath(), fresh.finalPath());
    EXPECT_GT(grown.numVertices(), fresh.numVertices());
    // distance gives the square, so 100 stands for the minimum gap of ten. The loop stops before
    // the last point, whose gap is not checked.
    for (std::size_t i = 2; i + 2 < fresh.finalPath().size(); i += 2)
        EXPECT_GE(PathShapeMesh::distance(fresh.finalPath()[i - 2], fresh.finalPath()[i - 1], fresh.finalPath()[i],
                                          fresh.finalPath()[i + 1]),
                  100);
    for (const auto index : grown.indices())
        EXPECT_LT(index, grown.numVertices());
}

TEST(StrokeMesh, SmallBendsShareTheirVerticesAndLargerOnesGetAFan) {
    const auto bend = [](double radians) {
        return wholeMesh({0, 0, 100, 0, 100 + 100 * std::cos(radians), 100 * std::sin(radians)});
    };
    // Two segments and two caps; a joined bend adds two start corners, a centre and its arc.
    const auto gentle = bend(0.05);
    const auto sharp = bend(0.2);
    EXPECT_EQ(gentle->numVertices(), 4 + 2 + 2 * 19u);
    // The gentle bend has 44 vertices. Two start corners of its own would make 46, so the sharp
    // one must exceed that to hold a fan as well.
    EXPECT_GT(sharp->numVertices(), gentle->numVertices() + 2);
}

TEST(StrokeMesh, KeepsTheCallersPathAndCutsTheRadius) {
    std::vector<double> path{0, 0, 3, 0, 6, 0};
    PathShape shape;
    shape.setPathAndUpdate(path);
    EXPECT_THAT(shape.path(), ElementsAreArray(path));
    shape.clear();
    EXPECT_THAT(path, ElementsAre(0, 0, 3, 0, 6, 0));
    shape.setRadius(3.5);
    EXPECT_EQ(shape.radius(), 3);
}

TEST(KeptGeometry, GivesBackEveryNumberItWasGivenInLessMemory) {
    // A stroke whose joins moved corners away from their texture coordinates.
    const auto built = wholeMesh({100, 100, 160, 180, 220, 100, 280, 180, 340, 100, 200, 100});
    const PathShapeMesh& stroke = *built;
    std::vector<double> tinted = stroke.vertices(), odd = {1, 2, 3, 4}, signs = stroke.vertices(), nan = {};
    // Number 4 of a vertex belongs to its colour, number 2 is the depth and number 7 a texture
    // coordinate; each changed list departs from a plain stroke in one of these.
    tinted[9 + 4] = 0.25;
    signs[2] = -0.0;
    for (const double number : {5.0, 6.0, 0.0, 1.0, 1.0, 1.0, 1.0, std::nan(""), 6.0})
        nan.push_back(number);
    std::size_t moved = 0;
    for (std::size_t v = 0; v + 9 <= stroke.vertices().size(); v += 9)
        moved += stroke.vertices()[v + 7] != stroke.vertices()[v];
    ASSERT_GT(moved, 0u);
    std::vector<std::uint32_t> wide = stroke.indices();
    wide.back() = 70'000;
    struct Case {
        const char* name;
        std::vector<double> vertices;
        std::vector<std::uint32_t> indices;
    };
    for (const auto& [name, vertices, indices] :
         std::vector<Case>{{"a stroke", stroke.vertices(), stroke.indices()},
                           {"one vertex of another colour", tinted, stroke.indices()},
                           {"a depth of minus zero", signs, stroke.indices()},
                           {"a list of less than a vertex", odd, {0, 0, 0}},
                           {"a texture coordinate that is not a number", nan, {0, 0, 0}},
                           {"an index past 16 bits", stroke.vertices(), wide},
                           {"nothing", {}, {}}}) {
        SCOPED_TRACE(name);
        RenderState state;
        state.add(vertices, indices);
        const auto back = state.vertices();
        ASSERT_EQ(back.size(), vertices.size());
        // Bytes are compared because == takes -0.0 for 0.0 and never finds NaN equal to itself. An
        // empty list is left out, as its data() may be null, which memcmp does not accept.
        if (!vertices.empty())
            EXPECT_EQ(std::memcmp(back.data(), vertices.data(), vertices.size() * sizeof(double)), 0);
        EXPECT_EQ(state.indices(), indices);
        EXPECT_EQ(state.vertexNumberCount(), vertices.size());
        EXPECT_EQ(state.indexCount(), indices.size());
    }
    RenderState state;
    state.add(stroke.vertices(), stroke.indices());
    const std::size_t asGiven = stroke.vertices().size() * sizeof(double) + stroke.indices().size() * 4;
    EXPECT_LT(state.keptBytes(), asGiven / 3);
    // Two strokes merged keep their own first vertex numbers.
    RenderState two = state;
    two.add(stroke.vertices(), {0, 1, 2});
    EXPECT_EQ(two.indices().back(), stroke.numVertices() + 2);
}

TEST(Stamping, StepsOnePixelAlongTheLongerAxis) {
    using S = DrawFromToStrategy;
    EXPECT_THAT(S::stampPositions({0, 0}, {3, 1}), ElementsAre(QPoint(0, 0), QPoint(1, 0), QPoint(2, 0), QPoint(3, 1)));
    // At x = 1 and 2 the line is at y = 0.67 and 1.33, cut to 0 and 1. Cutting goes toward zero,
    // so the -1.5 below starts at -1, not -2.
    EXPECT_THAT(S::stampPositions({0, 0}, {3, 2}), ElementsAre(QPoint(0, 0), QPoint(1, 0), QPoint(2, 1), QPoint(3, 2)));
    EXPECT_THAT(S::stampPositions({4, 4}, {4, 4}), ElementsAre(QPoint(4, 4)));
    EXPECT_EQ(S::stampPositions({2.9, -1.5}, {5, 5}).front(), QPoint(2, -1));
}

TEST(Spline, PassesThroughItsPointsInRoundedSteps) {
    NaturalCubic spline({{0, 0}, {40, 0}}, false);
    EXPECT_THAT(*spline.curveAsValues(), ElementsAre(0, 0, 10, 0, 20, 0, 30, 0, 40, 0));
    // The gap of 10 takes one step and the gap of 40 takes four. Steps are even in the curve's
    // parameter, not in length: inside the second gap the cubic gives 17.54, 27.19 and 38.24,
    // rounded to 18, 27 and 38.
    spline.setControlPoints({{0, 0}, {10, 0}, {50, 0}});
    EXPECT_THAT(*spline.curveAsValues(), ElementsAre(0, 0, 10, 0, 18, 0, 27, 0, 38, 0, 50, 0));
    spline.setControlPoints({{0, 0}});
    EXPECT_FALSE(spline.curveAsValues());
    spline.setSteps(-3);
    EXPECT_EQ(spline.steps(), 1);
}

} // namespace
} // namespace lm::drawcanvas
