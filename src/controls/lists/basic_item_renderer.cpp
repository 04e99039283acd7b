/*
 * Selects the row when a touch begins on it and is released over it, and shows the label its list
 * describes for the item. The touch is followed by its id from Began to Ended; scrolling the owner
 * or leaving the stage drops that id, so a drag that scrolls is no tap. Drawing runs from data to
 * measuring to layout, because the new text decides the measured size.
 */
#include "controls/lists/basic_item_renderer.h"

#include "foundation/globals/globals.h"
#include "platform/kit/lists/list.h"

namespace lm {

using display::TouchPhase;

BasicItemRenderer::BasicItemRenderer() {
    on(display::TouchEvent::TOUCH, this, &BasicItemRenderer::onTouch);
    on(REMOVED_FROM_STAGE, this, &BasicItemRenderer::onRemovedFromStage);
}

void BasicItemRenderer::setOwner(kit::List* owner) {
    if (owner == this->owner())
        return;
    // The handler must leave the former list before the base call, after which `owner()` gives the
    // new one.
    if (auto* former = this->owner())
        former->off(kit::Scroller::SCROLL, this, &BasicItemRenderer::onOwnerScroll);
    ListRow::setOwner(owner);
    if (owner)
        owner->on(kit::Scroller::SCROLL, this, &BasicItemRenderer::onOwnerScroll);
}

void BasicItemRenderer::setIsSelected(bool isSelected) {
    if (enabled)
        RowOf::setIsSelected(isSelected);
}

void BasicItemRenderer::onTouch(const display::TouchEvent& event) {
    if (_touchId < 0) {
        if (const auto* began = event.touchOn(this, TouchPhase::Began))
            _touchId = began->id;
    } else if (const auto* ended = event.touchOn(this, TouchPhase::Ended, _touchId)) {
        _touchId = -1;
        if (!ended->isCancelled && hitTest(ended->locationIn(this)))
            setIsSelected(true);
    }
}

void BasicItemRenderer::initialize() {
    itemLabel = addChild(make<LMLabel>(32 * uiScale()));
    itemLabel->setUseBitmapFonts(true);
}

void BasicItemRenderer::draw() {
    const bool isDataInvalid = isInvalid(kit::Invalid::Data);
    if (isDataInvalid)
        commitData();
    // Measuring clears the label's size even if the result is unchanged, so a row with an unset
    // side is laid out on every draw.
    const bool wasMeasured = !isSet(explicitWidth()) || !isSet(explicitHeight());
    if (autoSizeIfNeeded() || wasMeasured || isDataInvalid || isInvalid(kit::Invalid::Size))
        layout();
}

bool BasicItemRenderer::autoSizeIfNeeded() {
    if (isSet(explicitWidth()) && isSet(explicitHeight()))
        return false;
    itemLabel->setSize(Unset, Unset);
    return setMeasuredSize(kit::measure(itemLabel.get()));
}

void BasicItemRenderer::commitData() {
    itemLabel->setText(owner() && data() ? owner()->describe(data()).label : QString());
}

void BasicItemRenderer::layout() {
    kit::place(itemLabel.get(), localBounds());
}

} // namespace lm
