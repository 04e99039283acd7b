#pragma once

#include "platform/core/event_dispatcher.h"
#include "platform/engine/math.h"

#include <QPointF>

namespace lm {
class LMCameraController;
namespace display {
class DelayedCall;
}
namespace engine {
class Light;
class LightPicker;
class View;
class WireBox;
} // namespace engine
namespace gestures {
class TapGesture;
}
} // namespace lm

namespace lm::kelvorn {

class BackgroudGrid;
struct Category;
class DataController;
class Element;
class InfoCube;
struct Property;
class TableContainer;
struct TableLayout;
class VarnelAtom;

/// Builds the 3D scene in the shell's main view, moves its camera and reports taps. It decides nothing about the
/// selection. Disposing it empties the scene again, but leaves the camera's limits.
class SceneController : public EventDispatcher {
public:
    /// Carries the atomic number.
    static constexpr EventType<int> ELEMENT_SELECTED{"ELEMENT_SELECTED"};
    /// Carries the function of a link cube.
    static constexpr EventType<QString> FUNCTION_SELECTED{"FUNCTION_SELECTED"};
    static constexpr EventType<> STAGE_TAP{"STAGE_TAP"};
    /// In place of a STAGE_TAP that comes soon after another.
    static constexpr EventType<> STAGE_DOUBLETAP{"STAGE_DOUBLETAP"};
    /// The cubes moved on the screen: the camera moved, or the view took a new size. Only between `enableSceneEvents`
    /// and `disableSceneEvents`.
    static constexpr EventType<> CAMERA_MOVE{"CAMERA_MOVE"};

    explicit SceneController(Ref<engine::View> view);

    TableContainer& table() const { return *_table; }
    InfoCube& infoCube() const { return *_infoCube; }
    VarnelAtom& atom() const { return *_atom; }

    void setupTable(const DataController& dataCtrl);
    void setTableLayout(Ref<TableLayout> layout);
    void setCategory(const Ref<Category>& category);
    void setScaler(Ref<Property> scale);

    /// The user cannot move the camera until `hideInfo`.
    void showInfoCube(const Ref<Element>& element);
    void hideInfo();
    void toggleAtomShellBend();

    /// Comes so close that the selected cube is 250 × `viewScale` pixels wide.
    void focusToElement(const Element& element, double viewScale = 1);
    /// Backs away from wherever the camera looks.
    void focusOut();
    void focusToLayout();
    /// Brings the enabled cubes into view.
    void focusToFit();

    void enableSceneEvents();
    void disableSceneEvents();
    /// Near the top right corner of the selected cube, on the stage.
    QPointF getElementViewPosition(const Element& element) const;

    /// Once in every frame, before the views are drawn.
    void render();

protected:
    void construct() override;
    void onDispose() override;

private:
    void setupLights();
    void setupCamera();
    /// How many pixels one scene unit covers at a distance of one.
    double sceneViewRatio() const;
    void onTap();
    void onStageTap();
    void onCameraMove() { dispatch(CAMERA_MOVE); }

    Ref<engine::View> _view;
    Ref<LMCameraController> _camCtrl;
    Ref<engine::Light> _headLight;
    Ref<engine::LightPicker> _lightPicker;
    Ref<BackgroudGrid> _grid;
    Ref<TableContainer> _table;
    /// Unseen; it gives the camera something to fit.
    Ref<engine::WireBox> _categoryBoundsWire;
    Ref<InfoCube> _infoCube;
    Ref<VarnelAtom> _atom;
    Ref<gestures::TapGesture> _tap;
    Ref<display::DelayedCall> _infoZoom;
    Millis _lastStageTap{-Infinity};
};

} // namespace lm::kelvorn
