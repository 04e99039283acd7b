#pragma once

#include "periodic_table/varnel/t_element.h"
#include "platform/engine/material.h"
#include "platform/engine/node.h"

namespace lm::varnel {

enum class AtomModel {
    /// One solid sphere.
    DALTON,
    /// A sphere with electrons set into its surface.
    VARNEL,
    /// A nucleus, and a ring for each shell.
    BOHR,
};

struct ParticleMaterials {
    Ref<engine::Material> neutron;
    Ref<engine::Material> proton;
    Ref<engine::Material> electron;
};

/// Builds the historical models of one element's atom, and moves the rings of Bohr's. Disposing it takes the models out
/// of their scene; the materials stay with their owner.
class Atom : public Object {
public:
    /// More of either kind would only hide each other.
    static constexpr int MAX_NUCLEONS = 30;

    Atom(TElement element, ParticleMaterials materials, AtomModel model = AtomModel::DALTON);

    const TElement& element() const { return _element; }
    AtomModel model() const { return _model; }
    /// The electrons of each shell.
    const std::vector<int>& lp() const { return _lp; }
    const Ref<engine::Node>& getContainer(AtomModel model) const { return _containers[static_cast<int>(model)]; }
    /// The shells of the Bohr model, innermost first. Each holds one ring: its circle, then its electrons.
    const std::vector<Ref<engine::Node>>& layers() const { return _layers; }

    /// Tilts flat rings apart, or lays tilted ones flat again.
    void rotateBohr();
    /// Spins the rings on by one frame, if the model is Bohr's.
    void rotateLayers();

protected:
    void onDispose() override;

private:
    Ref<engine::Node> buildDalton() const;
    Ref<engine::Node> buildVarnel() const;
    Ref<engine::Node> buildBohr();
    Ref<engine::Node> buildNucleus() const;

    TElement _element;
    ParticleMaterials _materials;
    AtomModel _model;
    std::vector<int> _lp;
    std::vector<Ref<engine::Node>> _layers;
    std::array<Ref<engine::Node>, 3> _containers;
    bool _isBent = false;
};

} // namespace lm::varnel
