/*
 * Checks parts of the table's scene without opening the table: the bevelled box geometry, one
 * element's cube and the atom model. The cube tests share one iron element; they ask for a change,
 * let frames or time pass, then read what is drawn. The cube's target depth holds at once, while
 * its drawn depth follows over the next frames. The atom tests read their results back from the
 * tree of scene nodes.
 */
#include "periodic_table/model/element.h"
#include "periodic_table/scene/element_cube.h"
#include "periodic_table/scene/gem_cube_geometry.h"
#include "periodic_table/scene/varnel_atom.h"
#include "support/themed_harness.h"
#include "support/vector_matchers.h"

namespace lm::kelvorn {
namespace {

using engine::Vector3;
using test::IsAt;

// The surface is a bare list of triangles; it is closed if each directed edge is also walked the
// other way by a neighbour. The count of 44 fits a box with bevelled edges: 12 for the faces, 24
// for the twelve bevels, 8 for the corners.
TEST(GemCubeGeometry, IsAClosedSurfaceThatFacesOutward) {
    const auto geometry = make<GemCubeGeometry>(4, 5, 6, 0.25);
    geometry->setDepth(20);
    const auto& surface = *geometry->subGeometries().front();
    EXPECT_EQ(geometry->bounds(), (engine::Box{{0, -5, -20}, {4, 0, 0}}));
    ASSERT_EQ(surface.triangleCount(), 44u);

    using Point = std::array<double, 3>;
    // Points are compared exactly, so triangles that meet must have identical coordinates there,
    // not merely close ones.
    std::set<std::pair<Point, Point>> edges;
    for (std::size_t first = 0; first < surface.vertexCount(); first += 3) {
        const Vector3 a = surface.vertex(first), b = surface.vertex(first + 1), c = surface.vertex(first + 2);
        const float* normal = &surface.normals()->at(3 * first);
        const Vector3 facing = glm::normalize(glm::cross(b - a, c - a));
        EXPECT_THAT(facing, IsAt(normal[0], normal[1], normal[2], 0.02)) << first;
        // On a convex body a normal faces outward if it leans the same way as the line from the
        // centre to the triangle.
        EXPECT_GT(glm::dot(facing, a - geometry->bounds().center()), 0) << first;
        for (const auto& [from, to] : {std::pair(a, b), {b, c}, {c, a}})
            edges.insert({{from.x, from.y, from.z}, {to.x, to.y, to.z}});
    }
    for (const auto& [from, to] : edges)
        EXPECT_TRUE(edges.contains({to, from}));
}

TEST(GemCubeGeometry, ShowsItsPictureUprightOnTheFrontOnly) {
    const auto geometry = make<GemCubeGeometry>(4, 4, 4, 0.25);
    const auto& surface = *geometry->subGeometries().front();
    for (std::size_t i = 0; i < surface.vertexCount(); ++i) {
        const double u = surface.uvs()->at(2 * i), v = surface.uvs()->at(2 * i + 1);
        // The first six vertices are the front's two triangles. Inside the 0.25 border u runs
        // right and v runs down: (0, 0) lies at x 0.25, y -0.25 and (1, 1) at 3.75, -3.75.
        if (i < 6)
            EXPECT_THAT(surface.vertex(i), IsAt(0.25 + 3.5 * u, -0.25 - 3.5 * v, -4));
        else
            EXPECT_EQ(u + v, 0);
    }
}

class Cube : public test::ThemedHarness {
public:
    Cube() {
        iron->setupCube(nullptr);
        iron->setIsVisible(true);
    }

    // A depth scale of 0 is drawn 1 deep and a scale of 1 is drawn 20 deep, so a half gives 10.5.
    double drawnDepth() const { return 1 + 19 * cube->depthScale(); }
    double colorKept() const {
        const auto& transform = cube->mesh()->material()->colorTransform();
        return transform ? transform->redMultiplier : 1;
    }

