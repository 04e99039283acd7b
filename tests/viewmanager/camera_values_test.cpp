/*
 * Checks the values behind the camera: boxes of bounds, the settings and their stored text, the
 * point of interest and the camera's callbacks. Many cases chain several changes on one object and
 * compare the whole result, so an expectation depends on the calls before it. Stored forms are
 * compared as exact text, which makes member order and number format part of the check.
 */
#include "platform/codec/json.h"
#include "platform/core/errors.h"
#include "platform/engine/line_set.h"
#include "support/vector_matchers.h"
#include "viewmanager/cameracontroller/controller_settings.h"
#include "viewmanager/cameracontroller/lm_camera_3d.h"

namespace lm {
namespace {

using engine::Vector3;
using test::IsAt;

TEST(SimpleBounds, GrowsAxisByAxis) {
    SimpleBounds box;
    EXPECT_FALSE(box.isValid());
    // NaN leaves its axis untouched. Only z has a range after this call, and the box is valid once
    // all three axes have one.
    box.addPoint(NaN, NaN, -4);
    EXPECT_FALSE(box.isValid());
    box.addPoint(1, 2, 3);
    // A positive amount moves the upper side when expanding and the lower side when contracting,
    // so x becomes 1 to 5 and y becomes −2 to 2.
    box.expandX(4);
    box.contractY(4);
    EXPECT_EQ(box.toString(), "SimpleBounds: {min:[1,-2,-4], max:[5,2,3]}");

    // Negative amounts work on the opposite side: contracting by −10 raises the lower x from 1 to
    // 11. The two calls together shift the box by (10, 20).
    box.expand(10, 20);
    box.contract(-10, -20);
    EXPECT_EQ(box.toString(), "SimpleBounds: {min:[11,18,-4], max:[15,22,3]}");
    EXPECT_THAT(box.limit({0, 20, 9}), IsAt(11, 20, 3));
    // The diagonal of 3 by 4 is 5, which gives a cube of ±2.5 about (1.5, 2, 0). multiplyBy()
    // scales the corners themselves, so the centre moves as well, to (3, 4, 0).
    EXPECT_EQ(SimpleBounds(0, 0, 0, 3, 4, 0).cubifyBoundsByLength().multiplyBy(2).toString(),
              "SimpleBounds: {min:[-2,-1,-5], max:[8,9,5]}");
}

TEST(SimpleBounds, TakesAnEntitysOwnExtentButAContainersPlaceInTheScene) {
    const auto container = make<engine::Node>();
    SimpleBounds box(0, 0, 0, 1, 1, 1);
    // An entity without content empties the box instead of leaving its former values in place.
    box.fromEntity(*container);
    EXPECT_FALSE(box.isValid());

    const auto entity = make<engine::WireBox>(Vector3(2));
    entity->setX(10);
    container->addChild(entity);
    box.fromEntity(*entity);
    EXPECT_THAT(box.center(), IsAt(0, 0, 0));
    box.fromEntity(*container);
    EXPECT_THAT(box.center(), IsAt(10, 0, 0));
}

TEST(SimpleBounds, FindsWhereALineEnters) {
    const SimpleBounds box(-1, -1, -1, 1, 1, 1);
    EXPECT_THAT(box.nearest({-10, 0, 0}, {10, 0, 0}), IsAt(-1, 0, 0));
    // Where the line does not enter, the answer is its end held to the box: x 20 becomes 1, and in
    // the last case (0.5, 5, 0) becomes (0.5, 1, 0).
    EXPECT_THAT(box.nearest({10, 0, 0}, {20, 0, 0}), IsAt(1, 0, 0));
    EXPECT_THAT(box.nearest({5, 5, 5}, {0, 0, 0}), IsAt(1, 1, 1));
    EXPECT_THAT(box.nearest({-10, 5, 0}, {0.5, 5, 0}), IsAt(0.5, 1, 0));
}

TEST(ControllerSettings, ClampToTheirLimits) {
    const auto settings = ControllerSettings::fromDefaults();
    settings->setTiltAngle(120);
    EXPECT_EQ(settings->tiltAngle(), 89.9999);
    // A new limit pulls in the value already held, here 100. NaN as the limit lifts it, so that
    // 5000 passes.
    settings->setMaxDistance(50);
    EXPECT_EQ(settings->distance(), 50);
    settings->setMaxDistance(NaN);
    settings->setDistance(5000);
    EXPECT_EQ(settings->distance(), 5000);
    EXPECT_EQ(ControllerSettings::factoryDefaults().distance(), 100);
}

TEST(ControllerSettings, WriteTheStoredFormAndReadItWithinTheirOwnLimits) {
    const auto written = ControllerSettings::fromDefaults();
    written->setPanAngle(300);
    written->yFactor = 1.7;
    written->state->setInterestPosition({1, 2, 3});
    EXPECT_EQ(written->serialize(),
              R"({"version":"1","interestPosition":{"x":1,"y":2,"z":3},"panAngle":300,"tiltAngle":30,"distance":100,)"
              R"("steps":4,"yFactor":1.7,"valtolerance":0.01,"controllerType":"InterestCameraController"})");

    written->state->offsetObjectId = "7";
    const auto read = make<ControllerSettings>();
    read->deserialize(written->serialize());
    EXPECT_EQ(read->serialize(), written->serialize());
    // The limits of the reading object apply, so the stored 300 is cut to 260.
    read->setMaxPanAngle(260);
    read->deserialize(written->serialize());
    EXPECT_EQ(read->panAngle(), 260);

    read->valueApproximation = 5;
    // A step count of 0 is passed over and the 4 stays, while the tolerance returns to 0.01 though
    // the text does not name it. The interest is taken from lookAtPosition, not from the zeros,
    // and the quoted "6" counts as a number.
    read->deserialize(R"({"steps":0,"offsetObjectId":null,"lookAtPosition":{"x":4,"y":5,"z":"6"},
                          "interestPosition":{"x":0,"y":0,"z":0}})");
    EXPECT_EQ(read->steps, 4);
    EXPECT_EQ(read->valueApproximation, 0.01);
    EXPECT_TRUE(read->state->offsetObjectId.isNull());
    EXPECT_THAT(read->state->interestPosition(), IsAt(4, 5, 6));
}

TEST(ControllerSettings, KeepTheirValuesWhenATextIsDamaged) {
    const auto settings = ControllerSettings::fromDefaults();
    settings->state->setInterestPosition({1, 2, 3});
    const QString before = settings->serialize();
    // These texts parse but hold nothing usable, so the values stay and nothing is thrown. The
    // text cut short further down does not parse: it throws and leaves the values alone too.
    for (const char* text : {"{}", "[]", "null", R"({"panAngle":null,"tiltAngle":"up","distance":{},"steps":"x"})",
                             R"({"interestPosition":{"x":"left","y":null},"yFactor":"Infinity"})"}) {
        settings->deserialize(text);
        EXPECT_EQ(settings->serialize(), before) << text;
    }
    EXPECT_THROW(settings->deserialize("{\"distance\":5"), Error);
    EXPECT_EQ(settings->serialize(), before);
}

TEST(ControllerState, ReadsOnlyMembersThatHoldSomething) {
    const auto state = make<ControllerState>();
    state->deserialize(R"({"tilt":10,"pan":"20deg","panOffset":1,"interest":{"x":1,"y":2,"z":3}})");
    // Zero, an empty text and a text without a leading number count as not given: tilt stays 10
    // and the interest's x stays 1, while y moves to 5. A stored 0 therefore cannot replace an
    // earlier value.
    state->deserialize(R"({"tilt":0,"pan":"left","distance":0,"interest":{"x":0,"y":5},"controllerType":""})");
    EXPECT_EQ(state->serialize(),
              R"({"tilt":10,"pan":20,"distance":1000,"panOffset":1,"tiltOffset":0,"interest":{"x":1,"y":5,"z":3},)"
              R"("offsetObjectId":null,"controllerType":"InterestCameraController"})");
}

TEST(CameraInterest, FollowsAnObjectWithinItsBoundsUntilItIsFixed) {
    const auto camera = make<engine::Camera>();
    int changes = 0;
    const auto interest = make<CameraInterest>(camera, Callback<Vector3>(Owner::none(), [&] { ++changes; }));
    interest->setCamera(camera);
    interest->setBounds(make<SimpleBounds>(0, 0, 0, 5, 5, 5));
    const auto scene = make<engine::Scene>();
    const auto object = make<engine::WireBox>();
    scene->addChild(object);
    object->setUpdatePriority(3);

    // The followed object is updated at priority 110 and gets its own 3 back once the point is
    // fixed.
    interest->setObject(object);
    EXPECT_EQ(object->updatePriority(), 110);
    scene->setX(9);
    scene->setX(10);
    EXPECT_THAT(interest->position(), IsAt(5, 0, 0));
    EXPECT_EQ(changes, 2) << "the second move ended on the same point";

    interest->bounds()->expandX(2);
    // Fixing lets go of the object but keeps to the bounds, now 0 to 7 in x: 9 becomes 7, and NaN
    // leaves y at 0. The change callback is not run for it.
    interest->fixPosition({9, NaN, 1});
    scene->setX(0);
    EXPECT_THAT(interest->position(), IsAt(7, 0, 1));
    EXPECT_EQ(object->updatePriority(), 3);
    EXPECT_EQ(changes, 2);

    interest->bounds()->reset();
    interest->setPosition({1, 1, 1});
    EXPECT_THAT(interest->position(), IsAt(7, 0, 1)) << "an empty box has no point to offer";
}

TEST(LMCamera3D, CallsBackForWholeAssignmentsOnly) {
    const auto camera = make<LMCamera3D>();
    std::string log;
    const LMCamera3D::PositionCallback onPosition(Owner::none(), [&] { log += 'p'; });
    camera->addPositionChangeCallback(onPosition);
    // Registered twice, the callback runs twice for an assignment, and one removal takes away one
    // of the two. That gives two p and then one; setX() adds none, and reading the scene transform
    // twice adds a single s.
    camera->addPositionChangeCallback(onPosition);
    camera->addTransformChangeCallback({Owner::none(), [&] { log += 't'; }});
    camera->addSceneTransformChangeCallback({Owner::none(), [&] { log += 's'; }});

    camera->setX(1);
    camera->setPosition({1, 2, 3});
    camera->removePositionChangeCallback(onPosition);
    camera->setPosition({});
    camera->setTransform(engine::translation({4, 5, 6}));
    camera->sceneTransform();
    camera->sceneTransform();
    camera->dispose();
    camera->setPosition({});
    EXPECT_EQ(log, "pppts");
}

} // namespace
} // namespace lm
