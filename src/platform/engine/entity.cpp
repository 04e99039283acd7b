/*
 * Links a controller and its target from both sides, and runs updates that were requested.
 */
#include "platform/engine/entity.h"

namespace lm::engine {

void Controller::setTargetObject(const Ref<Entity>& target) {
    // Another controller may have taken the former target since; its link must stay.
    if (const Ref<Entity> former = targetObject(); former && former->controller().get() == this)
        former->_controller = nullptr;
    _target = target;
    if (target) {
        target->_controller = this;
        requestUpdate();
    }
}

void Controller::updateIfRequested() {
    // The request is cleared before `update` runs, so one made during it is kept for the next
    // time.
    if (_autoUpdate && std::exchange(_updateRequested, false))
        update(true);
}

} // namespace lm::engine
