/*
 * Drives a camera controller update by update and checks where the camera ends up, which events it
 * reports and how it takes unusual input. A test sets target values through the controller, runs
 * step() or settle(), and reads the camera back through eye() and heading(). Targets change at
 * once while the camera eases towards them during view updates, so a check on targets() needs no
 * step but a check on eye() does. Listeners write into one log, which heard() hands out and
 * empties.
 */
#include "platform/core/errors.h"
#include "platform/engine/line_set.h"
#include "platform/engine/view.h"
#include "support/vector_matchers.h"
#include "viewmanager/cameracontroller/camera_hooks.h"
#include "viewmanager/cameracontroller/lm_camera_controller.h"

namespace lm {
namespace {

using engine::Vector3;
using test::IsAt;
using testing::ElementsAre;
using testing::IsEmpty;
using CameraEvent = CameraControllerEvent;

/// The camera starts at rest at (0, 0, −100), looking at the origin.
class Orbit : public testing::Test {
protected:
    Orbit() {
        view->setSize(800, 600);
        controller->setTiltAngle(0);
        settle();
        // Registered after settle(), so the move from the default tilt of 30 down to 0 leaves
        // nothing in the log.
        for (const auto& type : {CameraEvent::START_MOVING, CameraEvent::CAMERA_UPDATE_FINISHED})
            log(type);
    }

    void log(const CameraEvent::Type& type) {
        controller->on(type, Owner::none(), [this](CameraEvent& event) {
            _log.push_back((event.type().text() + ' ' + event.cause()).trimmed().toStdString());
        });
    }
    std::vector<std::string> heard() { return std::exchange(_log, {}); }

    void step() { view->updateScene(); }
    /// Answers the number of steps taken.
    int settle() {
        // The cap turns an easing that does not end into a failed expectation instead of a hang.
        int steps = 0;
        for (; controller->isUpdateRequested() && steps < 500; ++steps)
            step();
        EXPECT_LT(steps, 500) << "the camera never came to rest";
        return steps;
    }
    Vector3 eye() const { return view->camera()->position(); }
    Vector3 heading() const { return engine::forwardOf(view->camera()->transform()); }
    // Packs the targets into one vector so that IsAt can compare them together: x is pan, y is
    // tilt, z is distance.
    Vector3 targets() const { return {controller->panAngle(), controller->tiltAngle(), controller->distance()}; }
    Vector3 interest() const { return controller->interest()->position(); }
    Ref<engine::WireBox> addBox(const Vector3& position, const Vector3& size = Vector3(1)) {
        const auto box = make<engine::WireBox>(size);
        box->setPosition(position);
        view->scene()->addChild(box);
        return box;
    }

