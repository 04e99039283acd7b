/*
 * Helpers for moving the focus: they test whether an object can take it, find and scroll the
 * container around it, and announce the focused target to the screen reader.
 */
#include "input/accessibility/focus_manager_helper.h"

#include "input/accessibility/lumetras_event_type.h"
#include "platform/display/gpu_stage.h"
#include "platform/kit/scrolling/scroll_container.h"

namespace lm {

using display::DisplayObject;

DisplayObject* FocusManagerHelper::getAsFocusAble(DisplayObject* child) {
    if (!child || !child->parent() || !child->visible())
        return nullptr;
    // The children of a focus group are refused one by one.
    if (const auto* parent = dynamic_cast<const kit::Control*>(child->parent()); parent && parent->isFocusGroup())
        return nullptr;
    const auto* control = dynamic_cast<const kit::Control*>(child);
    // Objects that are not controls pass with the checks above alone.
    return !control || (control->isEnabled() && control->includeInLayout()) ? child : nullptr;
}

kit::ScrollContainer* FocusManagerHelper::getScrollContainerParent(const DisplayObject* child) {
    for (auto* above = child ? child->parent() : nullptr; above; above = above->parent())
        if (auto* container = dynamic_cast<kit::ScrollContainer*>(above))
            return container;
    return nullptr;
}

void FocusManagerHelper::adjustScrollContainerScroll(kit::ScrollContainer* container, const DisplayObject* child) {
    if (!container || !child)
        return;
    // Centres the child in the visible area: at y 500 and height 40 in an area 300 high, the
    // position becomes 500 - 130 = 370, leaving 130 above and below.
    const QRectF bounds = child->boundsIn(&container->viewPort());
    container->setVerticalScrollPosition(bounds.y() - (container->visibleArea().height() - bounds.height()) / 2);
}

// On the 2D stage, where the reader listens, though the target may lie on the native stage above it.
void FocusManagerHelper::announceFocus(DisplayObject& target, bool isClickFocus) {
    constexpr auto& type = LumetrasEventType::ACCESSIBILITY_EVENT;
    // Without a 2D stage, or with a target on no stage, nothing is announced.
    if (auto* stage = display::GpuStage::current(); stage && target.stage())
        stage->dispatch(type, {type.text(), &target, isClickFocus});
}

} // namespace lm
