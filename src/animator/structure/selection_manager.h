#pragma once

#include "animator/structure/elements.h"
#include "viewmanager/cameracontroller/interest_camera_controller.h"

namespace lm::animator {

/// Keeps which elements are selected and drives their states: the first selection puts the selected element in
/// state 1 and every other selectable in state 2; the last one leaving puts them all back to 0.
class SelectionManager {
public:
    /// 0 for no limit; beyond it the oldest selected element leaves.
    unsigned maxSelection = 0;

    const std::vector<Ref<ElementBase>>& selectables() const { return _selectables; }
    void setSelectables(std::vector<Ref<ElementBase>> selectables) { _selectables = std::move(selectables); }
    const std::vector<Ref<ElementBase>>& selection() const { return _selection; }
    bool isSelecting() const { return !_selection.empty(); }
    bool isSelectable(const Ref<ElementBase>& element) const;

    /// Null ends selecting. An element outside the selectables is ignored.
    void select(const Ref<ElementBase>& element);
    void unselect(const Ref<ElementBase>& element);
    void toggle(const Ref<ElementBase>& element);
    void clear();
    /// Its orbit centre follows the selection when set.
    void setCameraController(const Ref<InterestCameraController>& controller) { _camera = controller; }

private:
    void endSelecting();
    void centreOn(const Ref<ElementBase>& element);

    std::vector<Ref<ElementBase>> _selectables;
    std::vector<Ref<ElementBase>> _selection;
    Weak<InterestCameraController> _camera;
};

} // namespace lm::animator
