/*
 * Gives one table entry its mesh and turns its state (enabled, selected, depth factor) into
 * colours, position, scale and depth. Every change of state ends in refreshState, which works out
 * the targets and hands them to move; that tweens them by property name while the cube is visible
 * and sets them directly otherwise. Element cubes draw their depth by blending two shared
 * geometries, while each cube's own geometry holds the depth used for measuring. Link cubes have
 * no blend and skip the colours and motions.
 */
#include "periodic_table/scene/element_cube.h"

#include "periodic_table/model/element.h"
#include "periodic_table/scene/element_cube_helper.h"
#include "periodic_table/scene/gem_cube_geometry.h"
#include "platform/core/global.h"
#include "platform/core/property_table.h"

namespace lm::kelvorn {

namespace {

constexpr double DepthRange = ElementCube::CUBE_DEPTH_MAX - ElementCube::CUBE_DEPTH_MIN;
// The blend weight at which a cube is as deep as it is wide: (4 - 1) / 19, about 0.16, since
// weight w draws a depth of 1 + 19w.
constexpr double PlainDepthScale = (ElementCube::CUBE_SIZE - ElementCube::CUBE_DEPTH_MIN) / DepthRange;
constexpr double LinkAlpha = 0.3;

Ref<GemCubeGeometry> cubeOfDepth(double depth) {
    return make<GemCubeGeometry>(ElementCube::CUBE_SIZE, ElementCube::CUBE_SIZE, depth, ElementCube::CUBE_FILLET_SIZE);
}

} // namespace

/// What all cubes have in common. It lives as long as any of them.
struct ElementCube::Shared {
    Ref<engine::ColorTransform> defaultColorTransform = make<engine::ColorTransform>();
    Ref<engine::ColorTransform> disabledColorTransform = make<engine::ColorTransform>(0.3, 80);
    Ref<GemCubeGeometry> baseGeometry = cubeOfDepth(CUBE_DEPTH_MIN);
    Ref<GemCubeGeometry> targetGeometry = cubeOfDepth(CUBE_DEPTH_MAX);
};

// Only a weak pointer is kept here, so the cubes own the shared state and it goes with the last of
// them. A later call makes a new one.
Ref<ElementCube::Shared> ElementCube::shared() {
    static Global<std::weak_ptr<Shared>> living;
    auto state = living->lock();
    if (!state)
        *living = state = make<Shared>();
    return state;
}

// Changes the one transform that raised, unselected element cubes refer to, so no cube need be
// visited.
void ElementCube::dimColors() {
    shared()->defaultColorTransform->setRgb(0.4, 96);
}

void ElementCube::resetColors() {
    shared()->defaultColorTransform->setRgb(1, 0);
}

ElementCube::ElementCube() : _shared(shared()), _basicGeom(cubeOfDepth(CUBE_SIZE)) {
    setVisible(false);
}

void ElementCube::setup(const Element& element, const Ref<engine::LightPicker>& lights) {
    _isFunctional = element.isFunctional();
    const QString atomic = _isFunctional ? QString() : QString::number(element.atomic());
    const auto material = ElementCubeHelper::makeMaterial(element.color(), atomic, element.symbol());
    material->setLightPicker(lights);
    _mesh = make<engine::Mesh>(_basicGeom, material);
    if (_isFunctional) {
        _mesh->setName(NAMEPREFIX + element.funcName());
        material->setAlpha(LinkAlpha);
    } else {
        _mesh->setName(ELEMENT_NAMEPREFIX + atomic);
        // The blend runs between the least and the greatest depth, so cubes of different depths
        // share both geometries and differ only in weight.
        _mesh->setVertexBlend(make<engine::VertexBlend>(_shared->baseGeometry, _shared->targetGeometry));
    }
    addChild(_mesh);
    // State set before the mesh existed takes effect here, as refreshState does nothing until
    // then.
    refreshState();
}

void ElementCube::change(bool& flag, bool value) {
    flag = value;
    refreshState();
}

void ElementCube::setDepthFactor(double factor, Millis delay) {
    _depthFactor = factor;
    // The measured depth changes at once, whatever the delay: a factor of 0.5 gives 1 + 19 * 0.5 =
    // 10.5. A factor of 0 or less is left to refreshState, which flattens the cube.
    if (factor > 0)
        _basicGeom->setDepth(CUBE_DEPTH_MIN + DepthRange * factor);
    refreshState(delay);
}

void ElementCube::resetScale() {
    _depthFactor.reset();
    _basicGeom->setDepth(CUBE_SIZE);
    refreshState();
}

void ElementCube::refreshState(Millis delay) {
    if (!_mesh)
        return;
    const double depthScale = _depthFactor.value_or(PlainDepthScale);
    const bool isRaised = (_isEnabled || _isSelected) && depthScale > 0;
    if (!isRaised)
        _basicGeom->setDepth(CUBE_DEPTH_MIN);
    if (_isFunctional)
        return;

    // Without a transform a selected cube keeps its full colours while dimColors fades the others.
    const auto ownColors = _isSelected ? nullptr : _shared->defaultColorTransform;
    _mesh->material()->setColorTransform(isRaised ? ownColors : _shared->disabledColorTransform);

    // A selected cube grows about the middle of its face.
    const double scale = _isSelected ? SELECTED_SCALE : 1;
    // The mesh grows from its top left corner. At scale 1.5 it gains 2 each way, so it moves 1
    // left and 1 up to keep its middle in place.
    const double overhang = CUBE_SIZE * (scale - 1) / 2;
    move(_lift,
         {{"selectedScale", scale}, {"cubeX", -overhang}, {"cubeY", overhang}, {"cubeZ", _isSelected ? SELECTED_Z : 0}},
         delay);
    // Depth has a motion of its own, so a change of depth does not interrupt a lift under way.
    move(_deepening, {{"depthScale", isRaised ? depthScale : 0}}, delay);
}

void ElementCube::move(Motion& motion, TweenValues targets, Millis delay) {
    // With the same targets a running tween goes on undisturbed, and a new delay is ignored.
    if (targets == motion.targets)
        return;
    // An earlier tween that still waits for its turn would otherwise have the last word.
    motion.stop();
    motion.targets = std::move(targets);
    if (visible()) {
        motion.tween = Tween::doTween(
            this, {.values = motion.targets, .delay = delay > 0ms ? std::optional(delay) : std::nullopt});
        return;
    }
    for (const auto& [name, value] : motion.targets)
        setProperty(*this, name, value);
}

void ElementCube::Motion::stop() {
    if (const auto running = tween.lock())
        running->dispose();
}

double ElementCube::depth() const {
    return _basicGeom->depth();
}

// Needs the mesh, so setup comes first. At depth 4 the offset is (2, -2, -4) * 1.5 = (3, -3, -6).
engine::Vector3 ElementCube::getFocusPosition() const {
    return _mesh->scenePosition() + engine::Vector3(CUBE_SIZE / 2, -CUBE_SIZE / 2, -depth()) * SELECTED_SCALE;
}

double ElementCube::depthScale() const {
    return _mesh->vertexBlend() ? _mesh->vertexBlend()->weight() : 0;
}

void ElementCube::setDepthScale(double weight) {
    if (_mesh->vertexBlend())
        _mesh->vertexBlend()->setWeight(weight);
}

// These names must match the targets in refreshState, as both the tweens and setProperty go by
// them.
const PropertyTable& ElementCube::properties() const {
    static const PropertyTable table{
        Node::properties(),
        {property("cubeX", &ElementCube::cubeX, &ElementCube::setCubeX),
         property("cubeY", &ElementCube::cubeY, &ElementCube::setCubeY),
         property("cubeZ", &ElementCube::cubeZ, &ElementCube::setCubeZ),
         property("selectedScale", &ElementCube::selectedScale, &ElementCube::setSelectedScale),
         property("depthScale", &ElementCube::depthScale, &ElementCube::setDepthScale)}};
    return table;
}

void ElementCube::onDispose() {
    // The tweens stop first, because the setters they drive use the mesh that is released below.
    _lift.stop();
    _deepening.stop();
    _shared = nullptr;
    _mesh = nullptr;
    Node::onDispose();
}

} // namespace lm::kelvorn