    Ref<engine::View> view = make<engine::View>();
    // Must stay below view: members are initialised in the order of their declaration, and this
    // one is built from view.
    Ref<LMCameraController> controller = make<LMCameraController>(view);

private:
    std::vector<std::string> _log;
};

// With the default of 4 steps an update covers 1/5 of what is left: 100 goes to 90, 82 and 75.6.
// After n updates 50 · 0.8^n is left, which is 0.0104 for 38 and 0.0083 for 39. The latter is
// under the tolerance of 0.01, so the 39th update lands on 50 exactly.
TEST_F(Orbit, EasesAFifthOfTheWayInEachStep) {
    controller->setDistance(50);
    std::vector<double> distances;
    for (int count = 0; count < 39; ++count) {
        step();
        distances.push_back(-eye().z);
    }
    EXPECT_THAT(Vector3(distances[0], distances[1], distances[2]), IsAt(90, 82, 75.6));
    EXPECT_GT(distances[37], 50.01);
    EXPECT_EQ(distances[38], 50);
    EXPECT_THAT(heard(), ElementsAre("startMoving unknown"));

    // Arriving and reporting the arrival are two separate updates, hence the one step left here.
    EXPECT_EQ(settle(), 1);
    EXPECT_THAT(heard(), ElementsAre("camera_update_finished updateFinished"));
    controller->setDistance(50);
    EXPECT_FALSE(controller->isUpdateRequested());
}

TEST_F(Orbit, ReportsValuesBeforeTheMovementAndItsCause) {
    const QString home = controller->serialize();
    controller->deserialize(home);
    settle();
    EXPECT_THAT(heard(), IsEmpty());

    // The gesture comes while the camera is still moving, so startMoving is reported again with
    // the new cause, yet the end is reported once.
    controller->deserialize(R"({"panAngle":90})");
    step();
    step();
    controller->gesturePan(5, 0);
    settle();
    EXPECT_THAT(heard(), ElementsAre("startMoving isDeserializing", "startMoving userAction",
                                     "camera_update_finished updateFinished"));

    for (const auto& type :
         {CameraEvent::CAMERA_PAN_CHANGE, CameraEvent::CAMERA_TILT_CHANGE, CameraEvent::CAMERA_CHANGE,
          CameraEvent::CAMERA_DISTANCE_CHANGE, CameraEvent::BEFORE_CAMERA_CHANGE})
        log(type);
    // With 0 steps the whole way is covered in one update, so settle() counts two: the move and
    // the report of its end.
    controller->setSteps(0);
    controller->lookTo({}, 10, 20, 30);
    EXPECT_EQ(settle(), 2);
    EXPECT_THAT(heard(), ElementsAre("camera_distance_change", "camera_tilt_change", "camera_pan_change",
                                     "startMoving userAction", "before_camera_change", "camera_change",
                                     "camera_update_finished updateFinished"));
}

TEST_F(Orbit, PansTheShortWayRoundAndOnItsOwn) {
    const auto shownPan = [this] { return SphericalCoordinate::of(eye(), {}).panAngle; };
    controller->setPanAngle(10);
    settle();
    // From 10 to 350 the short way is −20, not +340. A fifth of it is −4, so the camera shows 6.
    controller->setPanAngle(350);
    step();
    EXPECT_NEAR(shownPan(), 6, 1e-9);
    controller->setPanAngle(-30);
    step();
    EXPECT_EQ(controller->panAngle(), 330);
    settle();

    // Forty updates carry the camera from 330 to 370, shown as 10: one degree each, a fifth of the
    // 5 set here. Auto pan has to go back to 0 before settle(), which waits for the camera to
    // rest.
    controller->setAutoPan(5);
    for (int count = 0; count < 40; ++count)
        step();
    EXPECT_NEAR(shownPan(), 10, 1e-9);
    controller->setAutoPan(0);
    settle();
}

TEST_F(Orbit, ReachesAGivenPositionOnAStretchedOrbit) {
    controller->setYFactor(1.7);
    controller->setMinPanAngle(100);
    controller->setMaxPanAngle(260);
    // The offset from the target is (−19, 17, −65), whose pan is −163.7 or, a full turn on, 196.3;
    // the second form lies within the limits. The stretch of 1.7 has to be allowed for when the
    // angles are derived, or the camera would miss the height of 30.
    controller->translateAndLookTo({-15, 30, -65}, {4, 13, 0});
    EXPECT_NEAR(controller->panAngle(), 196.3, 0.01);
    settle();
    EXPECT_THAT(eye(), IsAt(-15, 30, -65));
    EXPECT_THAT(heading(), IsAt(glm::normalize(Vector3(19, -17, 65))));

    const Vector3 formerHeading = heading();
    // With false as the second argument the camera is moved without being turned.
    controller->translateTo({0, 0, 0}, false);
    settle();
    EXPECT_THAT(eye(), IsAt(0, 0, 0));
    EXPECT_THAT(heading(), IsAt(formerHeading));
}

TEST_F(Orbit, TakesAStoredStateAsItStandsAndResetsToItsDefaults) {
    // The diagonal of this box is 200, as 120² + 160² = 200². The distance limits follow from it:
    // 200 / 20 = 10 and 200 · 3 = 600.
    const auto bounds = make<SimpleBounds>(0, 0, 0, 120, 160, 0);
    controller->setInterestBounds(bounds);
    EXPECT_EQ(controller->minDistance(), 10);
    EXPECT_EQ(controller->maxDistance(), 600);

    const auto focus = make<ControllerState>();
    // Each value lies beyond a limit. The distance of 700 is taken although the maximum is 600,
    // the tilt stops just short of 90, which puts the camera straight above, and x is held at 120.
    focus->deserialize(R"({"tilt":95,"distance":700,"interest":{"x":500}})");
    controller->setStateFrom(*focus);
    settle();
    EXPECT_THAT(eye(), IsAt(120, 700, 0, 0.01));
    EXPECT_NE(controller->interest()->bounds(), bounds);

    // reset() brings back the default values and drops the bounds, but the move mode outlasts it.
    controller->setMoveMode(ControllerMode::TRANSLATE);
    controller->reset();
    EXPECT_THAT(targets(), IsAt(180, 30, 100));
    EXPECT_THAT(interest(), IsAt(0, 0, 0));
    EXPECT_EQ(controller->interest()->bounds(), nullptr);
    EXPECT_EQ(controller->moveMode(), "TRANSLATE");
}

// Without offsets the camera looks along +z here. The offsets turn that view by 90 degrees to +x
// and dip it by 30, so y is −sin 30° = −0.5.
TEST_F(Orbit, OffsetsTurnTheCameraAfterItIsAimed) {
    controller->state()->panOffset = 90;
    controller->state()->tiltOffset = 30;
    controller->setDistance(10);
    settle();
    EXPECT_THAT(heading(), IsAt(std::cos(toRadians(30)), -0.5, 0));
}

// Easing computes from the present value, so a NaN that got in once would stay. That is why the
// camera is checked after the whole series of calls.
TEST_F(Orbit, NothingThatIsNotFiniteReachesTheCamera) {
    const auto lost = addBox(Vector3(NaN));
    controller->deserialize(R"({"interestPosition":{"x":"?"},"tiltAngle":"?"})");
    controller->fitToObject(addBox({}, Vector3(-Infinity)));
    controller->fitToObject(lost);
    controller->fitToEntities({});
    controller->lookAt(lost);
    controller->translateAndLookTo(Vector3(NaN), Vector3(Infinity));
    controller->gestureZoom(NaN);
    controller->gesturePan(Infinity, NaN);
    controller->setCameraTransform(engine::Matrix4(0));
    controller->setOffsetCenterObject(lost);
    controller->setInterestBounds(make<SimpleBounds>());
    // This drag is finite, but the empty bounds set just before hold no point for the interest to
    // move to.
    controller->gestureTranslate(10, 10);
    settle();
    EXPECT_THAT(eye(), IsAt(0, 0, -100));

    // A zoom that works shows that the targets stayed finite too: 100 · 0.5 = 50.
    controller->zoom(0.5);
    settle();
    EXPECT_THAT(eye(), IsAt(0, 0, -50));
}

TEST_F(Orbit, FitsBoundsIntoTheView) {
    const auto box = addBox({1, 2, 3}, {6, 8, 0});
    controller->fitToObject(box, 0.75, 170);
    EXPECT_THAT(targets(), IsAt(170, 0, 11.547, 0.001));
    EXPECT_THAT(interest(), IsAt(1, 2, 3));
    controller->fitToEntities({box, addBox({7, 10, 3}, {6, 8, 0})}, 1);
    EXPECT_THAT(targets(), IsAt(170, 0, 17.3205, 0.001));
    EXPECT_THAT(interest(), IsAt(4, 6, 3));

    controller->setInterestContainerBounds(make<engine::Node>());
    EXPECT_EQ(controller->maxDistance(), 1000);
    // The box counts with its own extent, not its place: the diagonal of 10 makes a cube of ±5,
    // and the factor 2 makes that ±10.
    controller->setInterestContainerBounds(box, true, 2);
    EXPECT_THAT(controller->interest()->bounds()->max(), IsAt(10, 10, 10));
}

TEST_F(Orbit, EasesToANewObjectAndThenKeepsUpWithIt) {
    const auto box = addBox({50, 0, 0});
    controller->follow(box);
    // The first step covers a fifth of the 50 units to the object. Once the camera has caught up,
    // a move of the object is matched in full within one step.
    step();
    EXPECT_THAT(eye(), IsAt(10, 0, -100));
    settle();
    box->setY(20);
    step();
    EXPECT_THAT(eye(), IsAt(50, 20, -100));

    // A drag does not shift the interest while an object is followed. After unfollow() the
    // interest keeps the object's last place.
    controller->gestureTranslate(100, 100);
    controller->unfollow();
    box->setY(0);
    EXPECT_THAT(interest(), IsAt(50, 20, 0));
    EXPECT_EQ(controller->moveMode(), "ROTATE");
}

TEST_F(Orbit, CirclesAnOffsetCentreThatKeepsItsPlaceInThePicture) {
    for (const double tilt : {0.0, 89.0}) {
        controller->lookTo({}, 180, tilt, 100);
        settle();
        const auto box = addBox({20, 5, 10});
        // Recorded before the centre is set, because neither setting it nor the turn by 70 degrees
        // may shift the picture of the box.
        const Vector3 shown = view->project(box->position());
        controller->setOffsetCenterObject(box);
        EXPECT_EQ(controller->offsetCenterObjectId(), box->id());

        controller->setPanAngle(250);
        settle();
        EXPECT_THAT(view->project(box->position()), IsAt(shown)) << tilt;
        controller->setOffsetCenterObject(nullptr);
        EXPECT_TRUE(controller->offsetCenterObjectId().isNull());
    }
}

TEST_F(Orbit, DragsActByTheMoveMode) {
    controller->setMoveMode(ControllerMode::TRANSLATE);
    controller->interest()->setBounds(make<SimpleBounds>(-50, 0, 0, 0, 50, 0));
    // The interest sits at a corner of the bounds and cannot go further this way. The drag then
    // orbits by one degree a pixel: 180 − 10 and 0 − 5.
    controller->gesturePan(-10, -5);
    EXPECT_THAT(targets(), IsAt(170, -5, 100)) << "the bounds block this drag, so it orbits";
    controller->lookTo({}, 180, 0);
    // This direction is free, so the origin travels with the pointer from the middle of the view,
    // (400, 300), to (440, 330).
    controller->gesturePan(40, 30);
    settle();
    EXPECT_THAT(view->project({}), IsAt(440, 330, 100));

    controller->interest()->setBounds(nullptr);
    controller->setMoveMode(ControllerMode::ROTATE);
    const Vector3 standpoint = eye();
    // In ROTATE mode the camera turns on its own spot, so the eye stays and the heading changes.
    controller->gesturePan(90, 0);
    settle();
    EXPECT_THAT(eye(), IsAt(standpoint));
    EXPECT_THAT(heading(), IsAt(-1, 0, 0));
}

TEST_F(Orbit, APivotKeepsItsPlaceInThePictureDuringADrag) {
    // The pivot lies 80 in front of the camera, from z −100 to −20, and the distance takes on that
    // depth. The drag turns the pan by 40, while its 25 pixels of height leave the tilt at 0.
    const Vector3 pivot(10, 0, -20), shown = view->project(pivot);
    controller->setRotationPivot(pivot);
    controller->gesturePan(40, 25);
    settle();
    EXPECT_THAT(targets(), IsAt(220, 0, 80));
    EXPECT_THAT(view->project(pivot), IsAt(shown));
}

TEST_F(Orbit, ZoomingMovesTheInterestWhereTheDistanceCannotOrMayNotChange) {
    controller->setMinDistance(90);
    // 100 · 0.9 reaches the minimum of 90. The second zoom cannot shorten the distance and pushes
    // the interest forward instead.
    controller->gestureZoom(0.9);
    controller->gestureZoom(0.9);
    EXPECT_EQ(controller->distance(), 90);
    EXPECT_THAT(interest(), IsAt(0, 0, 90));

    controller->setMoveMode(ControllerMode::ROTATE);
    // Zooming out draws the interest back until the bounds stop it at 63, with the distance still
    // 90. The next zoom finds no room there and changes the distance: 90 · 1.1 = 99.
    controller->interest()->setBounds(make<SimpleBounds>(0, 0, 63, 0, 0, 90));
    controller->gestureZoom(1.1);
    EXPECT_THAT(interest(), IsAt(0, 0, 63));
    controller->gestureZoom(1.1);
    EXPECT_DOUBLE_EQ(controller->distance(), 99);
}

TEST_F(Orbit, SnapsToDirectionsAndFaces) {
    // The first four names go to rotateToDirection() and the rest to orientToFace(), chosen by
    // index, so the order matters. Tilts end just short of 90, where a pan can still be told from
    // the direction. The name "aside" matches no face and leaves the camera as it was.
    const std::tuple<const char*, double, double> cases[] = {
        {"up", 130, 89.9999}, {"down", 130, 0},     {"left", 180, 30},        {"right", 90, 30},
        {"front", 180, 0},    {"top", 90, 89.9999}, {"bottom", 90, -89.9999}, {"aside", 130, 30}};
    for (std::size_t index = 0; const auto& [name, pan, tilt] : cases) {
        controller->lookTo({}, 130, 30);
        index++ < 4 ? controller->rotateToDirection(name) : controller->orientToFace(name);
        EXPECT_THAT(targets(), IsAt(pan, tilt, 100)) << name;
    }
    // The moves follow the axes of the scene, not the view, which is still at pan 130. Without an
    // amount the move is 100.
    controller->moveToDirection(Direction::LEFT);
    controller->moveToDirection(Direction::FORWARD, 5);
    EXPECT_THAT(interest(), IsAt(-100, 0, -5));
}

TEST_F(Orbit, TheRunningModuleSeesEveryMoveFirst) {
    struct Module : Object, CameraHooks {
        void internal_onCameraPanAngle(double angle, LMCameraController&) override { note("pan", angle); }
        void internal_onCameraTiltAngle(double angle, LMCameraController&) override { note("tilt", angle); }
        void internal_onCameraZoom(double factor, LMCameraController&) override { note("zoom", factor); }
        void internal_onCameraPan(const Vector3& by, LMCameraController&, bool) override { note("move", by.z); }
        void internal_onCameraRotate(const Vector3& by, LMCameraController&, double) override { note("turn", by.x); }
        void note(const char* move, double value) { log += QString("%1 %2;").arg(move).arg(value); }
        QString log;
    };
    auto module = make<Module>();
    CameraHooks::current = module;
    // The hooks get the angles a drag would lead to, 180 + 10 and 0 − 5, but the bare factor of a
    // zoom, and the turn arrives with its sign reversed. The module has these moves to itself: the
    // controller asks for no update.
    controller->gesturePan(10, -5);
    controller->gestureZoom(0.9);
    controller->gestureTranslate(1, 1);
    controller->gestureRotate(3, 0);
    EXPECT_EQ(module->log, "pan 190;tilt -5;zoom 0.9;move 0;turn -3;");
    EXPECT_FALSE(controller->isUpdateRequested());

    // The hook lapses with the module, without being cleared by hand. A distance of 90 rather than
    // 81 confirms that the earlier zoom did not reach the controller.
    module.reset();
    controller->gestureZoom(0.9);
    EXPECT_EQ(controller->distance(), 90);
}

TEST_F(Orbit, InFirstPersonTheCameraOnlyTurns) {
    controller->deserialize(R"({"controllerType":"FirstPersonCameraController"})");
    EXPECT_EQ(controller->controllerType(), "InterestCameraController") << "a stored text does not switch it";

    controller->setControllerType(CameraControllerType::FIRST_PERSON_CONTROLLER);
    controller->lookTo({5, 5, 5}, -90, 20);
    settle();
    EXPECT_THAT(eye(), IsAt(0, 0, -100));
    EXPECT_THAT(view->camera()->rotation(), IsAt(20, 270, 0));
}

TEST_F(Orbit, FollowersCopyTheirMasterAndCarryOnFromThere) {
    const auto secondView = make<engine::View>(), thirdView = make<engine::View>();
    const auto second = make<LMCameraController>(secondView), third = make<LMCameraController>(thirdView);
    second->setSyncMaster(controller);
    third->setSyncMaster(second);
    // A controller may not follow itself or close a ring through others, since the copying would
    // then have no source.
    EXPECT_THROW(second->setSyncMaster(second), Error);
    EXPECT_THROW(controller->setSyncMaster(third), Error);

    controller->lookTo({1, 2, 3}, 100, 20, 40);
    // One step leaves the camera halfway. Equal transforms thus show that the third view copies
    // the current state through the second, whose own view is not updated here, instead of easing
    // by itself.
    step();
    thirdView->updateScene();
    EXPECT_EQ(thirdView->camera()->transform(), view->camera()->transform());
    settle();

    third->syncWith(nullptr);
    second->syncWith(nullptr);
    EXPECT_THAT(Vector3(second->panAngle(), second->tiltAngle(), second->distance()), IsAt(100, 20, 40));
    EXPECT_THAT(second->interest()->position(), IsAt(1, 2, 3));
}

TEST_F(Orbit, RefusesOtherTargetsAndSurvivesBeingDestroyedByAListener) {
    EXPECT_THROW(controller->setTargetObject(addBox({})), Error);
    // The listener destroys the controller during its own dispatch. The step in progress still
    // brings the camera to −90; the second one no longer moves it, where a living controller would
    // reach −82.
    controller->on(CameraEvent::START_MOVING, Owner::none(), [this] { disposeAndClear(controller); });
    controller->setDistance(50);
    step();
    step();
    EXPECT_THAT(eye(), IsAt(0, 0, -90));
}

} // namespace
} // namespace lm
