/*
 * Keeps two independent flags, hidden and collapsed, and turns them into a y position measured
 * from the stage's bottom edge. The state-changing methods set the flags first and then go through
 * moveTo(), which announces the move, runs the tween and settles the panel at its end. Between
 * moves, update() puts the panel back in place after the stage or the panel has changed size.
 */
#include "slides/panel/slides_list_panel_states_controller.h"

#include "foundation/globals/globals.h"
#include "platform/display/native_stage.h"
#include "slides/panel/slides_list_panel.h"
#include "slides/panel/slides_list_panel_layout_controller.h"

namespace lm::slides {

namespace {

double stageHeight() {
    return display::nativeStage().stageHeight();
}

} // namespace

SlidesListPanelStatesController& SlidesListPanelStatesController::onChangingState(const Callback<QString>& slot) {
    storeSlot(ON_CHANGING_STATE, slot);
    return *this;
}

SlidesListPanelStatesController& SlidesListPanelStatesController::onChangedState(const Callback<QString>& slot) {
    storeSlot(ON_CHANGED_STATE, slot);
    return *this;
}

SlidesListPanel* SlidesListPanelStatesController::slidesListPanel() const {
    return _panel.get();
}

// Only stores the panel; it is placed by the next update() or change of state.
void SlidesListPanelStatesController::setSlidesListPanel(SlidesListPanel* panel) {
    _panel = panel;
}

// The extra 20 scaled units put the panel fully past the edge: a stage height of 800 at scale 1
// gives 820.
int SlidesListPanelStatesController::yPositionHiddenState() const {
    return toInt(stageHeight() + 20 * uiScale());
}

// A stage height of 800 and a button row of 60 give 740. Without a panel or layout controller the
// result is the stage's edge.
int SlidesListPanelStatesController::yPositionCollapsedState() const {
    const auto* panel = _panel.get();
    const auto* layout = panel ? panel->layoutController().get() : nullptr;
    return toInt(stageHeight() - (layout ? layout->mainButtonsContainerHeight() : 0));
}

int SlidesListPanelStatesController::yPositionExpandedState() const {
    const auto* panel = _panel.get();
    const auto* layout = panel ? panel->layoutController().get() : nullptr;
    return toInt(stageHeight() - (layout ? layout->totalHeight() : 0));
}

int SlidesListPanelStatesController::yPositionShowState() const {
    return _isCollapsed ? yPositionCollapsedState() : yPositionExpandedState();
}

// Hidden outranks collapsed.
int SlidesListPanelStatesController::yPositionForActualState() const {
    return _isHidden ? yPositionHiddenState() : yPositionShowState();
}

// Returns null without a panel, but the caller's flags are already set, so a later update() still
// uses them.
Ref<TweenPromise> SlidesListPanelStatesController::moveTo(const QString& state, int y, double seconds) {
    const auto panel = _panel.lock();
    if (!panel)
        return nullptr;
    // Set before the slots are called, so one that calls update() doesn't make the panel jump to
    // its target.
    _isTweening = true;
    _state = state;
    if (!isSame(panel->y(), y))
        execCommand(ON_CHANGING_STATE, state);
    const auto promise = TweenPromise::tween(panel, {{"y", y}}, seconds, 0ms, "easeInOut");
    promise->onComplete({this, [this] {
                             // Cleared first, because update() below does nothing while a move
                             // runs. That update corrects a target that went stale: if the stage
                             // grew from 800 to 900 on the way to 740, the panel ends at 840.
                             _isTweening = false;
                             execCommand(ON_CHANGED_STATE, _state);
                             update();
                         }});
    return promise;
}

Ref<TweenPromise> SlidesListPanelStatesController::collapse(bool tween) {
    if (_isHidden)
        return nullptr;
    // Only a real change is animated; collapsing a collapsed panel uses a duration of 0.
    const bool wasCollapsed = std::exchange(_isCollapsed, true);
    return moveTo("collapsed", yPositionCollapsedState(), tween && !wasCollapsed ? _animationSpeed : 0);
}

Ref<TweenPromise> SlidesListPanelStatesController::expand(bool tween) {
    if (_isHidden)
        return nullptr;
    const bool wasCollapsed = std::exchange(_isCollapsed, false);
    return moveTo("expanded", yPositionExpandedState(), tween && wasCollapsed ? _animationSpeed : 0);
}

Ref<TweenPromise> SlidesListPanelStatesController::toggle(bool tween) {
    if (_isHidden)
        return nullptr;
    return _isCollapsed ? expand(tween) : collapse(tween);
}

Ref<TweenPromise> SlidesListPanelStatesController::hide(bool tween) {
    // The collapsed flag is left alone, so show() can bring back the earlier position.
    _isHidden = true;
    return moveTo("hidden", yPositionHiddenState(), tween ? _animationSpeed : 0);
}

Ref<TweenPromise> SlidesListPanelStatesController::show(bool tween, bool expandIfNecessary) {
    _isHidden = false;
    // Has to come before yPositionShowState(), which reads this flag.
    if (expandIfNecessary)
        _isCollapsed = false;
    return moveTo("visible", yPositionShowState(), tween ? _animationSpeed : 0);
}

void SlidesListPanelStatesController::update() {
    const auto panel = _panel.lock();
    if (!panel || _isTweening)
        return;
    const int y = yPositionForActualState();
    if (!isSame(panel->y(), y))
        panel->setY(y);
}

} // namespace lm::slides
