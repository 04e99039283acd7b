/*
 * Stacks a title over a clipped group of elements and folds it by animating the group's height.
 * Each RESIZE of that group asks the panel to place its groups again, so those below follow the
 * fold step by step. Widths come the other way: on first reaching the stage, the title takes its
 * width from the panel and passes it on to the forms among the elements.
 */
#include "lists/panel/right_panel_group.h"

#include "foundation/globals/globals.h"
#include "foundation/tween/tween.h"
#include "foundation/tween/tween_util.h"
#include "lists/panel/formular.h"
#include "lists/panel/right_panel.h"
#include "lists/panel/section.h"
#include "platform/display/input/touch_event.h"
#include "theme/textures.h"

namespace lm {

namespace {

/// Makes the plus sign a cross.
constexpr double OpenAngle = toRadians(135);

// Layouts that aren't linear count as having no padding.
kit::Insets paddingOf(const Ref<kit::Layout>& layout) {
    const auto linear = as<kit::LinearLayout>(layout);
    return linear ? linear->padding() : kit::Insets();
}

} // namespace

RightPanelGroup::RightPanelGroup(const QString& title)
    : _title(addChild(make<Section>(title, 0))),
      _plus(addChild(make<display::Image>(Textures::named("right-panel-plus")))),
      _group(addChild(make<kit::LayoutGroup>())) {
    _title->setUseHandCursor(true);
    _title->on(display::TouchEvent::TOUCH, this, &RightPanelGroup::onTitleTouch);
    _plus->setTouchable(false);
    _plus->alignPivot();
    // Groups start open, so the sign starts as a cross.
    _plus->setRotation(OpenAngle);
    _group->setClipContent(true);
    _group->setY(_title->bottom() + 20 * uiScale());
    setExpandable(false);
    once(ADDED_TO_STAGE, this, &RightPanelGroup::fitToPanel);
    _group->on(kit::Control::RESIZE, this, &RightPanelGroup::updatePanel);
}

QRectF RightPanelGroup::localBounds() const {
    // The elements' clip follows their height only at the next draw, which is too late for the panel's layout.
    return {0, 0, _title->width(), _group->y() + _group->height()};
}

// With a panel width of 562 and paddings of 58 and 18, the title becomes 486 wide. A title 60 high
// then puts the sign 30 from its right end.
void RightPanelGroup::fitToPanel() {
    if (_panel)
        _title->setWidth(toInt(_panel->width() - paddingOf(_panel->layout()).horizontal()));
    const double half = roundHalfUp(_title->height() / 2);
    _plus->setPosition(_title->width() - half, half);
    for (const auto& element : _group->children())
        fit(element);
}

void RightPanelGroup::fit(const Ref<DisplayObject>& element) {
    if (const auto form = as<Formular>(element)) {
        form->maximumWidth = _title->width();
        // The width is a plain field, so the form has to be told to lay itself out again.
        form->invalidate();
    }
}

void RightPanelGroup::add(const Ref<DisplayObject>& element) {
    _group->addChild(element);
    // Before that the title has no width from the panel yet; `fitToPanel` catches up on elements
    // added earlier.
    if (stage())
        fit(element);
    updateSize();
}

void RightPanelGroup::updateSize() {
    // An open group drops a running fold and takes its natural height. A folded one keeps its
    // height and only places its elements anew.
    if (_isOpen) {
        disposeAndClear(_fold);
        _group->setHeight(Unset);
    }
    _group->invalidate(kit::Invalid::Layout);
    _group->validate();
    updatePanel();
}

void RightPanelGroup::updatePanel() {
    if (_panel)
        _panel->updateLayout();
}

QString RightPanelGroup::label() const {
    return _title->label();
}

void RightPanelGroup::setLabel(const QString& label) {
    _title->setLabel(label);
}

void RightPanelGroup::setLabelAlign(display::TextAlign align) {
    _title->setLabelAlign(align);
}

// Leaves the fold as it is. Open a folded group before making it unexpandable, since `setIsOpen`
// is ignored afterwards.
void RightPanelGroup::setExpandable(bool isExpandable) {
    _isExpandable = isExpandable;
    _plus->setVisible(isExpandable);
    _title->setTouchable(isExpandable);
}

void RightPanelGroup::onTitleTouch(const display::TouchEvent& event) {
    // Counts as a tap only if the touch ends over the title, wasn't cancelled and isn't scrolling
    // the panel.
    const auto* touch = event.touchOn(_title.get(), display::TouchPhase::Ended);
    if (touch && !touch->isCancelled && !kit::Scroller::isDraggingAround(*this) &&
        _title->hitTest(touch->locationIn(_title.get())))
        setIsOpen(!_isOpen);
}

void RightPanelGroup::setIsOpen(bool isOpen) {
    // Stores the new state at once, because `heightToReach` below reads it.
    if (!_isExpandable || std::exchange(_isOpen, isOpen) == isOpen)
        return;
    disposeAndClear(_fold);
    disposeAndClear(_turn);
    _fold = Tween::doTween(_group, {.values = {{"height", heightToReach()}}}, 10);
    _turn = TweenUtil::animate(_plus, "rotation", isOpen ? OpenAngle : 0, 0.5);
}

// Rounded up, so that the clip doesn't cut the last fraction: 120.3 becomes 121. A folded group
// keeps its layout's vertical padding as height.
double RightPanelGroup::heightToReach() {
    _group->validate();
    return _isOpen ? std::ceil(_group->contentSize().height()) : paddingOf(_group->layout()).vertical();
}

} // namespace lm
