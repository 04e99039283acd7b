#pragma once

#include "periodic_table/varnel/atom.h"

namespace lm::kelvorn {

struct ElementData;

/// The Bohr atom inside the info cube: empty, bent and in motion, or flat and still.
class VarnelAtom : public engine::Node {
public:
    void setupAtom(const Ref<engine::LightPicker>& lights = nullptr);

    /// Shows an element's atom in place of any other. Its rings start to bend at once.
    void createAtom(const ElementData& data);
    void removeAtom();
    bool isActive() const { return _atom != nullptr; }
    const Ref<varnel::Atom>& atom() const { return _atom; }

    bool isShellBent() const { return _isShellBent; }
    void toggleShellBend();
    /// Once in every frame.
    void animaFrame();

    double atomScale() const { return scaleX(); }
    void setAtomScale(double scale) { setScale(scale); }
    /// Adds atomScale.
    const PropertyTable& properties() const override;

protected:
    void onDispose() override;

private:
    varnel::ParticleMaterials _materials;
    Ref<varnel::Atom> _atom;
    bool _isShellBent = false;
};

} // namespace lm::kelvorn
