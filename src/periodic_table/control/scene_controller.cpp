/*
 * Fills the view's scene with lights, table, info cube and atom, steers the camera and turns taps
 * into events. The camera controller belongs to the root layer of View3DManager, so its settings
 * and bounds are shared with whatever else uses that layer. Most camera moves read their target
 * from the table, which therefore has to take a new layout or category first. showInfoCube and
 * hideInfo form a pair, as do enableSceneEvents and disableSceneEvents.
 */
#include "periodic_table/control/scene_controller.h"

#include "periodic_table/model/data_controller.h"
#include "periodic_table/scene/background_grid.h"
#include "periodic_table/scene/element_cube.h"
#include "periodic_table/scene/info_cube.h"
#include "periodic_table/scene/table_container.h"
#include "periodic_table/scene/varnel_atom.h"
#include "platform/display/animation/animation_clock.h"
#include "platform/engine/light.h"
#include "platform/engine/line_set.h"
#include "platform/engine/view.h"
#include "platform/gestures/recognizers.h"
#include "viewmanager/cameracontroller/lm_camera_controller.h"
#include "viewmanager/view_3d_manager.h"

namespace lm::kelvorn {

namespace {

using engine::Vector3;

// The middle of the pan limits set in setupCamera: (100 + 260) / 2 = 180.
constexpr double FrontPan = 180;
constexpr double FrontTilt = 5;
constexpr Millis DoubleTapTime = 400ms;

// Element cubes must pass as well as link cubes, so ELEMENT_NAMEPREFIX has to begin with
// NAMEPREFIX.
bool isCube(const engine::Entity& entity) {
    return entity.name().startsWith(ElementCube::NAMEPREFIX);
}

} // namespace

SceneController::SceneController(Ref<engine::View> view)
    : _view(std::move(view)), _camCtrl(View3DManager::rootLayer()->controller()) {}

void SceneController::construct() {
    EventDispatcher::construct();
    // Comes first because the atom and the info cube take the light picker made here.
    setupLights();
    setupCamera();

    _grid = make<BackgroudGrid>();
    _table = make<TableContainer>();
    _categoryBoundsWire = make<engine::WireBox>(Vector3(1), 0x00FFFF, 0);
    _atom = make<VarnelAtom>();
    _atom->setupAtom(_lightPicker);
    _infoCube = make<InfoCube>(_lightPicker);
    _infoCube->moveTo(10, 10, -80);
    // The atom enters the scene through the info cube, so it is not among the children added
    // below.
    _infoCube->attachAtom(_atom);

    engine::Scene& scene = *_view->scene();
    scene.addChild(_grid);
    scene.addChild(_table);
    scene.addChild(_categoryBoundsWire);
    scene.addChild(_infoCube);

    // A touch that begins on anything in the 2D layer is never offered to it.
    _tap = make<gestures::TapGesture>(_view);
    _tap->on(gestures::Gesture::RECOGNIZED, this, &SceneController::onTap);
}

void SceneController::setupLights() {
    const auto dirLight = make<engine::DirectionalLight>(Vector3(4, -8, 10));
    dirLight->setName("dirLight");
    dirLight->setAmbient(0.2);
    dirLight->setSpecular(0.5);

    const auto headLight = make<engine::PointLight>();
    headLight->setName("headLight");
    headLight->setDiffuse(0);
    headLight->setSpecular(0.5);
    headLight->setRadius(10);
    headLight->setFallOff(40);
    headLight->setY(2);
    // Hung on the camera, the light moves with the viewer. It is thus no child of the scene, and
    // _headLight is kept so that onDispose can remove it.
    _view->camera()->addChild(headLight);

    _headLight = headLight;
    _lightPicker = make<engine::LightPicker>(std::vector<Ref<engine::Light>>{dirLight, headLight});
}

void SceneController::setupCamera() {
    const auto settings = ControllerSettings::fromDefaults();
    // Start values must lie within their limits: 225 in 100 to 260, 10 in 0 to 45, 40 in 10 to
    // 200. The distances used further down, 60 to 150, fit the last range too.
    settings->setPanAngle(225);
    settings->setMinPanAngle(100);
    settings->setMaxPanAngle(260);
    settings->setTiltAngle(10);
    settings->setMinTiltAngle(0);
    settings->setMaxTiltAngle(45);
    settings->setDistance(40);
    settings->setMinDistance(10);
    settings->setMaxDistance(200);
    settings->yFactor = 1.7;
    _camCtrl->setSettings(settings);
}

void SceneController::setupTable(const DataController& dataCtrl) {
    _table->setupElements(dataCtrl.elements(), _lightPicker);
}

void SceneController::setTableLayout(Ref<TableLayout> layout) {
    // The bounds and the camera position below are read from the table, so the layout has to be
    // set first.
    _table->setLayout(std::move(layout));
    _camCtrl->interest()->setBounds(_table->layoutBounds());
    focusToLayout();
}

void SceneController::setCategory(const Ref<Category>& category) {
    _table->setCategory(category);
    focusToFit();
}

void SceneController::setScaler(Ref<Property> scale) {
    _table->setScaler(std::move(scale));
}

void SceneController::showInfoCube(const Ref<Element>& element) {
    View3DManager::disable();
    // Has to be read before show() is called; it separates a step between elements from the first
    // opening.
    const bool isStep = _infoCube->isOpened();
    if (isStep) {
        // On a step the table moves to the element and the camera just backs off to 130, then
        // closes in to 110 after half a second.
        _table->centerToElement(*_view->camera(), *element);
        _camCtrl->setDistance(130);
    } else {
        // Lifts the limit on where the camera may look until hideInfo restores it. The cube is
        // lined up with the element's x, and the camera goes to 150, then to 110 after a second.
        _camCtrl->interest()->setBounds(nullptr);
        _infoCube->setX(element->cube()->getFocusPosition().x);
        _camCtrl->lookTo({_infoCube->x(), _infoCube->y(), -5}, FrontPan, 0, 150);
    }
    // Drops a zoom still waiting, or quick stepping would let an old one fire in the middle of the
    // next move.
    disposeAndClear(_infoZoom);
    _infoZoom = display::animationClock().delayCall(isStep ? 0.5 : 1, {this, [this] { _camCtrl->setDistance(110); }});
    _infoCube->show(element);
}

void SceneController::hideInfo() {
    _camCtrl->interest()->setBounds(_table->layoutBounds());
    _infoCube->hide();
    // Undoes the shift that centerToElement gave the table.
    _table->slideHome();
    View3DManager::enable();
}

void SceneController::toggleAtomShellBend() {
    _atom->toggleShellBend();
}

double SceneController::sceneViewRatio() const {
    // With a view 600 pixels high and a half height of 0.5 at distance 1, this gives 300 / 0.5 =
    // 600 pixels per unit; at distance d a unit covers 600 / d.
    return _view->height() / 2 / _view->camera()->lens()->halfHeightAt(1);
}

void SceneController::focusToElement(const Element& element, double viewScale) {
    constexpr double SelectedSize = ElementCube::CUBE_SIZE * ElementCube::SELECTED_SCALE;
    const Vector3 focus = element.cube()->getFocusPosition();
    // Width on screen is size × ratio / distance, solved here for the distance. If size × ratio is
    // 5000, a viewScale of 1 gives 5000 / 250 = 20 and a viewScale of 2 gives 10; a focus.z of -2
    // then adds 2.
    _camCtrl->lookTo(focus, FrontPan, FrontTilt, SelectedSize * sceneViewRatio() / (250 * viewScale) - focus.z);
}

void SceneController::focusOut() {
    _camCtrl->setDistance(60);
}

void SceneController::focusToLayout() {
    const Vector3 position = _table->currentLayout()->bestCameraFitPosition;
    // The target takes its height from the camera's position, which keeps the view level. A layout
    // must have been set.
    _camCtrl->translateAndLookTo(position, {4, position.y, 0});
}

void SceneController::focusToFit() {
    const SimpleBounds& bounds = _table->focusBounds();
    // Without valid bounds the camera stays where it is.
    if (!bounds.isValid())
        return;
    // Off centre, because the side panel is open.
    _categoryBoundsWire->setPosition(bounds.center() + engine::X_AXIS * 5.0);
    _categoryBoundsWire->setSize(bounds.max() - bounds.min());
    // The box is read when the delay ends, so after two quick calls both fits use the newer
    // bounds.
    after(300ms, [this] { _camCtrl->fitToObject(_categoryBoundsWire, 0.75, FrontPan, FrontTilt); });
}

void SceneController::enableSceneEvents() {
    // Position and rotation are both watched, since either one shifts the cubes on the screen.
    _view->camera()->on(engine::Node::POSITION_CHANGED, this, &SceneController::onCameraMove);
    _view->camera()->on(engine::Node::ROTATION_CHANGED, this, &SceneController::onCameraMove);
    // A new size of the view moves every cube on the screen as well.
    _view->on(engine::View::RESIZED, this, &SceneController::onCameraMove);
}

void SceneController::disableSceneEvents() {
    // Camera and view are separate senders, so each is released on its own. onDispose calls this
    // whether or not the events were enabled.
    _view->camera()->offAll(this);
    _view->off(engine::View::RESIZED, this);
}

QPointF SceneController::getElementViewPosition(const Element& element) const {
    // Half a cube is 0.5 of its size, so 0.65 reaches 0.15 of an unscaled cube further, to the
    // right and up.
    constexpr double Offset = 0.65 * ElementCube::CUBE_SIZE;
    const Vector3 point = _view->project(element.cube()->getFocusPosition() + Vector3(Offset, Offset, 0));
    return _view->localToGlobal({point.x, point.y});
}

void SceneController::render() {
    _atom->animaFrame();
}

void SceneController::onTap() {
    // The filter lets the ray pass whatever is not a cube, so a tap on anything else counts as a
    // tap on the stage.
    const engine::RayPicker picker(engine::RayPicker::Precision::Bounds, &isCube);
    const auto hit = picker.pick(*_view, _view->globalToLocal(_tap->location()));
    if (!hit)
        return onStageTap();
    const QString name = hit->entity->name();
    // The longer prefix is tested first; link cubes are what remains. Qt's toInt gives 0 if the
    // rest of the name is not a number.
    if (name.startsWith(ElementCube::ELEMENT_NAMEPREFIX))
        dispatch(ELEMENT_SELECTED, name.mid(ElementCube::ELEMENT_NAMEPREFIX.size()).toInt());
    else
        dispatch(FUNCTION_SELECTED, name.mid(ElementCube::NAMEPREFIX.size()));
}

void SceneController::onStageTap() {
    const bool isDouble = Clock::now() - _lastStageTap <= DoubleTapTime;
    // A double tap does not renew the time, so a third quick tap is measured from the first. Taps
    // at 0, 300 and 600 ms give single, double, single, as 600 exceeds the 400 ms limit.
    if (!isDouble)
        _lastStageTap = Clock::now();
    dispatch(isDouble ? STAGE_DOUBLETAP : STAGE_TAP);
}

void SceneController::onDispose() {
    // Goes first, while the camera and the view can still be reached.
    disableSceneEvents();
    disposeAndClear(_tap);
    disposeAndClear(_infoZoom);
    disposeAndClear(_grid);
    disposeAndClear(_categoryBoundsWire);
    // The info cube goes before the atom attached to it, and the light picker after the objects
    // that were given it. The view came from outside and is not disposed.
    disposeAndClear(_infoCube);
    disposeAndClear(_atom);
    disposeAndClear(_table);
    disposeAndClear(_lightPicker);
    disposeAndClear(_headLight);
    EventDispatcher::onDispose();
}

} // namespace lm::kelvorn
