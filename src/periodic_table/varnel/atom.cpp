/*
 * Builds all three models in the constructor and hands them out by AtomModel value, so the order
 * in `_containers` must match the enum. buildBohr also fills `_layers`, through which the rings
 * are moved later. Each shell is two nested nodes: rotateBohr tilts the outer layer and
 * rotateLayers spins the ring inside it, so the two motions never write to the same node.
 */
#include "periodic_table/varnel/atom.h"

#include "foundation/tween/tween.h"
#include "platform/engine/line_set.h"
#include "platform/engine/mesh.h"
#include "platform/engine/primitives.h"

#include <QRandomGenerator>

namespace lm::varnel {

namespace {

using engine::Node;
using engine::Vector3;

constexpr double ShellSpacing = 10;
constexpr Rgb RingColor = 0x416F20;
constexpr double RingThickness = 0.3;
constexpr int BendFrames = 60;
// Beside the shells a particle is a few dozen pixels across at most: more segments would only add triangles smaller
// than a pixel, each of which costs a software renderer as much as a large one, and move the outline by less than a
// pixel.
constexpr int NucleonSegments = 16;
constexpr int ElectronSegments = 12;

Ref<engine::Geometry> sphere(double radius, int segments) {
    return make<engine::SphereGeometry>(engine::SphereShape{radius, segments, segments / 2});
}

Ref<Node> addContainer(Node& parent) {
    auto container = make<Node>();
    parent.addChild(container);
    return container;
}

void addParticle(Node& parent, const Ref<engine::Geometry>& shape, const Ref<engine::Material>& material,
                 const Vector3& position) {
    const auto mesh = make<engine::Mesh>(shape, material);
    mesh->setPosition(position);
    parent.addChild(mesh);
}

Vector3 onCircle(double radius, double degrees) {
    return {radius * std::cos(toRadians(degrees)), radius * std::sin(toRadians(degrees)), 0};
}

Ref<Node> circle(double radius) {
    const auto lines = make<engine::LineSet>();
    // One chord for each degree; the last ends at 360 and closes the circle.
    for (int degree = 0; degree < 360; ++degree)
        lines->addLine({onCircle(radius, degree), onCircle(radius, degree + 1), RingColor, RingColor, RingThickness});
    return lines;
}

} // namespace

// Members are initialised in the order of their declaration: `_lp` and `_layers` must stay ahead
// of `_containers`, because buildBohr reads the one and fills the other. The model argument does
// not limit what is built; it only decides whether rotateLayers has an effect.
Atom::Atom(TElement element, ParticleMaterials materials, AtomModel model)
    : _element(std::move(element)), _materials(std::move(materials)), _model(model),
      _lp(electronsPerShell(_element.lpVector)), _containers{buildDalton(), buildVarnel(), buildBohr()} {}

Ref<Node> Atom::buildDalton() const {
    auto model = make<Node>();
    addParticle(*addContainer(*model), sphere(1, NucleonSegments), _materials.proton, {});
    return model;
}

Ref<Node> Atom::buildVarnel() const {
    auto model = buildDalton();
    const auto electrons = addContainer(*model);
    const auto shape = sphere(0.1, ElectronSegments);
    const auto anyAngle = [] { return QRandomGenerator::global()->bounded(361); };
    // Half of the electrons, rounded up: 4 for element 7 or 8, and 1 for hydrogen.
    for (int i = 0; i < (_element.elementNumber + 1) / 2; ++i) {
        const double polar = toRadians(anyAngle());
        // A circle of radius sin(polar), raised by cos(polar), keeps every electron's centre at
        // distance 1, on the surface of the sphere.
        const Vector3 position = onCircle(std::sin(polar), anyAngle()) + engine::Z_AXIS * std::cos(polar);
        addParticle(*electrons, shape, _materials.electron, position);
    }
    return model;
}

Ref<Node> Atom::buildNucleus() const {
    auto nucleus = make<Node>();
    const auto shape = sphere(1, NucleonSegments);
    // From -1 up to, but not including, 2 on each axis.
    const auto anyPlace = [] { return QRandomGenerator::global()->bounded(3.0) - 1; };
    const auto addNucleons = [&](int count, const Ref<engine::Material>& material) {
        // The cap holds for each kind, so a nucleus has at most 60 spheres.
        for (int i = 0; i < std::min(count, MAX_NUCLEONS); ++i)
            addParticle(*nucleus, shape, material, {anyPlace(), anyPlace(), anyPlace()});
    };
    addNucleons(_element.neutronCount(), _materials.neutron);
    addNucleons(_element.elementNumber, _materials.proton);
    return nucleus;
}

Ref<Node> Atom::buildBohr() {
    auto model = make<Node>();
    model->addChild(buildNucleus());
    const auto shells = addContainer(*model);
    const auto shape = sphere(1, ElectronSegments);
    for (const int electrons : _lp) {
        // The ring has to be the layer's first child, since rotateLayers finds it there.
        const auto ring = addContainer(*_layers.emplace_back(addContainer(*shells)));
        // The new layer is already counted: the first radius is 10, the third 30.
        const double radius = ShellSpacing * _layers.size();
        addContainer(*ring)->addChild(circle(radius));
        // Evenly spaced: 8 electrons stand 45 degrees apart. A shell of 0 never reaches the
        // division.
        for (int i = 0; i < electrons; ++i)
            addParticle(*ring, shape, _materials.electron, onCircle(radius, 360.0 * i / electrons));
    }
    return model;
}

void Atom::rotateBohr() {
    _isBent = !_isBent;
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        // Three layers turn by 0, 120 and 240 degrees, so their bent rotationX is 45, 165 and 285.
        const double turn = 360.0 * i / _layers.size();
        const TweenValues angles{{"rotationX", _isBent ? 45 + turn : 0}, {"rotationY", _isBent ? turn : 0}};
        Tween::doTween(_layers[i], {.values = angles}, BendFrames);
    }
}

void Atom::rotateLayers() {
    if (_model != AtomModel::BOHR)
        return;
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        Node& ring = *_layers[i]->children().front();
        // Outer rings are slower: 2 degrees a frame for the innermost, 0.8 for the seventh.
        ring.setRotationZ(ring.rotationZ() + 2 - i / 5.0);
    }
}

void Atom::onDispose() {
    _layers.clear();
    for (auto& container : _containers)
        disposeAndClear(container);
    Object::onDispose();
}

} // namespace lm::varnel
