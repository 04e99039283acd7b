#pragma once

#include "platform/engine/material.h"
#include "platform/engine/node.h"

namespace lm::display {
class DelayedCall;
}

namespace lm::kelvorn {

class Element;
struct ElementData;
class VarnelAtom;

/// The large translucent cube that flies out of an element's own and holds its atom. Only its far walls are drawn.
class InfoCube : public engine::Node {
public:
    static constexpr double CUBE_GEOM_SIZE = 42;
    static constexpr int CUBE_ROTATION_LEFT = -1;
    static constexpr int CUBE_ROTATION_RESET = 0;
    static constexpr int CUBE_ROTATION_RIGHT = 1;

    explicit InfoCube(const Ref<engine::LightPicker>& lights);

    /// Once, before the first `show`.
    void attachAtom(Ref<VarnelAtom> atom);

    bool isOpened() const { return visible(); }
    /// Flies out, or while open just changes its element. The atom follows after a pause.
    void show(const Ref<Element>& element);
    void hide();

    /// A quarter turn to the left or right, which the atom keeps.
    void cubeRotationSkip(int direction = CUBE_ROTATION_RESET);
    /// Takes the angle at once; without one it turns back.
    void cubeRotationTo(double yRotation = Unset);

    /// What flies, grows and turns; it holds the walls and the atom.
    const Ref<Node>& container() const { return _container; }

protected:
    void construct() override;
    void onDispose() override;

private:
    void flyOutOf(const Element& element);
    void showAtom(const ElementData& data);
    void removeAtom();

    Ref<Node> _container = make<Node>();
    Ref<engine::ColorMaterial> _material;
    Ref<VarnelAtom> _atom;
    Ref<display::DelayedCall> _atomShowCall;
};

} // namespace lm::kelvorn
