/*
 * Sends simulated mouse and touch input through the gesture and view layers and checks the camera
 * values, hit targets and pixel colours that come out. The fixture starts the shared context, the
 * gesture handler and the view manager in that order, then adds a view as the first layer and
 * turns gestures on. Tests act at stage points and read the targets from the layer's controller,
 * or ask the hit tester what a touch would find. The camera runs with 0 easing steps, so one move
 * brings it to its targets before a projection or colour is read.
 */
#include "model/events/camera_controller_event.h"
#include "platform/display/quad.h"
#include "platform/engine/mesh.h"
#include "platform/engine/primitives.h"
#include "platform/engine/shared_context.h"
#include "platform/kit/navigation/drawers.h"
#include "platform/runtime/device.h"
#include "support/harness.h"
#include "support/vector_matchers.h"
#include "viewmanager/gestures/gesture_handler.h"
#include "viewmanager/gestures/hit_testers.h"
#include "viewmanager/gestures/native_input_adapter.h"
#include "viewmanager/gestures/view_3d_gesture_handler.h"
#include "viewmanager/orientation/orientation_tool.h"
#include "viewmanager/view_3d_manager.h"

namespace lm {
namespace {

using engine::Vector3;
using runtime::MouseButton;
using test::IsAt;
using test::IsColor;

/// The layers as the shell starts them, with the camera at (0, 0, −100) and its gestures on.
class Layers : public test::Harness {
protected:
    Layers() {
        const auto context = make<engine::SharedContext>(nativeStage());
        // Ties rendering to the frames of the context, so the layers are drawn as advanceFrames()
        // runs.
        context->on(engine::SharedContext::ENTER_FRAME, Owner::none(), &View3DManager::render);
        GestureHandler::init(nativeStage(), &stage());
        View3DManager::init(nativeStage(), context);
        layer = View3DManager::addView(view);
        View3DManager::enable();
        camera().setSteps(0);
        camera().setTiltAngle(0);
        advanceFrames();
    }

    LMCameraController& camera() { return *layer->controller(); }
    Vector3 targets() { return {camera().panAngle(), camera().tiltAngle(), camera().distance()}; }
    Vector3 interest() { return layer->interest()->position(); }
    Ref<engine::View> newView() { return nativeStage().addChild(make<engine::View>()); }
    Ref<engine::Mesh> addCube(engine::View& to, Rgb color, double edge = 20) {
        const auto cube = make<engine::Mesh>(make<engine::CubeGeometry>(engine::CubeShape{edge, edge, edge}),
                                             make<engine::ColorMaterial>(color));
        cube->setMouseEnabled(true);
        to.scene()->addChild(cube);
        advanceFrames();
        return cube;
    }
    Ref<Object> touched(QPointF point) {
        return GestureHandler::hitTester()->hitTest(point, ref(nativeStage().targetAt(point)));
    }

    void dragFingers(int count, QPointF from, QPointF step, int steps = 10) {
        // Finger ids start at 1, and each finger lies 100 pixels below the one before. All of them
        // take a step before any takes the next, so their spacing is restored after each step and
        // the drag does not amount to a pinch.
        const auto place = [&](int id, int index) { return from + QPointF(0, 100 * (id - 1)) + step * index; };
        for (int id = 1; id <= count; ++id)
            touchBegin(id, place(id, 0));
        for (int index = 1; index <= steps; ++index) {
            for (int id = 1; id <= count; ++id)
                touchMove(id, place(id, index));
        }
        for (int id = 1; id <= count; ++id)
            touchEnd(id, place(id, steps));
    }
    /// Whether any of the ways to steer, begun at that point, moves the camera.
    bool anyInputSteersAt(QPointF point) {
        // Comparing the serialized state covers angles, distance and interest in one check. The
        // drags all go towards the lower right or the right, so they add up instead of cancelling
        // out.
        const QString before = camera().serialize();
        drag(point, point + QPointF(100, 50));
        drag(point, point + QPointF(100, 50), 10, MouseButton::Right);
        wheel(point, 1);
        dragFingers(1, point, {10, 0});
        dragFingers(2, point, {10, 0});
        pinch(point, 40, 160);
        return camera().serialize() != before;
    }

