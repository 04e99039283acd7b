/*
 * Shows one element's Bohr model at a time and drives its motion. setupAtom comes first, because
 * createAtom hands the materials on to the atom it builds. While the shells are bent, animaFrame
 * spins the rings inside the model and tumbles this node as a whole.
 */
#include "periodic_table/scene/varnel_atom.h"

#include "foundation/tween/tween.h"
#include "periodic_table/model/app_colors.h"
#include "periodic_table/model/element_data.h"
#include "platform/core/property_table.h"

namespace lm::kelvorn {

namespace {

// Brings the innermost ring's radius from 10 down to 3.
constexpr double ModelScale = 0.3;
/// Degrees a frame.
constexpr double TumbleStep = 0.2;

} // namespace

void VarnelAtom::setupAtom(const Ref<engine::LightPicker>& lights) {
    const auto material = [&](Rgb color) {
        auto lit = make<engine::ColorMaterial>(color);
        lit->setLightPicker(lights);
        return lit;
    };
    // In the field order of ParticleMaterials: neutron, proton, electron.
    _materials = {material(AppColors::VARNEL_NEUTRON), material(AppColors::VARNEL_PROTON),
                  material(AppColors::VARNEL_ELECTRON)};
}

void VarnelAtom::createAtom(const ElementData& data) {
    removeAtom();
    const varnel::TElement element{data.atomic,          data.symbol, data.name, data.mass, data.varnelElectronConfig,
                                   data.electronConfig()};
    _atom = make<varnel::Atom>(element, _materials, varnel::AtomModel::BOHR);
    const auto& model = _atom->getContainer(varnel::AtomModel::BOHR);
    model->setScale(ModelScale);
    // removeAtom has cleared the flag, so this toggle always bends.
    toggleShellBend();
    addChild(model);
    setVisible(true);
}

void VarnelAtom::removeAtom() {
    setVisible(false);
    _isShellBent = false;
    disposeAndClear(_atom);
}

void VarnelAtom::toggleShellBend() {
    if (!_atom)
        return;
    // Flips together with the atom's own flag; both start out false for a new atom.
    _isShellBent = !_isShellBent;
    _atom->rotateBohr();
    if (!_isShellBent)
        Tween::doTween(this, {.values = {{"rotationX", 0}, {"rotationY", 0}}});
}

void VarnelAtom::animaFrame() {
    // A set flag also means that there is an atom: removeAtom clears it before the atom goes.
    if (!_isShellBent)
        return;
    _atom->rotateLayers();
    // The remainder keeps the angles within one turn: 359.9 becomes 0.1.
    setRotation({std::fmod(rotationX() + TumbleStep, 360), std::fmod(rotationY() - TumbleStep, 360), rotationZ()});
}

const PropertyTable& VarnelAtom::properties() const {
    static const PropertyTable table{Node::properties(),
                                     {property("atomScale", &VarnelAtom::atomScale, &VarnelAtom::setAtomScale)}};
    return table;
}

void VarnelAtom::onDispose() {
    removeAtom();
    _materials = {};
    Node::onDispose();
}

} // namespace lm::kelvorn
