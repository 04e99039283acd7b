/*
 * Implements a list row whose visibility and selection depend on the `data` it stands for: without
 * data it cannot change its visibility, and selectable data overrules the row's own flag.
 */
#include "model/records/list_item.h"

namespace lm {

void ListItem::setIsVisible(bool isVisible) {
    if (!data.isNull())
        _isVisible = isVisible;
}

bool ListItem::isSelected() const {
    const auto selectable = data.asObject<ISelectable>();
    return selectable ? selectable->isSelected() : selectOnToggle;
}

Ref<ListItem> ListItem::clone() const {
    auto copy = make<ListItem>(label, data);
    // Goes through the setter, so a row whose data was cleared while it was visible yields a
    // hidden copy.
    copy->setIsVisible(_isVisible);
    copy->isToggleable = isToggleable;
    copy->hasChildren = hasChildren;
    copy->iconTexture = iconTexture;
    copy->ref = ref;
    return copy;
}

void ListItem::onDispose() {
    guid = label = {};
    data = ref = nullptr;
    elementGroup = nullptr;
    elementBase = nullptr;
    Object::onDispose();
}

} // namespace lm