    // Initialised before the constructor body runs, which hands it to addView().
    Ref<engine::View> view = newView();
    Ref<View3DLayer> layer;
    const QPointF middle{640, 360};
};

TEST_F(Layers, ALeftDragOrAFingerOrbitsWithinTheLimits) {
    // The first two steps of ten pixels go into passing the slop.
    drag(middle, middle + QPointF(100, 0));
    // The eight steps left after the slop give 180 + 80 = 260. In the same way the finger's five
    // steps below leave 30 degrees of tilt.
    EXPECT_THAT(targets(), IsAt(260, 0, 100));
    dragFingers(1, middle, {0, 10}, 5);
    EXPECT_THAT(targets(), IsAt(260, 30, 100));

    camera().setMinPanAngle(100);
    camera().setMaxTiltAngle(45);
    drag(middle, middle + QPointF(-400, 300));
    EXPECT_THAT(targets(), IsAt(100, 45, 100));
    EXPECT_THAT(interest(), IsAt(0, 0, 0));
}

TEST_F(Layers, ARightDragAndTwoFingersCarryTheSceneAlongWithinTheBounds) {
    // The view is now 600 pixels high and the stage 720, so the drag has to be scaled by the view
    // for the origin to keep up with the pointer. The origin starts at (640, 300) and no pixels go
    // into a slop: 640 + 100 and 300 − 50.
    view->setSize(1280, 600);
    drag(middle, middle + QPointF(100, -50), 10, MouseButton::Right);
    // A mouse move after the release must not carry the scene any further.
    mouseMove({0, 0});
    advanceFrames();
    EXPECT_THAT(view->project({}), IsAt(740, 250, 100));

    // Two fingers do have to pass a slop: 80 of the 100 pixels count, which takes 740 to 660.
    dragFingers(2, middle, {-10, 0});
    advanceFrames();
    EXPECT_THAT(view->project({}), IsAt(660, 250, 100));

    layer->interest()->setBounds(make<SimpleBounds>(-5, -5, -5, 5, 5, 5));
    // At the corner of the bounds this drag simply stops; pan and tilt stay as they were.
    drag(middle, middle + QPointF(-400, 300), 10, MouseButton::Right);
    EXPECT_THAT(interest(), IsAt(5, 5, 0));
    EXPECT_THAT(targets(), IsAt(180, 0, 100));

    camera().follow(addCube(*view, 0));
    drag(middle, middle + QPointF(10, 0), 10, MouseButton::Right);
    EXPECT_THAT(targets(), IsAt(190, 0, 100)) << "around a followed object every drag orbits";
}

TEST_F(Layers, TheWheelAndAPinchZoomWithinTheLimits) {
    // One notch in multiplies by 0.9 and one notch out by 1.1. These are not inverses, so 100
    // becomes 90 and then 99.
    wheel(middle, 1);
    EXPECT_DOUBLE_EQ(camera().distance(), 90);
    wheel(middle, -1);
    EXPECT_DOUBLE_EQ(camera().distance(), 99);

    camera().setMinDistance(30);
    camera().setMaxDistance(120);
    // Doubling the gap between the fingers would halve 99 to 49.5; the result stays a little above
    // that. The two pinches that follow go far enough to run into the limits.
    pinch(middle, 200, 400, 20);
    EXPECT_NEAR(camera().distance(), 53, 2);
    pinch(middle, 100, 600, 20);
    EXPECT_EQ(camera().distance(), 30);
    pinch(middle, 600, 50, 20);
    EXPECT_EQ(camera().distance(), 120);
}

TEST_F(Layers, TwoFingersPanAndZoomInTheSameSteps) {
    touchBegin(1, {500, 300});
    touchBegin(2, {660, 300});
    // Widening the gap from 160 to 200 goes into recognising the gesture and steers nothing yet.
    touchMove(2, {700, 300});
    advanceFrames();
    EXPECT_THAT(targets(), IsAt(180, 0, 100));

    // The gap grows from 200 to 210, so 10 / 200 = 5 % comes off the distance. The point midway
    // between the fingers moves 5 pixels to the right, and the scene goes with it, which takes the
    // interest to negative x.
    touchMove(2, {710, 300});
    EXPECT_DOUBLE_EQ(camera().distance(), 95);
    EXPECT_LT(interest().x, -0.5);
}

TEST_F(Layers, NothingSteersOverAControlOrWhileGesturesAreOff) {
    // The control covers the 400 by 400 pixels at the top left: (200, 200) lies on it, the middle
    // of the stage does not.
    const auto panel = show(make<display::Quad>(400, 400));
    EXPECT_FALSE(anyInputSteersAt({200, 200}));
    View3DManager::disable();
    EXPECT_FALSE(anyInputSteersAt(middle));
    View3DManager::enable();
    // The control stays visible but takes no touches. That the same point now steers shows that it
    // was the control that held the input back.
    panel->setTouchable(false);
    EXPECT_TRUE(anyInputSteersAt({200, 200}));
}

TEST_F(Layers, ACameraLockHoldsEveryWayToSteerUntilItIsReleased) {
    nativeStage().dispatchEvent(CameraControllerEvent(CameraControllerEvent::LOCK));
    EXPECT_FALSE(anyInputSteersAt(middle));
    nativeStage().dispatchEvent(CameraControllerEvent(CameraControllerEvent::UNLOCK));
    EXPECT_TRUE(anyInputSteersAt(middle));
}

TEST_F(Layers, TheRootViewsDrawersAreNoControl) {
    const auto drawers = show(make<kit::Drawers>());
    drawers->setBottomDrawer(make<display::Quad>(1280, 100));
    drawers->setIsBottomDrawerOpen(true, 0);
    advanceFrames();
    // Asserted first, because the test would show nothing if the stage did not find the drawers
    // here. The hit tester has to look through their container to the view, but not through an
    // open drawer, which covers y 620 to 720.
    ASSERT_EQ(stage().targetAt(middle), drawers.get());
    EXPECT_EQ(touched(middle), view->hitArea());
    EXPECT_EQ(touched({640, 700}), drawers->bottomDrawer());
}

TEST_F(Layers, ABlockingPanTakesTheDragFromTheCamera) {
    const auto editor = make<StagePanGesture>(view);
    editor->setSlop(8);
    editor->setBlockOtherGestures(true);
    drag(middle, middle + QPointF(100, 0));
    // offsetX() is the way of the last step, 10 pixels, not that of the whole drag.
    EXPECT_EQ(editor->offsetX(), 10);
    EXPECT_EQ(camera().panAngle(), 180);
    // The block applies to the drag; a pinch still reaches the camera.
    pinch(middle, 200, 400);
    EXPECT_LT(camera().distance(), 100);
}

TEST_F(Layers, TheInteractionModeAddsToTheDevicesOwnInput) {
    struct Mode {
        bool touchScreen, touch, mouse, mouseWorks, pinchWorks;
    };
    // The mouse works if it is switched on or the device has no touch screen. Fingers work if they
    // are switched on or the device has one. The last row has neither for fingers, so its pinch
    // does nothing.
    for (const Mode mode : {Mode{true, true, false, false, true},
                            {true, false, true, true, true},
                            {false, true, false, true, true},
                            {false, false, true, true, false}}) {
        runtime::device().hasTouchScreen = mode.touchScreen;
        NativeInputAdapter::instance()->setExplicitlyHandleTouchEvents(mode.touch);
        NativeInputAdapter::instance()->setExplicitlyHandleMouseEvents(mode.mouse);
        // Back to the start in each round, since both checks compare with pan 180 and distance
        // 100.
        camera().lookTo({}, 180, 0, 100);
        drag(middle, middle + QPointF(100, 0));
        EXPECT_EQ(camera().panAngle() != 180, mode.mouseWorks);
        pinch(middle, 200, 400);
        EXPECT_EQ(camera().distance() != 100, mode.pinchWorks);
    }

    // A switch in the middle of a drag must not leave a finger behind that would turn later drags into two.
    NativeInputAdapter::instance()->setExplicitlyHandleTouchEvents(true);
    touchBegin(1, middle);
    NativeInputAdapter::instance()->setExplicitlyHandleTouchEvents(false);
    touchEnd(1, middle);
    camera().setPanAngle(180);
    drag(middle, middle + QPointF(100, 0));
    EXPECT_EQ(camera().panAngle(), 260);
}

TEST_F(Layers, ATouchFindsControlsThenObjectsFromTheTopThenTheView) {
    const auto cube = addCube(*view, 0);
    const auto overlay = View3DManager::addOverlayView(newView(), layer);
    // The small cube lies inside the large one, so depth alone would hide it; it is found first
    // because its layer is on top. Forty pixels to the side a touch passes it by and meets the
    // large cube.
    const auto small = addCube(*overlay->view(), 0, 4);
    EXPECT_EQ(touched(middle), small);
    EXPECT_EQ(touched(middle + QPointF(40, 0)), cube);
    EXPECT_EQ(touched({5, 5}), view->hitArea());

    View3DManager::disableLayer(overlay);
    EXPECT_EQ(touched(middle), cube);
    View3DManager::enableLayer(overlay);
    EXPECT_EQ(touched(middle), small);
    const auto control = show(make<display::Quad>(700, 700));
    EXPECT_EQ(touched(middle), control);
    control->dispose();

    drag(middle, middle + QPointF(100, 0));
    wheel(middle, 1);
    EXPECT_THAT(targets(), IsAt(180, 0, 90)) << "an object that takes the mouse keeps the drag but not the wheel";
    // Moves the view off the point (5, 5), which leaves the stage itself as the target.
    view->setX(100);
    EXPECT_EQ(touched({5, 5}).get(), &nativeStage());
}

TEST_F(Layers, AnOverlayDrawsOnTopThroughTheBaseCamera) {
    addCube(*view, 0xFF0000);
    const auto overlay = View3DManager::addOverlayView(newView(), layer);
    addCube(*overlay->view(), 0x00FF00, 4);
    // The origin is seen off centre and at an angle, so green at its projected place shows that
    // the overlay uses the base camera. The green cube also lies within the red one, which comes
    // into sight once the overlay's view is hidden.
    camera().lookTo({5, 0, 0}, 200, 20, 60);
    advanceFrames();
    const Vector3 origin = view->project({});
    EXPECT_THAT(colorAt({origin.x, origin.y}), IsColor(0x00FF00));

    overlay->view()->setVisible(false);
    advanceFrames();
    EXPECT_THAT(colorAt({origin.x, origin.y}), IsColor(0xFF0000));
}

TEST_F(Layers, TheManagerExistsOnceAndLeavesNothingBehind) {
    const auto context = View3DManager::gpuStageProxy();
    EXPECT_THROW(View3DManager::init(nativeStage(), context), Error);

    // Counted before the overlay exists, so the comparison after destroyLayer() takes in all that
    // came with it, its view and orientation cube included.
    const std::size_t objects = Object::liveCount(), listeners = nativeStage().listenerCount();
    View3DManager::addOverlayView(newView(), layer)->setShowOrientation(true);
    advanceFrames();
    View3DManager::destroyLayer(View3DManager::layers().back());
    advanceFrames();
    EXPECT_EQ(Object::liveCount(), objects);
    EXPECT_EQ(nativeStage().listenerCount(), listeners);

    View3DManager::destroy();
    EXPECT_THROW(View3DManager::instance(), Error);
    EXPECT_TRUE(StelkDeepTouchHitTester::views().empty());
    // The view outlives the manager and stays on the stage, while a manager started anew has no
    // root layer until one is added.
    EXPECT_NE(view->stage(), nullptr);
    View3DManager::init(nativeStage(), context);
    EXPECT_EQ(View3DManager::rootLayer(), nullptr);
}

TEST_F(Layers, TheOrientationCubeTurnsWithTheCameraAndSteersIt) {
    const QPointF cubeMiddle(100, 80);
    // cubeMiddle holds for this padding, so it is set before the cube is shown.
    OrientationTool::defaultPaddingLeft = 40;
    layer->setShowOrientation(true);
    // The cube works apart from the camera gestures: with these off it is still found, clicked and
    // dragged.
    View3DManager::disable();
    for (const char* face : {"front", "back", "left", "right", "top", "bottom"}) {
        camera().orientToFace(face);
        // Moves the interest and leaves the angles, so the face towards the viewer must stay the
        // same.
        camera().lookTo({30, 20, 10});
        advanceFrames();
        EXPECT_EQ(as<engine::Mesh>(touched(cubeMiddle))->name(), face);
        saveShot(QString("orientation-") + face);
    }

    camera().lookTo({}, 130, 60);
    advanceFrames();
    saveShot("orientation");
    // Without a colour here first, the final check for 0 would not prove that the cube has gone.
    EXPECT_NE(colorAt(cubeMiddle), 0U);
    // The click turns the camera to the top, with the same pan of 90 that orientToFace("top")
    // gives.
    click(cubeMiddle);
    EXPECT_THAT(targets(), IsAt(90, 89.9999, 100));
    advanceFrames();
    // Of the 100 pixels 70 arrive as pan, 90 + 70 = 160, and the tilt stays at its upper end.
    drag(cubeMiddle, cubeMiddle + QPointF(100, 0));
    EXPECT_THAT(targets(), IsAt(160, 89.9999, 100));

    layer->setShowOrientation(false);
    advanceFrames();
    EXPECT_EQ(touched(cubeMiddle), view->hitArea());
    EXPECT_EQ(colorAt(cubeMiddle), 0U);
}

} // namespace
} // namespace lm
