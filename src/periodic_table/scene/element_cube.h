#pragma once

#include "foundation/tween/tween.h"
#include "platform/engine/mesh.h"

namespace lm::kelvorn {

class Element;
class GemCubeGeometry;

/// The body of one entry of the table. The table moves the cube; its own state moves, enlarges and deepens the mesh
/// inside it: gradually while the cube is visible, otherwise at once. It starts invisible.
class ElementCube : public engine::Node {
public:
    /// A mesh is named "CUBE_Z26" for an element, and "CUBE_" and its function for a link record.
    static inline const QString NAMEPREFIX = QStringLiteral("CUBE_");
    static inline const QString ELEMENT_NAMEPREFIX = NAMEPREFIX + "Z";

    static constexpr double CUBE_SIZE = 4;
    static constexpr double CUBE_FILLET_SIZE = 0.2;
    static constexpr double CUBE_DEPTH_MIN = 1;
    static constexpr double CUBE_DEPTH_MAX = 20;
    static constexpr double SELECTED_Z = -5;
    static constexpr double SELECTED_SCALE = 1.5;

    /// Fades, or restores, every element cube that is neither selected nor greyed.
    static void dimColors();
    static void resetColors();

    ElementCube();

    /// Builds the mesh, once.
    void setup(const Element& element, const Ref<engine::LightPicker>& lights);
    const Ref<engine::Mesh>& mesh() const { return _mesh; }

    /// A disabled cube is flat and grey unless it is selected.
    bool isEnabled() const { return _isEnabled; }
    void enable() { change(_isEnabled, true); }
    void disable() { change(_isEnabled, false); }

    bool isSelected() const { return _isSelected; }
    void select() { change(_isSelected, true); }
    void unselect() { change(_isSelected, false); }

    /// Applies a property scale: 1 is the greatest depth, and 0 or less is flat and grey.
    void setDepthFactor(double factor, Millis delay = 0ms);
    void resetScale();
    bool isScaled() const { return _depthFactor.has_value(); }

    /// The depth that the cube has or is heading for, by which it is picked and the table is measured.
    double depth() const;
    /// The middle of the front face as a selected cube would have it, from where the mesh is now, in the scene.
    engine::Vector3 getFocusPosition() const;

    double cubeX() const { return _mesh->x(); }
    double cubeY() const { return _mesh->y(); }
    double cubeZ() const { return _mesh->z(); }
    void setCubeX(double x) { _mesh->setX(x); }
    void setCubeY(double y) { _mesh->setY(y); }
    void setCubeZ(double z) { _mesh->setZ(z); }
    double selectedScale() const { return _mesh->scaleX(); }
    void setSelectedScale(double scale) { _mesh->setScale(scale); }
    /// The depth that is drawn, from 0 for the least to 1 for the greatest. A link cube has none.
    double depthScale() const;
    void setDepthScale(double weight);
    /// Adds the five above.
    const PropertyTable& properties() const override;

protected:
    void onDispose() override;

private:
    struct Shared;

    /// Values that are animated together, towards the targets that they were given last.
    struct Motion {
        TweenValues targets;
        Weak<Tween> tween;

        void stop();
    };

    static Ref<Shared> shared();

    void change(bool& flag, bool value);
    void refreshState(Millis delay = 0ms);
    void move(Motion& motion, TweenValues targets, Millis delay);

    Ref<Shared> _shared;
    Ref<GemCubeGeometry> _basicGeom;
    Ref<engine::Mesh> _mesh;
    Motion _lift;
    Motion _deepening;
    std::optional<double> _depthFactor;
    bool _isEnabled = true;
    bool _isSelected = false;
    bool _isFunctional = false;
};

} // namespace lm::kelvorn
