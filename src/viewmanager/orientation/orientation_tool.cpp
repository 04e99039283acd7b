/*
 * Builds a cube from six textured planes in a small view of its own, laid over the view of the
 * base layer, and turns it by moving this view's camera rather than the cube. Each frame takes
 * only the rotation from the layer's camera, so travel through the scene does not shift the cube.
 * Taps leave as an event with the face's name, while drags go to the layer's gesture handler and
 * reach the camera along the same path as its own steps.
 */
#include "viewmanager/orientation/orientation_tool.h"

#include "platform/display/texture/texture.h"
#include "platform/engine/mesh.h"
#include "platform/engine/primitives.h"
#include "viewmanager/gestures/hit_testers.h"
#include "viewmanager/gestures/view_3d_gesture_handler.h"
#include "viewmanager/view_3d_layer.h"

namespace lm {
namespace {

using namespace engine;

constexpr double VIEW_SIZE = 120;
constexpr double EDGE = 100;
constexpr double CAMERA_DISTANCE = 200;
constexpr double FACE_ALPHA = 0.8;

struct FacePlacement {
    const char* name;
    Vector3 rotation;
    Vector3 outward;
};

// The plane lies flat with its picture upwards, so the top needs no rotation. The others are
// turned to face outwards, and `outward` is the direction in which each is then moved from the
// centre.
constexpr FacePlacement FACES[] = {
    {Face::FRONT, {-90, 0, 0}, {0, 0, -1}}, {Face::BACK, {90, 0, 180}, {0, 0, 1}},
    {Face::LEFT, {0, 90, 90}, {-1, 0, 0}},  {Face::RIGHT, {0, -90, -90}, {1, 0, 0}},
    {Face::TOP, {0, 0, 0}, {0, 1, 0}},      {Face::BOTTOM, {180, 0, 0}, {0, -1, 0}},
};

Ref<Texture> pictureOf(const QString& face) {
    return make<Texture>(display::Texture::fromFile(":/orientation_cube/" + face + ".svg")->toImage());
}

Ref<Light> makeHeadLight() {
    const auto light = make<PointLight>();
    light->setName("AmbientLight");
    light->setAmbient(0.5);
    light->setSpecular(0.1);
    return light;
}

} // namespace

OrientationTool::OrientationTool(View3DLayer& baseLayer) : _baseLayer(&baseLayer) {
    _view->setMousePicker(RayPicker(RayPicker::Precision::Triangles));
    // The cube's view borrows the context of the layer's view, which must therefore have one
    // before the tool is made.
    _view->setContext(baseLayer.view()->context());
    _view->setShareContext(true);
    _view->setLayeredView(true);
    // Seen from 200 away, a cube with an edge of 100 reaches at most about 87 to either side of
    // its centre. Its depths thus stay between 113 and 287, well within these planes at any
    // rotation.
    _view->camera()->lens()->setNearPlane(50);
    _view->camera()->lens()->setFarPlane(500);
    _view->setSize(VIEW_SIZE, VIEW_SIZE);
    _view->setPosition(defaultPaddingLeft, defaultPaddingTop);
    build();
    baseLayer.view()->addChild(_view);
    StelkDeepTouchHitTester::registerView3D(_view);
}

void OrientationTool::onDispose() {
    StelkDeepTouchHitTester::unregisterView3D(_view);
    for (const Ref<gestures::Gesture>& gesture : std::exchange(_gestures, {}))
        gesture->dispose();
    _view->scene()->dispose();
    _view->dispose();
    EventDispatcher::onDispose();
}

void OrientationTool::build() {
    const Ref<Light> light = makeHeadLight();
    // As a child of the camera the light moves along with it, so the side that is seen is lit
    // alike however the cube is turned.
    _view->camera()->addChild(light);
    const auto lights = make<LightPicker>(std::vector{light});
    const auto plane = make<PlaneGeometry>(PlaneShape{.width = EDGE, .height = EDGE, .doubleSided = true});

    for (const auto& [name, rotation, outward] : FACES) {
        const auto material = make<TextureMaterial>(pictureOf(name));
        material->setLightPicker(lights);
        material->setAlpha(FACE_ALPHA);
        const auto face = make<Mesh>(plane, material);
        face->setName(name);
        face->setRotation(rotation);
        // Half an edge from the centre closes the cube: the front face ends up at (0, 0, -50).
        face->setPosition(outward * (EDGE / 2));
        _view->scene()->addChild(face);
        listenTo(face);
    }
}

void OrientationTool::listenTo(const Ref<Mesh>& face) {
    face->setMouseEnabled(true);
    const auto tap = make<gestures::TapGesture>(face);
    tap->on(gestures::Gesture::RECOGNIZED, this, [this, name = face->name()] { dispatch(FACE_CLICKED, name); });
    const auto drag = make<gestures::PanGesture>(face);
    // The listener belongs to the gesture itself, so it holds a plain pointer; a counted reference
    // here would keep the gesture alive through its own listener.
    drag->on(gestures::Gesture::CHANGED, this, [this, gesture = drag.get()] {
        if (const Ref<View3DGestureHandler> handler = _baseLayer ? _baseLayer->gestureHandler() : nullptr)
            handler->raiseStepOf(*gesture);
    });
    _gestures.insert(_gestures.end(), {tap, drag});
}

void OrientationTool::setVisible(bool shows) {
    if (shows == visible())
        return;
    if (shows && _baseLayer)
        _baseLayer->view()->addChild(_view);
    else
        _view->removeFromParent();
    _view->setVisible(shows);
}

void OrientationTool::render() {
    if (!visible() || !_baseLayer)
        return;
    // With the position zeroed, only the turn is left, and the step back then runs along the
    // turned axis. The camera thus circles the cube at a constant distance: unturned, it stands at
    // (0, 0, -200), 150 before the front face.
    const Matrix4 orientation = withPosition(_baseLayer->camera()->sceneTransform(), {});
    _view->camera()->setTransform(orientation * translation({0, 0, -CAMERA_DISTANCE}));
    _view->render();
}

} // namespace lm