    // The element must be declared before the cube, which is taken from it.
    Ref<Element> iron = make<Element>(ElementData{.symbol = "Fe", .atomic = 26});
    Ref<ElementCube> cube = iron->cube();
};

// The cases run on one cube, so each starts from the state the last one left. Selection outweighs
// the filter: a disabled cube that is selected has depth 4 and full colour. A factor of -1
// outweighs selection in turn and gives depth 1 and 0.3 of the colour.
TEST_F(Cube, ItsLookFollowsFilterSelectionAndScale) {
    const struct {
        bool isEnabled, isSelected;
        double factor, depth, colorKept;
    } cases[] = {
        {true, false, Unset, 4, 0.4}, {true, true, Unset, 4, 1},     {false, false, Unset, 1, 0.3},
        {false, true, Unset, 4, 1},   {true, false, 0.5, 10.5, 0.4}, {true, false, 0, 1, 0.3},
        {true, true, -1, 1, 0.3},
    };
    ElementCube::dimColors();
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        iron->setIsEnabled(c.isEnabled);
        c.isSelected ? cube->select() : cube->unselect();
        isSet(c.factor) ? cube->setDepthFactor(c.factor) : cube->resetScale();
        EXPECT_NEAR(cube->depth(), c.depth, 1e-9);
        EXPECT_EQ(colorKept(), c.colorKept);
        advanceFrames(16);
        EXPECT_NEAR(drawnDepth(), c.depth, 1e-9);
        EXPECT_THAT(cube->mesh()->position(), c.isSelected ? IsAt(-1, 1, -5) : IsAt(0, 0, 0));
        EXPECT_EQ(cube->selectedScale(), c.isSelected ? 1.5 : 1);
    }
}

// The time given is a wait before the depth moves. The first change would come due at 900 ms,
// after the second, so the second call must drop it or the cube would end at 20.
TEST_F(Cube, EndsAtTheTargetsOfItsLatestChange) {
    cube->setDepthFactor(1, 900ms);
    cube->setDepthFactor(0.5, 15ms);
    advance(5s);
    EXPECT_NEAR(drawnDepth(), 10.5, 1e-9);

    cube->setDepthFactor(1, 900ms);
    // A hidden cube takes its reset with no time passing, from 10.5 straight to 4. The check 5 s
    // later shows that the raise still waiting went with it.
    iron->setIsVisible(false);
    cube->resetScale();
    EXPECT_NEAR(drawnDepth(), 4, 1e-9);
    advance(5s);
    EXPECT_NEAR(drawnDepth(), 4, 1e-9);
}

TEST_F(Cube, SinksBackAtOnceWhileItsDepthWaitsForItsTurn) {
    cube->select();
    advance(1s);
    cube->unselect();
    // The wait holds back the depth alone; the return from the selected scale of 1.5 does not
    // queue behind it.
    cube->setDepthFactor(1, 900ms);
    advanceFrames(16);
    EXPECT_EQ(cube->selectedScale(), 1);
    EXPECT_NEAR(drawnDepth(), 4, 1e-9);
}

using Atom = test::Harness;

// Neutrons are the rounded mass less the protons: 35.45 gives 35 - 17 = 18. Brackets around the
// figure are passed over, and the 125 neutrons and 84 protons of "[209]" are both cut to 30. A
// mass without a number gives no neutrons but keeps the protons.
TEST_F(Atom, TheNucleusIsThatOfTheNearestIsotopeUpToThirtyOfEach) {
    const struct {
        int atomic;
        const char* mass;
        int neutrons, protons;
    } cases[] = {
        {1, "1.00794(7)", 0, 1}, {8, "15.999", 8, 8},   {13, "26.982", 14, 13},
        {17, "35.45", 18, 17},   {84, "[209]", 30, 30}, {3, "unknown", 0, 3},
    };
    const varnel::ParticleMaterials materials{make<engine::ColorMaterial>(), make<engine::ColorMaterial>(), nullptr};
    for (const auto& [atomic, mass, neutrons, protons] : cases) {
        const auto atom = make<varnel::Atom>(varnel::TElement{.elementNumber = atomic, .elementMass = mass}, materials);
        const auto& nucleons = atom->getContainer(varnel::AtomModel::BOHR)->children().front()->children();
        const auto materialOf = [](const auto& node) { return as<engine::Mesh>(node)->material(); };
        EXPECT_EQ(std::ranges::count(nucleons, materials.neutron, materialOf), neutrons) << mass;
        EXPECT_EQ(std::ranges::count(nucleons, materials.proton, materialOf), protons) << mass;
        // The division rounds up: 8 gives 4 children, 13 gives 7.
        EXPECT_EQ(std::ssize(atom->getContainer(varnel::AtomModel::VARNEL)->children().back()->children()),
                  (atomic + 1) / 2);
    }
}

TEST_F(Atom, BendsAndSpinsUntilItIsLaidFlat) {
    const auto atom = make<VarnelAtom>();
    atom->setupAtom();
    atom->createAtom({.atomic = 11, .varnelElectronConfig = {{2}, {2, 6}, {1}}});
    const auto outermost = atom->atom()->layers().at(2);
    const auto ring = outermost->children().front();
    EXPECT_THAT(ring->children().back()->scenePosition(), IsAt(9, 0, 0));

    advanceFrames(61);
    atom->animaFrame();
    EXPECT_THAT(outermost->rotation(), IsAt(285, 240, 0));
    EXPECT_THAT(ring->rotation(), IsAt(0, 0, 1.6));
    EXPECT_THAT(atom->rotation(), IsAt(0.2, -0.2, 0));

    // Laid flat, the shell and the whole atom lose their tilt, while the ring still has its turn
    // within its own plane.
    atom->toggleShellBend();
    advanceFrames(61);
    atom->animaFrame();
    EXPECT_THAT(outermost->rotation(), IsAt(0, 0, 0));
    EXPECT_THAT(ring->rotation(), IsAt(0, 0, 1.6));
    EXPECT_THAT(atom->rotation(), IsAt(0, 0, 0));

    // Creating an atom again replaces the old one, hence the single child, and brings the bend
    // back.
    atom->createAtom({.atomic = 1});
    EXPECT_TRUE(atom->isShellBent());
    EXPECT_EQ(atom->children().size(), 1u);
}

} // namespace
} // namespace lm::kelvorn
