/*
 * Makes the registered controllers act as one: switch, dirty flag, restore and reset go to each in
 * order of registration, and `store` joins their promises into one. Each store gets a number from
 * `_run`, and `onStored` counts the answers that carry the present number in `_completed`; the
 * last one completes the shared promise.
 */
#include "slides/controllers/slides_data_controllers_handler.h"

#include "slides/panel/slides_list_panel.h"

namespace lm::slides {

SlidesDataControllersHandler::SlidesDataControllersHandler(SlidesListPanel* panel) : _panel(panel) {}

SlidesListPanel* SlidesDataControllersHandler::slidesListPanel() const {
    return _panel.get();
}

void SlidesDataControllersHandler::setSlidesListPanel(SlidesListPanel* panel) {
    _panel = panel;
}

void SlidesDataControllersHandler::setEnabled(bool enabled) {
    _enabled = enabled;
    // This loop and those below run over a copy, because a controller may be added or removed
    // during the call, which would invalidate the iterators.
    for (const auto& controller : std::vector(_controllers))
        controller->setEnabled(enabled);
}

bool SlidesDataControllersHandler::isDirty() const {
    return std::ranges::any_of(_controllers, [](const auto& controller) { return controller->isDirty(); });
}

void SlidesDataControllersHandler::setIsDirty(bool dirty) {
    for (const auto& controller : std::vector(_controllers))
        controller->setIsDirty(dirty);
}

Ref<SlidesDataControllerPromise> SlidesDataControllersHandler::store(const Ref<SlideData>& slide) {
    // A new number makes answers to the store before it stale.
    const auto run = ++_run;
    _completed = 0;
    if (_controllers.empty()) {
        _promise = completeLater(slide);
        return _promise;
    }
    _promise = make<SlidesDataControllerPromise>(slide);
    // Kept locally, since `onStored` empties `_promise`.
    const auto promise = _promise;
    for (const auto& controller : std::vector(_controllers))
        controller->store(slide)->onComplete({this, [this, run] { onStored(run); }});
    return promise;
}

void SlidesDataControllersHandler::onStored(std::uint64_t run) {
    // With `_run` at 5, a late answer from run 4 ends here and isn't counted.
    if (run != _run || !_promise)
        return;
    if (++_completed < static_cast<int>(_controllers.size()))
        return;
    // Emptied before completing, so that a slot can start the next store and its new promise stays
    // in place.
    std::exchange(_promise, nullptr)->complete();
}

void SlidesDataControllersHandler::restore(const Ref<SlideData>& slide) {
    for (const auto& controller : std::vector(_controllers))
        controller->restore(slide);
}

void SlidesDataControllersHandler::reset() {
    for (const auto& controller : std::vector(_controllers))
        controller->reset();
}

void SlidesDataControllersHandler::addSlideDataController(const Ref<ISlideDataController>& controller) {
    if (!controller || std::ranges::find(_controllers, controller) != _controllers.end())
        return;
    // Entered before it gets the panel: if the panel passes the controller back to this method,
    // the duplicate check ends that call.
    _controllers.push_back(controller);
    controller->setSlidesListPanel(_panel.get());
    controller->setEnabled(_enabled);
}

void SlidesDataControllersHandler::removeSlideDataController(const Ref<ISlideDataController>& controller) {
    const auto found = std::ranges::find(_controllers, controller);
    if (found == _controllers.end())
        return;
    _controllers.erase(found);
    // A controller that has already moved to another panel keeps that one.
    if (controller->slidesListPanel() == _panel.get())
        controller->setSlidesListPanel(nullptr);
}

void SlidesDataControllersHandler::onDispose() {
    // The list is emptied first, so that a removal set off by a controller's disposal finds
    // nothing and can't disturb the loop.
    for (const auto& controller : std::exchange(_controllers, {}))
        controller->dispose();
    _panel = nullptr;
    _promise = nullptr;
    Object::onDispose();
}

} // namespace lm::slides
