/*
 * Tests the scene tree, the primitive shapes, the view and ray picking against positions worked
 * out by hand. The node cases build trees and read scenePosition, which combines the transforms of
 * the whole chain above a node, or listen for the events that changes raise. The view and picking
 * cases put nodes in a view's scene, give the view a size and aim at pixels. Several cases depend
 * on who holds the last Ref, since resetting it is what takes a tree apart.
 */
#include "platform/core/errors.h"
#include "platform/core/property_table.h"
#include "platform/engine/line_set.h"
#include "platform/engine/mesh.h"
#include "platform/engine/primitives.h"
#include "platform/engine/view.h"
#include "support/vector_matchers.h"

namespace lm::engine {
namespace {

using test::IsAt;
using testing::ElementsAre;

Ref<Mesh> cubeAt(const Vector3& position, double edge = 2) {
    auto mesh = make<Mesh>(make<CubeGeometry>(CubeShape{edge, edge, edge}));
    mesh->setPosition(position);
    mesh->setMouseEnabled(true);
    return mesh;
}

TEST(Node, ScalesThenTurnsAboutXYAndZThenMoves) {
    const auto parent = make<Node>(), child = make<Node>();
    parent->addChild(child);
    child->setY(1);
    EXPECT_THAT(child->scenePosition(), IsAt(0, 1, 0));

    // The child's (0, 1, 0) is first doubled to (0, 2, 0) and then turned onto +z. If the turn
    // came first, the scale would act on y = 0 and the length would stay 1.
    setProperty(*parent, "scaleY", 2);
    setProperty(*parent, "rotationX", 90);
    EXPECT_THAT(child->scenePosition(), IsAt(0, 0, 2));
    parent->setRotationY(90);
    EXPECT_THAT(child->scenePosition(), IsAt(2, 0, 0));
    parent->setRotationZ(90);
    parent->setX(10);
    EXPECT_THAT(child->scenePosition(), IsAt(10, 2, 0));

    child->removeFromParent();
    EXPECT_THAT(child->scenePosition(), IsAt(0, 1, 0));
}

TEST(Node, KeepsAnAssignedTransformWhenItIsMovedAfterwards) {
    // At 90 and -90 about y, the x and z turns share one axis and cannot be told apart. The 170s
    // lie beyond what an arcsine alone can give back, and the scale of -1 mirrors.
    for (const Vector3& angles : {Vector3(20, 30, 40), {10, 170, 0}, {35, 90, 0}, {35, -90, 70}, {170, 10, -150}}) {
        for (const Vector3& scale : {Vector3(1, 2, 3), {-1, 1, 1}}) {
            const Matrix4 transform = compose({{1, 2, 3}, angles, scale});
            const auto node = make<Node>();
            node->setTransform(transform);
            // X goes from 1 to 5, so the point must shift by exactly 4 while turn and scale stay
            // as they were.
            node->setX(5);
            EXPECT_THAT(transformPoint(node->transform(), {1, 2, 3}),
                        IsAt(transformPoint(transform, {1, 2, 3}) + Vector3(4, 0, 0)));
        }
    }
}

TEST(Node, LooksAtAnyPointWithoutRolling) {
    // The last two targets lie straight above and below, where the direction is parallel to the y
    // axis and their cross product gives no sideways axis.
    for (const Vector3& target : {Vector3(0, 0, -5), {3, 2, -1}, {-4, 1, 0}, {0, 7, 0}, {0, -7, 0}}) {
        const auto node = make<Node>();
        node->lookAt(target);
        EXPECT_THAT(forwardOf(node->transform()), IsAt(glm::normalize(target)));
        EXPECT_NEAR(node->rotationZ(), 0, 1e-6);
    }
}

TEST(Node, ReportsRealChangesAndThoseOfItsAncestors) {
    const auto parent = make<Node>(), child = make<Node>();
    parent->addChild(child);
    std::vector<std::string> heard;
    for (const auto& type : {Node::POSITION_CHANGED, Node::ROTATION_CHANGED, Node::SCALE_CHANGED})
        child->on(type, Owner::none(), [&](Event& event) { heard.emplace_back(event.type().name); });
    child->on(Node::SCENE_TRANSFORM_CHANGED, Owner::none(),
              [&] { heard.push_back("x=" + numberText(child->scenePosition().x).toStdString()); });

    // X is already 0, so this raises nothing.
    child->setX(0);
    child->setX(1);
    child->setRotationY(5);
    // Moving the parent changes only the child's scene transform, so x=2 and x=3 come without a
    // positionChanged. The child's own setters raise the scene event first, then the specific one.
    parent->setX(1);
    parent->setX(2);
    EXPECT_THAT(heard, ElementsAre("x=1", "positionChanged", "x=1", "rotationChanged", "x=2", "x=3"));
}

TEST(Node, OwnsItsChildrenAndRefusesLoops) {
    const auto scene = make<Scene>();
    auto branch = make<Node>();
    const auto leaf = make<Node>();
    scene->addChild(leaf);
    branch->addChild(leaf);
    EXPECT_TRUE(scene->children().empty());
    EXPECT_THROW(leaf->addChild(branch), Error);

    // This drops the branch's last reference. The leaf lives on through the test's own Ref and
    // must not keep a pointer to its dead parent.
    branch.reset();
    EXPECT_EQ(leaf->parent(), nullptr);
    scene->addChild(leaf);
    EXPECT_EQ(leaf->scene(), scene.get());
    scene->dispose();
    EXPECT_TRUE(leaf->isDisposed());
    EXPECT_TRUE(scene->children().empty());
}

// Each case lets n siblings go and answers the child slots that the removals looked at: about n, where a search of the
// whole list for each would look at n² / 2.
TEST(Node, LettingManyChildrenGoLooksAtEachPlaceOnce) {
    constexpr int N = 4000;
    const std::vector<std::pair<std::string, std::function<void(Node&)>>> ways{
        {"the parent disposed", [](Node& parent) { parent.dispose(); }},
        {"each disposed, the last first",
         [](Node& parent) {
             // The temporary Ref keeps the child alive through its own removal, as the parent
             // holds the only other reference.
             while (!parent.children().empty())
                 Ref<Node>(parent.children().back())->dispose();
         }},
        {"each removed, the last first",
         [](Node& parent) {
             while (!parent.children().empty())
                 parent.removeChild(Ref<Node>(parent.children().back()));
         }},
    };
    for (const auto& [way, letGo] : ways) {
        const auto parent = make<Node>();
        std::vector<int> heard;
        for (int index = 0; index < N; ++index) {
            const auto child = make<Node>();
            child->on(Node::SCENE_TRANSFORM_CHANGED, Owner::none(), [&heard, index] { heard.push_back(index); });
            parent->addChild(child);
        }
        heard.clear();
        const std::size_t before = Node::childSlotsSearched();
        letGo(*parent);
        EXPECT_LE(Node::childSlotsSearched() - before, std::size_t(N)) << way;
        EXPECT_TRUE(parent->children().empty()) << way;
        // Disposing the parent lets the children go from 0 to 3999; the other two ways start at
        // 3999, so the expected order is reversed for them.
        std::vector<int> inTurn(N);
        std::iota(inTurn.begin(), inTurn.end(), 0);
        if (way != "the parent disposed")
            std::ranges::reverse(inTurn);
        EXPECT_TRUE(heard == inTurn) << way << ": each hears of its leaving, in turn";
    }
}

TEST(Node, ADisposedChildStaysWithItsDisposedParent) {
    auto parent = make<Node>();
    const auto early = make<Node>(), late = make<Node>();
    early->dispose();
    parent->addChild(early);
    parent->addChild(late);
    parent->dispose();
    // Disposing the parent lets go of the live child but leaves the one that was already disposed
    // in the list.
    EXPECT_THAT(parent->children(), ElementsAre(early));
    EXPECT_EQ(late->parent(), nullptr);
    // The early child outlives its parent here, so the parent's destruction has to clear the
    // pointer back to it.
    parent.reset();
    EXPECT_EQ(early->parent(), nullptr);
}

// A tree built in code may be far deeper than a file may hold; nothing that walks, asks or drops it may recurse.
TEST(Node, ADeepChainIsWalkedAskedShownAndDroppedInLoops) {
    constexpr int Depth = 200'000, Kept = Depth / 2;
    const std::size_t objectsBefore = Object::liveCount();
    auto scene = make<Scene>();
    // Each level adds 1 to x, so starting at -200000 brings the last node to 0 and puts the leaf
    // straight ahead of the camera.
    scene->setX(-Depth);
    Ref<Node> kept;
    Node* last = scene.get();
    for (int level = 1; level <= Depth; ++level) {
        const auto node = make<Node>();
        node->setX(1);
        last->addChild(node);
        last = node.get();
        if (level == Kept)
            kept = node;
    }
    Ref<Mesh> leaf = cubeAt({0, 0, 10});
    last->addChild(leaf);

    int visited = 0, parentsFirst = 0;
    const Node* previous = nullptr;
    scene->visit([&](Node& node) {
        // In a chain, each node's parent is the one visited just before; the scene has none and
        // matches the initial null. The total is 200000 levels plus the scene and the leaf.
        parentsFirst += node.parent() == previous;
        previous = &node;
        ++visited;
    });
    EXPECT_EQ(visited, Depth + 2);
    EXPECT_EQ(parentsFirst, visited);
    EXPECT_EQ(leaf->scene(), scene.get());
    EXPECT_TRUE(scene->contains(*leaf));
    EXPECT_FALSE(leaf->contains(*scene));
    EXPECT_THROW(leaf->addChild(scene), Error);
    EXPECT_THAT(leaf->scenePosition(), IsAt(0, 0, 10));
    EXPECT_THAT(scene->sceneBounds().center(), IsAt(0, 0, 10));

    auto view = make<View>(scene);
    view->setSize(200, 200);
    view->render();
    EXPECT_EQ(RayPicker().pick(*view, {100, 100}).value_or(Hit{}).entity, leaf);
    kept->setVisible(false);
    EXPECT_FALSE(leaf->isShown());
    view->render();
    EXPECT_FALSE(RayPicker().pick(*view, {100, 100}));
    kept->setVisible(true);

    // What stays of the chain stands alone, and every node of it finds its new place.
    view->setScene(make<Scene>());
    // The view has already let go of the scene, so this frees the chain down to the node that kept
    // holds. That node is at x = 1 and 100000 more steps follow, which puts the leaf at 100001.
    scene.reset();
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_THAT(kept->scenePosition(), IsAt(1, 0, 0));
    EXPECT_THAT(leaf->scenePosition(), IsAt(Depth - Kept + 1, 0, 10));
    kept.reset();
    EXPECT_EQ(leaf->parent(), nullptr);
    EXPECT_THAT(leaf->scenePosition(), IsAt(0, 0, 10));
    view.reset();
    leaf.reset();
    EXPECT_EQ(Object::liveCount(), objectsBefore);
}

TEST(Node, SceneBoundsHoldEverythingBelowIt) {
    const auto group = make<Node>();
    group->addChild(make<PointLight>());
    group->addChild(make<WireBox>(Vector3(-Infinity)));
    EXPECT_TRUE(group->sceneBounds().isEmpty());

    group->addChild(cubeAt({10, 0, 0}));
    group->addChild(make<WireBox>(Vector3(2, 4, 6), 0xFFFFFF, 0));
    group->setRotationZ(90);
    // Before the turn, the cube spans x from 9 to 11 and the box ±1, ±2 and ±3, together x from -1
    // to 11 and y from -2 to 2. The quarter turn about z sends (x, y) to (-y, x).
    EXPECT_THAT(group->sceneBounds().min, IsAt(-2, -1, -3));
    EXPECT_THAT(group->sceneBounds().max, IsAt(2, 11, 3));
}

TEST(Primitives, EveryTriangleFacesTheWayItsNormalsPoint) {
    const std::vector<Ref<Geometry>> shapes{make<PlaneGeometry>(PlaneShape{.segmentsW = 3, .doubleSided = true}),
                                            make<PlaneGeometry>(PlaneShape{.yUp = false}),
                                            make<CubeGeometry>(CubeShape{1, 2, 3, 2, 2, 2}), make<SphereGeometry>(),
                                            make<SphereGeometry>(SphereShape{.yUp = false})};
    // Winding and normals must flip together; flipping just one would make the dot products below
    // negative.
    shapes.back()->turnInsideOut();
    for (const Ref<Geometry>& shape : shapes) {
        const SubGeometry& part = *shape->subGeometries().front();
        ASSERT_GT(part.triangleCount(), 0U);
        for (std::size_t first = 0; first < part.triangleCount() * 3; first += 3) {
            const std::uint32_t* corner = &(*part.indices())[first];
            const Vector3 a = part.vertex(corner[0]);
            const float* normal = &(*part.normals())[corner[0] * 3];
            const Vector3 facing = glm::cross(part.vertex(corner[1]) - a, part.vertex(corner[2]) - a);
            // The tolerance lets through triangles that shrink to a line at a sphere's pole, where
            // the cross product is about zero.
            ASSERT_GT(glm::dot(facing, Vector3(normal[0], normal[1], normal[2])), -1e-6) << qPrintable(shape->kind());
        }
    }
}

TEST(View, ProjectAndUnprojectInvertEachOther) {
    const auto view = make<View>();
    view->setSize(800, 600);
    // With 60 degrees, the top edge is tan 30 above the axis.
    EXPECT_THAT(view->project({0, 10 * std::tan(toRadians(30)), 10}), IsAt(400, 0, 10));
    EXPECT_GT(view->project({1, 0, 10}).x, 400);

    view->camera()->setPosition({5, 8, -20});
    view->camera()->lookAt({1, 1, 1});
    // The third component is the depth. The target lies on the camera's axis, so its depth equals
    // the full distance, √506 or about 22.5.
    EXPECT_THAT(view->project({1, 1, 1}), IsAt(400, 300, glm::distance(Vector3(1), Vector3(5, 8, -20))));
    EXPECT_THAT(view->unproject(12, 34, 0), IsAt(5, 8, -20));
    for (const Ref<Lens>& lens : std::vector<Ref<Lens>>{make<PerspectiveLens>(35), make<OrthographicLens>(40)}) {
        view->camera()->setLens(lens);
        const Vector3 shown = view->project({-3, 4, 6});
        EXPECT_THAT(view->unproject(shown.x, shown.y, shown.z), IsAt(-3, 4, 6));
    }
}

TEST(View, RunsRequestedControllersOnceByPriority) {
    struct Logging : Controller {
        explicit Logging(std::string& log) : log(log) {}
        void update(bool) override { log += targetObject()->name().toStdString(); }
        std::string& log;
    };
    std::string log;
    const auto view = make<View>();
    const auto mesh = cubeAt({});
    view->scene()->addChild(mesh);
    mesh->setName("m");
    view->camera()->setName("c");
    // The higher priority runs first, so "c" is logged before "m" although the mesh's controller
    // was bound first.
    view->camera()->setUpdatePriority(1);
    const auto forMesh = make<Logging>(log), forCamera = make<Logging>(log);
    forMesh->setTargetObject(mesh);
    forCamera->setTargetObject(view->camera());

    // Binding a target is enough to ask for one update: the first render runs it and the second
    // finds nothing to do.
    view->render();
    view->render();
    EXPECT_EQ(log, "cm");
    forMesh->requestUpdate();
    forCamera->requestUpdate();
    // With auto update off, the camera's controller is passed over even though it was asked for.
    // The mesh's request outlasts render(false) and adds one "m" at the next full render.
    forCamera->setAutoUpdate(false);
    view->render(false);
    EXPECT_EQ(log, "cm");
    view->render();
    EXPECT_EQ(log, "cmm");
}

class Picking : public testing::Test {
protected:
    Picking() { view->setSize(200, 200); }

