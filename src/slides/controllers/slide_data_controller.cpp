/*
 * Holds what slide-data controllers share: passing a rise of the dirty flag on to the panel, and
 * moving from one panel to another.
 */
#include "slides/controllers/slide_data_controller.h"

#include "slides/panel/slides_list_panel.h"

namespace lm::slides {

void SlideDataControllerBase::setIsDirty(bool dirty) {
    // Only a change from false to true goes on to the panel.
    if (std::exchange(_isDirty, dirty) == dirty || !dirty)
        return;
    if (const auto panel = _panel.lock(); panel && panel->selectedItem())
        panel->markSelectedItemAsDirty();
}

bool SlideDataControllerBase::joinPanel(SlidesListPanel* panel) {
    if (_panel.get() == panel)
        return false;
    // Keeps the controller alive should the former panel hold the last reference.
    const auto self = ref(this);
    if (const auto former = _panel.lock()) {
        // `_panel` changes before each call to a panel, so that a `joinPanel` coming back from it
        // finds the same value and returns.
        _panel = nullptr;
        former->removeSlideDataController(self);
    }
    _panel = panel;
    if (panel)
        panel->addSlideDataController(self);
    return true;
}

} // namespace lm::slides
