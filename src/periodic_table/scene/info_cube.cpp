/*
 * Shows an element's atom inside a large cube that flies out of the element's own cube. show opens
 * the cube or reuses the open one and schedules the atom; hide, or another show, cancels that call
 * and removes the atom. Visibility doubles as the open state, and attachAtom must come first
 * because these methods use the atom unchecked.
 */
#include "periodic_table/scene/info_cube.h"

#include "periodic_table/model/app_colors.h"
#include "periodic_table/model/element.h"
#include "periodic_table/scene/element_cube.h"
#include "periodic_table/scene/gem_cube_geometry.h"
#include "periodic_table/scene/varnel_atom.h"
#include "platform/display/animation/animation_clock.h"

namespace lm::kelvorn {

InfoCube::InfoCube(const Ref<engine::LightPicker>& lights)
    : _material(make<engine::ColorMaterial>(AppColors::INFOCUBE_BASE, 0.7)) {
    _material->setLightPicker(lights);
    setVisible(false);
}

void InfoCube::construct() {
    Node::construct();
    const auto geometry = make<GemCubeGeometry>(CUBE_GEOM_SIZE, CUBE_GEOM_SIZE, CUBE_GEOM_SIZE, 1);
    geometry->turnInsideOut();
    const auto walls = make<engine::Mesh>(geometry, _material);
    // The geometry reaches right, down and forwards from its origin, so a shift of (-21, 21, 21)
    // centres it and the container turns about its middle.
    walls->setPosition(engine::Vector3(-1, 1, 1) * (CUBE_GEOM_SIZE / 2));
    walls->setMouseEnabled(true);
    _container->addChild(walls);
    addChild(_container);
}

void InfoCube::attachAtom(Ref<VarnelAtom> atom) {
    _atom = std::move(atom);
    _container->addChild(_atom);
}

void InfoCube::show(const Ref<Element>& element) {
    // Read before setVisible, which would make every cube look open already.
    const bool wasOpened = isOpened();
    removeAtom();
    setVisible(true);
    _material->setColor(element->color());
    if (wasOpened)
        cubeRotationSkip();
    else
        flyOutOf(*element);
    // The wait is longer after a flight than after a change of element. The callback holds its own
    // reference to the element until it runs.
    _atomShowCall = display::animationClock().delayCall(wasOpened ? 1.3 : 2.2,
                                                        {this, [this, element] { showAtom(element->data()); }});
}

void InfoCube::flyOutOf(const Element& element) {
    // The element cube's scene position is converted to this node's space, in which the container
    // is placed.
    _container->setPosition(engine::transformPoint(inverseSceneTransform(), element.cube()->scenePosition()));
    _container->setRotation({-180, 0, -180});
    _container->setScale(0);
    const TweenValues unfolded{{"x", 0},         {"y", 0},      {"z", 0},      {"rotationX", 0},
                               {"rotationZ", 0}, {"scaleX", 1}, {"scaleY", 1}, {"scaleZ", 1}};
    Tween::doTween(_container, {.values = unfolded}, 30);
}

void InfoCube::showAtom(const ElementData& data) {
    // Set to nothing before the atom is built, so that it grows from 0 rather than appearing at
    // full size.
    _atom->setAtomScale(0);
    _atom->createAtom(data);
    Tween::doTween(_atom, {.values = {{"atomScale", 1}}});
}

void InfoCube::removeAtom() {
    // Without this, an atom still waiting from an earlier show would appear later.
    disposeAndClear(_atomShowCall);
    _atom->removeAtom();
}

void InfoCube::hide() {
    removeAtom();
    setVisible(false);
}

// Direction 1 turns the container to 90 degrees; then the atom takes the 90 and the container goes
// back to 0.
void InfoCube::cubeRotationSkip(int direction) {
    const double angle = 90 * direction;
    // A cube looks the same after a quarter turn, so only the atom need keep it.
    const auto handOver = [this, angle] {
        _atom->setRotationY(angle);
        _container->setRotationY(0);
    };
    Tween::doTween(_container, {.values = {{"rotationY", angle}}, .onComplete = {this, handOver}});
}

void InfoCube::cubeRotationTo(double yRotation) {
    if (isSet(yRotation))
        _container->setRotationY(yRotation);
    else
        Tween::doTween(_container, {.values = {{"rotationY", 0}}});
}

void InfoCube::onDispose() {
    // Only the call is cancelled, since removeAtom needs an atom and none may have been attached.
    disposeAndClear(_atomShowCall);
    Node::onDispose();
}

} // namespace lm::kelvorn