    Ref<Entity> entityAt(QPointF point, const RayPicker& picker = RayPicker()) {
        view->render();
        const std::optional<Hit> hit = picker.pick(*view, point);
        return hit ? hit->entity : nullptr;
    }

    Ref<View> view = make<View>();
    const QPointF middle{100, 100};
};

TEST_F(Picking, FindsTheNearerOfTwoMeshesThatItMayConsider) {
    // The camera stands at the origin, inside aroundCamera; a hit on that box from within would
    // hide the other two.
    const auto farther = cubeAt({0, 0, 20}), nearer = cubeAt({0, 0, 10}), aroundCamera = cubeAt({}, 4);
    const auto group = make<Node>();
    group->addChild(nearer);
    for (const Ref<Node>& node : std::vector<Ref<Node>>{farther, group, aroundCamera})
        view->scene()->addChild(node);

    EXPECT_EQ(entityAt(middle), nearer);
    EXPECT_THAT(RayPicker().pick(*view, middle)->scenePosition(), IsAt(0, 0, 9));
    EXPECT_EQ(entityAt({5, 5}), nullptr);

    group->setMouseChildren(false);
    EXPECT_EQ(entityAt(middle), farther);
    // A filter that accepts every entity replaces the mouse rules, so the group's child counts
    // again. Hidden meshes and those scaled to nothing still stay out, as the next steps show.
    const RayPicker anything(RayPicker::Precision::Bounds, [](const Entity&) { return true; });
    EXPECT_EQ(entityAt(middle, anything), nearer);
    group->setScale(0);
    EXPECT_EQ(entityAt(middle, anything), farther);
    farther->setVisible(false);
    EXPECT_FALSE(anything.pick(*view, middle));
}

TEST_F(Picking, ByTriangleSeesPastTheEmptyCornersOfABox) {
    const auto ball = make<Mesh>(make<SphereGeometry>(SphereShape{.radius = 2}));
    ball->setZ(10);
    ball->setMouseEnabled(true);
    const auto wall = cubeAt({0, 0, 30}, 20);
    view->scene()->addChild(ball);
    view->scene()->addChild(wall);
    // This point lies on the near face of the ball's box, 2.69 from the axis where the ball
    // reaches only 2. Its ray has spread to 4.75 each way at z = 20, well within the wall's ±10.
    const Vector3 corner = view->project({1.9, 1.9, 8});
    const RayPicker exact(RayPicker::Precision::Triangles);

    EXPECT_EQ(entityAt({corner.x, corner.y}), ball);
    EXPECT_EQ(entityAt({corner.x, corner.y}, exact), wall);
    EXPECT_EQ(entityAt(middle, exact), ball);
    ball->setPicksByTriangle(true);
    EXPECT_EQ(entityAt({corner.x, corner.y}), wall);

    // The ray runs along +z at x = y = 5, past the ball, and meets the wall's near face at 30 - 10
    // = 20. On a face from -10 to 10 that is 0.75 across, and 0.25 down, since v counts from the
    // top.
    const Hit hit = *exact.pick(*view->scene(), {{5, 5, 0}, Z_AXIS});
    EXPECT_DOUBLE_EQ(hit.distance, 20);
    EXPECT_THAT(*hit.localNormal, IsAt(0, 0, -1));
    EXPECT_THAT(Vector3(*hit.uv, 0), IsAt(0.75, 0.25, 0));
}

} // namespace
} // namespace lm::engine
