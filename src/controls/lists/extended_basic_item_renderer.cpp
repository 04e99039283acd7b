/*
 * Turns touches into visual states and, on a completed tap, into selection. A touch is followed
 * from Began to Ended by its id; its release over the row leads to `activate`, which asks for
 * permission, selects or deselects, and then reports the tap. Visual state and selection are kept
 * apart, each with its own hooks. The owner's scroll events cancel a touch under way and keep the
 * shared scrolling flag current.
 */
#include "controls/lists/extended_basic_item_renderer.h"

#include "platform/display/stage.h"
#include "platform/kit/lists/list.h"

namespace lm {

using display::TouchPhase;

ExtendedBasicItemRenderer::ExtendedBasicItemRenderer() {
    on(display::TouchEvent::TOUCH, this, &ExtendedBasicItemRenderer::onTouch);
}

// `STATE_SELECTED` calls no hook here, since `onSelected` comes from `setIsSelected`, which also
// runs without a tap.
void ExtendedBasicItemRenderer::setCurrentState(State state) {
    if (!update(_state, state, kit::Invalid::State))
        return;
    if (state == STATE_UP)
        onUp();
    else if (state == STATE_HOVER)
        onHover();
    else if (state == STATE_DOWN)
        onDown();
}

void ExtendedBasicItemRenderer::setOwner(kit::List* owner) {
    if (owner == this->owner())
        return;
    if (auto* former = this->owner()) {
        former->off(kit::Scroller::SCROLL_START, this, &ExtendedBasicItemRenderer::scrollStarted);
        former->off(kit::Scroller::SCROLL_COMPLETE, this, &ExtendedBasicItemRenderer::scrollCompleted);
        // `onRemoveOwner` runs while `owner()` is still the former list, and `onAddOwner` once it
        // is the new one.
        onRemoveOwner(*former);
    }
    ListRow::setOwner(owner);
    if (owner) {
        owner->on(kit::Scroller::SCROLL_START, this, &ExtendedBasicItemRenderer::scrollStarted);
        owner->on(kit::Scroller::SCROLL_COMPLETE, this, &ExtendedBasicItemRenderer::scrollCompleted);
        onAddOwner(*owner);
    }
}

void ExtendedBasicItemRenderer::setIsSelected(bool isSelected) {
    if (isSelected == this->isSelected())
        return;
    GroupItemRenderer::setIsSelected(isSelected);
    if (isSelected)
        onSelected();
    else
        onUnSelected();
}

void ExtendedBasicItemRenderer::activate() {
    // False just for a selected row with `toggleSelection`; that tap deselects and skips the veto
    // event. Without toggling, a tap on a selected row changes no selection but still raises
    // `TRIGGERED`.
    const bool selects = !toggleSelection || !isSelected();
    if (selects && !dispatch(ListItemRendererEvent::ITEM_WILL_BE_SELECTED, data())) {
        setCurrentState(STATE_HOVER);
        return;
    }
    setIsSelected(selects);
    setCurrentState(selects ? STATE_SELECTED : STATE_UP);
    dispatch(TRIGGERED);
}

void ExtendedBasicItemRenderer::onTouch(const display::TouchEvent& event) {
    if (!isEnabled()) {
        _touchId = -1;
        setCurrentState(STATE_UP);
    } else if (!allowTouchProcessing(event)) {
        return;
    } else if (_touchId >= 0) {
        const auto* ended = event.touchOn(this, TouchPhase::Ended, _touchId);
        if (!ended)
            return;
        _touchId = -1;
        // What counts is the topmost target at the release point, so something that covers the row
        // there prevents the tap.
        if (!ended->isCancelled && stage() && contains(stage()->targetAt(ended->position)))
            activate();
        else
            setCurrentState(STATE_UP);
    } else if (const auto* began = event.touchOn(this, TouchPhase::Began)) {
        _touchId = began->id;
        setCurrentState(STATE_DOWN);
    } else {
        setCurrentState(event.touchOn(this, TouchPhase::Hover) ? STATE_HOVER : STATE_UP);
    }
}

void ExtendedBasicItemRenderer::scrollStarted() {
    // The row travels with the finger that scrolls the list, whose release must not count as a tap.
    if (std::exchange(_touchId, -1) >= 0)
        setCurrentState(STATE_UP);
    isScrolling = true;
    onScrollStart();
}

void ExtendedBasicItemRenderer::scrollCompleted() {
    isScrolling = false;
    onScrollComplete();
}

} // namespace lm
