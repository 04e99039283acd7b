/*
 * Ties an input adapter to its manager through a weak reference, and answers containment by
 * looking for the target among the object's own parents.
 */
#include "platform/gestures/adapters.h"

#include "platform/gestures/touch_manager.h"

namespace lm::gestures {

void InputAdapter::setTouchesManager(TouchManager* manager) {
    _manager = manager;
}

TouchManager* InputAdapter::touchesManager() const {
    return static_cast<TouchManager*>(_manager.get());
}

void InputAdapter::onDispose() {
    _manager = nullptr;
    Object::onDispose();
}

bool DisplayListAdapter::contains(const Object& target, Object& object) const {
    return std::ranges::count(touchManager().hierarchyOf(object), &target, &Ref<Object>::get) > 0;
}

} // namespace lm::gestures
