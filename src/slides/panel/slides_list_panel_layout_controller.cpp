/*
 * Builds and maintains the arrangement of one slides panel. setSlidesListPanel() creates the
 * groups and their layouts and anchors them to one another. From then on update() chooses the top
 * row's arrangement from the panel's current width, either through a registered width rule or by
 * comparing the measured contents with that width, and finishes by placing the divider. The groups
 * and layouts are created together and dropped together in clear(), so one of them being present
 * stands for the rest. Width rules and the gap belong to the controller and outlive a change of
 * panel.
 */
#include "slides/panel/slides_list_panel_layout_controller.h"

#include "foundation/globals/globals.h"
#include "platform/core/errors.h"
#include "platform/display/quad.h"
#include "slides/list/horizontal_layouts.h"
#include "slides/list/slides_list.h"
#include "slides/panel/slides_list_panel.h"

namespace lm::slides {

namespace {

Ref<ExtendedHorizontalLayout> rowLayout(double gap, double padding, HAlign align) {
    const auto layout = make<ExtendedHorizontalLayout>(gap);
    layout->setVerticalAlign(VAlign::Middle);
    layout->setHorizontalAlign(align);
    layout->setPadding({0, padding, 0, padding});
    layout->setSnapToPixels(true);
    return layout;
}

Ref<kit::LayoutGroup> group(const QString& name, Ref<kit::Layout> layout, const kit::AnchorData& anchors) {
    const auto made = make<kit::LayoutGroup>();
    made->setName(name);
    made->setLayout(std::move(layout));
    made->setAnchors(anchors);
    return made;
}

} // namespace

// The gap is 2 units times the interface scale, so a scale of 2 gives 4.
SlidesListPanelLayoutController::SlidesListPanelLayoutController()
    : _gapButtons(static_cast<unsigned>(toInt(2 * uiScale()))) {}

SlidesListPanel* SlidesListPanelLayoutController::slidesListPanel() const {
    return _panel.get();
}

// Replaces whatever was built for the previous panel. Null only tears down, which leaves the
// controller without groups until the next panel arrives.
void SlidesListPanelLayoutController::setSlidesListPanel(SlidesListPanel* panel) {
    if (_panel.get() == panel)
        return;
    // Must run before the new panel is stored, because clear() also empties _panel.
    clear();
    _panel = panel;
    if (!panel)
        return;
    panel->setLayout(make<kit::AnchorLayout>());

    const auto vertical = make<kit::VerticalLayout>(_gapButtons);
    vertical->setHorizontalAlign(HAlign::Center);
    _topContainerVerticalLayout = vertical;
    _topContainerAnchorLayout = make<kit::AnchorLayout>();
    _topContainer = group("topContainer", _topContainerAnchorLayout, {.top = 0, .right = 0, .left = 0});
    // onChildAdded() looks for children of the three inner groups, so listening once on the outer
    // container relies on the event bubbling up to it.
    _topContainer->on(display::DisplayObject::ADDED, this, &SlidesListPanelLayoutController::onChildAdded);
    panel->addChild(_topContainer);

    const double padding = 20 * uiScale();
    _topLeftLayout = rowLayout(_gapButtons, padding, HAlign::Left);
    _topRightLayout = rowLayout(_gapButtons, padding, HAlign::Left);
    _topCenterLayout = rowLayout(_gapButtons, 0, HAlign::Center);
    // The left and right groups must exist before the centre anchors are written, since those
    // anchors point at them.
    _topLeftLayoutGroup = group("topLeftLayoutGroup", _topLeftLayout, {.top = 0, .left = 0});
    _topRightLayoutGroup = group("topRightLayoutGroup", _topRightLayout, {.top = 0, .right = 0});
    // Kept as a member because update() takes these anchors off when stacking and needs them again
    // to return to one line.
    _topCenterAnchors = {.top = 0, .right = {0, _topRightLayoutGroup}, .left = {0, _topLeftLayoutGroup}};
    _topCenterLayoutGroup = group("topCenterLayoutGroup", _topCenterLayout, _topCenterAnchors);
    _topContainer->addChild(_topLeftLayoutGroup);
    _topContainer->addChild(_topCenterLayoutGroup);
    _topContainer->addChild(_topRightLayoutGroup);

    const auto side = [this] {
        const auto layout = make<ExtendedHorizontalLayout>(_gapButtons);
        layout->setSnapToPixels(true);
        return layout;
    };
    _leftLayoutGroup = group({}, side(), {.top = {0, _topContainer}, .left = 0});
    _rightLayoutGroup = group({}, side(), {.top = {0, _topContainer}, .right = 0});
    panel->addChild(_leftLayoutGroup);
    panel->addChild(_rightLayoutGroup);
    // The list fills what the side groups leave free, below the top row. The panel must already
    // have its list at this point.
    panel->list()->setAnchors(
        {.top = {0, _topContainer}, .right = {0, _rightLayoutGroup}, .left = {0, _leftLayoutGroup}});
}

double SlidesListPanelLayoutController::totalHeight() const {
    const auto* panel = _panel.get();
    return panel ? panel->height() : 0;
}

double SlidesListPanelLayoutController::mainButtonsContainerHeight() const {
    return _topContainer ? _topContainer->height() : 0;
}

// Does nothing until the right group has been laid out once, as there are no measured widths to
// compare before that.
void SlidesListPanelLayoutController::update() {
    const auto panel = _panel.lock();
    if (!panel || !_topRightLayout || !_topRightLayout->layoutResult())
        return;
    const double width = panel->width();
    for (const LayoutRule& rule : _layoutRules) {
        // Both bounds are inclusive. Rules are sorted by falling minimum, so the narrowest start
        // wins: with open-ended rules from 0 and from 600, a width of 800 picks the 600 rule and a
        // width of 500 the other.
        if ((rule.minWidth == 0 || rule.minWidth <= width) && (rule.maxWidth == 0 || rule.maxWidth >= width)) {
            if (_activeRule != &rule) {
                // Stored before the handler runs, so a handler that calls update() at the same
                // width doesn't start itself again.
                _activeRule = &rule;
                rule.handler(this);
            }
            alignDivider();
            return;
        }
    }
    // No rule covers this width. Forgetting the last one lets its handler run again when the panel
    // returns to its range.
    _activeRule = nullptr;
    const auto contentWidth = [](const Ref<ExtendedHorizontalLayout>& layout) {
        return layout->layoutResult() ? layout->layoutResult()->content.width() : 0;
    };
    const double sum = contentWidth(_topLeftLayout) + contentWidth(_topCenterLayout) + contentWidth(_topRightLayout);
    // Four gaps are held back as slack. With a gap of 2 and a width of 800 the limit is 792:
    // contents of 791 stay on one line, 792 are stacked.
    if (sum < width - 4.0 * _gapButtons) {
        _topContainer->setLayout(_topContainerAnchorLayout);
        _topCenterLayoutGroup->setAnchors(_topCenterAnchors);
    } else {
        _topContainer->setLayout(_topContainerVerticalLayout);
        // Stacked, the centre group must not keep a width or anchors that tie it to its two
        // neighbours.
        _topCenterLayoutGroup->setWidth(Unset);
        _topCenterLayoutGroup->setAnchors({});
    }
    alignDivider();
}

bool SlidesListPanelLayoutController::isStacked() const {
    return _topContainer && _topContainer->layout() == _topContainerVerticalLayout;
}

// Runs after the row's arrangement is chosen. A row no higher than 1 counts as empty and hides the
// divider through its alpha.
void SlidesListPanelLayoutController::alignDivider() {
    const auto panel = _panel.lock();
    if (!panel || !panel->showDivisor())
        return;
    const auto& divider = panel->shadowDivisor();
    divider->setAlpha(_topContainer->height() > 1 ? 1 : 0);
    divider->setY(_topContainer->height() + 4 * uiScale());
}

void SlidesListPanelLayoutController::addLayoutRule(unsigned minWidth, unsigned maxWidth,
                                                    Callback<SlidesListPanelLayoutController*> handler) {
    // The minimum serves as a rule's key, so it has to stay unique. This test comes first: a
    // repeated minimum returns before its range is checked.
    if (std::ranges::any_of(_layoutRules, [&](const LayoutRule& rule) { return rule.minWidth == minWidth; }))
        return;
    if (maxWidth != 0 && maxWidth < minWidth)
        throw Error("Invalid values given for layout rule. Minimum value cannot be greater the maximun value.");
    const LayoutRule* active = _activeRule;
    // Copied before push_back(), which may reallocate the vector and leave the old pointer
    // unusable.
    const unsigned activeMin = active ? active->minWidth : 0;
    _layoutRules.push_back({std::move(handler), minWidth, maxWidth});
    std::ranges::stable_sort(_layoutRules, std::greater{}, &LayoutRule::minWidth);
    // The vector moved its rules: find the active one again.
    _activeRule = nullptr;
    if (active)
        for (const LayoutRule& rule : _layoutRules)
            if (rule.minWidth == activeMin)
                _activeRule = &rule;
}

SlidesListPanelLayoutController& SlidesListPanelLayoutController::onChangedLayout(const Callback<>& slot) {
    storeSlot(ON_CHANGED_LAYOUT, slot);
    return *this;
}

// Without a panel there are no layouts yet; the number is kept and used when they are built.
void SlidesListPanelLayoutController::setGapButtons(unsigned gap) {
    _gapButtons = gap;
    for (const auto& layout : {_topLeftLayout, _topCenterLayout, _topRightLayout})
        if (layout)
            layout->setGap(gap);
}

// A new child changes what its group needs, so the panel's size is marked invalid.
void SlidesListPanelLayoutController::onChildAdded(Event& event) {
    const auto* added = dynamic_cast<display::DisplayObject*>(event.target());
    const auto panel = _panel.lock();
    if (!added || !panel)
        return;
    const auto* parent = added->parent();
    if (parent == _topLeftLayoutGroup.get() || parent == _topCenterLayoutGroup.get() ||
        parent == _topRightLayoutGroup.get())
        panel->invalidate(kit::Invalid::Size);
}

void SlidesListPanelLayoutController::clear() {
    if (_topContainer)
        _topContainer->offAll(this);
    // Each member is emptied before its group is removed and disposed, so code reached by the
    // removal finds null and not a half-disposed group.
    for (auto* part : {&_topLeftLayoutGroup, &_topRightLayoutGroup, &_topCenterLayoutGroup, &_topContainer,
                       &_leftLayoutGroup, &_rightLayoutGroup})
        if (const auto held = std::exchange(*part, nullptr))
            held->removeFromParent(true);
    // Also makes a matching rule's handler run afresh for the next panel.
    _activeRule = nullptr;
    _panel = nullptr;
    _topLeftLayout = _topCenterLayout = _topRightLayout = nullptr;
    _topContainerAnchorLayout = nullptr;
    _topContainerVerticalLayout = nullptr;
}

void SlidesListPanelLayoutController::onDispose() {
    clear();
    AbstractPromise::onDispose();
}

} // namespace lm::slides
