#pragma once

#include "periodic_table/model/element.h"
#include "platform/engine/node.h"
#include "viewmanager/cameracontroller/simple_bounds.h"

namespace lm::kelvorn {

struct CubePosition;
struct TableLayout;

/// Holds every cube of the table, moves them between layouts, and gives each its look under the filter and the scale.
class TableContainer : public engine::Node {
public:
    static constexpr double CUBE_MARGIN = 0.2;
    /// From one cell to the next.
    static constexpr double GRID_STEP = 4.2;
    static constexpr double DEFAULT_POSITION_X = -36;
    static constexpr double FLOOR_POSITION_Y = -10.5;

    /// Once. The cubes wait above the table, unseen, for the first layout.
    void setupElements(const Elements& elements, const Ref<engine::LightPicker>& lights);

    const Ref<TableLayout>& currentLayout() const { return _layout; }
    void setLayout(Ref<TableLayout> layout);
    /// Shows what the element list's filter has decided; null is no filter. Only after the first layout.
    void setCategory(const Ref<Category>& category);
    /// Null is no scale.
    void setScaler(Ref<Property> scale);

    /// Slides sideways until the element stands before the camera; `slideHome` undoes that.
    void centerToElement(const engine::Node& camera, const Element& element);
    void slideHome() { slideTo(DEFAULT_POSITION_X); }

    /// In the scene, around the element cubes as they stand once they have arrived. The object stays the same.
    const Ref<SimpleBounds>& layoutBounds() const { return _layoutBounds; }
    /// The same for the enabled ones; not valid when there are none.
    const SimpleBounds& focusBounds() const { return _focusBounds; }

protected:
    void onDispose() override;

private:
    void glideTo(const CubePosition& cell);
    void slideTo(double x);
    void refreshScales();
    void refreshBounds();

    Ref<TableLayout> _layout;
    Ref<Category> _category;
    Ref<Property> _scale;
    /// Where the container is heading for the present layout.
    engine::Vector3 _home;
    Ref<SimpleBounds> _layoutBounds = make<SimpleBounds>();
    SimpleBounds _focusBounds;
};

} // namespace lm::kelvorn
