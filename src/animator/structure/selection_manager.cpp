/*
 * Holds a list of candidates and, in order of selection, those that are selected. Selecting and
 * unselecting write states straight to the elements and then move the camera's orbit centre, if a
 * camera is still alive behind the weak reference. Candidates must be set first, or select ignores
 * its element.
 */
#include "animator/structure/selection_manager.h"

#include "viewmanager/cameracontroller/interest_camera_controller.h"

#include <algorithm>

namespace lm::animator {

bool SelectionManager::isSelectable(const Ref<ElementBase>& element) const {
    return element && std::ranges::find(_selectables, element) != _selectables.end();
}

// Resets the whole candidate list and not just the selected elements, because the first selection
// changed the others too.
void SelectionManager::endSelecting() {
    for (const auto& selectable : _selectables)
        selectable->setState(ElementBase::STATE_NORMAL);
    _selection.clear();
    if (const auto camera = _camera.lock())
        camera->setOffsetCenterObject(nullptr);
}

// Selecting a group leaves the orbit centre where it was.
void SelectionManager::centreOn(const Ref<ElementBase>& element) {
    const auto camera = _camera.lock();
    if (const auto chosen = as<Element>(element); camera && chosen)
        camera->setOffsetCenterObject(chosen->sceneObject());
}

void SelectionManager::select(const Ref<ElementBase>& element) {
    if (!element)
        return endSelecting();
    if (!isSelectable(element))
        return;
    if (_selection.empty()) {
        // Followers take their leader's state, wherever they stand in the list.
        for (const auto& selectable : _selectables) {
            // Without the check for an empty link, unlinked candidates would follow an element
            // whose id is empty. Followers get the state but don't enter _selection.
            const bool follows = !selectable->link.isEmpty() && selectable->link == element->id;
            selectable->setState(selectable == element || follows ? ElementBase::STATE_SELECTED
                                                                  : ElementBase::STATE_UNSELECTED);
        }
        element->setState(ElementBase::STATE_SELECTED);
        _selection.push_back(element);
    } else if (std::ranges::find(_selection, element) == _selection.end()) {
        // With a limit of 2 and A and B selected, selecting C drops A and leaves B and C.
        if (maxSelection > 0 && _selection.size() >= maxSelection) {
            const auto oldest = _selection.front();
            _selection.erase(_selection.begin());
            oldest->setState(ElementBase::STATE_UNSELECTED);
        }
        element->setState(ElementBase::STATE_SELECTED);
        _selection.push_back(element);
    }
    centreOn(element);
}

void SelectionManager::unselect(const Ref<ElementBase>& element) {
    if (!element || std::ranges::find(_selection, element) == _selection.end())
        return;
    element->setState(ElementBase::STATE_UNSELECTED);
    std::erase(_selection, element);
    if (_selection.empty())
        return endSelecting();
    // The centre goes to the latest remaining selection: after A, B, C, unselecting C centres on
    // B.
    centreOn(_selection.back());
}

void SelectionManager::toggle(const Ref<ElementBase>& element) {
    if (element && std::ranges::find(_selection, element) != _selection.end())
        unselect(element);
    else
        select(element);
}

void SelectionManager::clear() {
    // Must run before the candidates are dropped, since it walks them to restore their states.
    if (!_selection.empty())
        endSelecting();
    _selection.clear();
    _selectables.clear();
    if (const auto camera = _camera.lock())
        camera->setOffsetCenterObject(nullptr);
}

} // namespace lm::animator
