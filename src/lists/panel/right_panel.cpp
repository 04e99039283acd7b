/*
 * Keeps a panel at the right edge of the stage and lets a handle change its width. `_fullWidth`,
 * which includes the left border, is the measure from which `alignOnStage` derives the position;
 * setters, stage changes and animations all end in that method. A drag runs from the handle
 * through `resizeBy` and `setWidth`, and on release `settle` may spread or collapse the panel.
 * `_isOpen` says whether the panel is shown, while `_isExpanded` makes each alignment take the
 * greatest width again.
 */
#include "lists/panel/right_panel.h"

#include "controls/lists/lm_list.h"
#include "foundation/globals/globals.h"
#include "foundation/globals/shell_state.h"
#include "foundation/tween/tween_util.h"
#include "foundation/util/system.h"
#include "input/touch/drag_util.h"
#include "lists/panel/right_panel_group.h"
#include "platform/display/animation/tween.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/native_stage.h"
#include "platform/kit/layout/layout.h"
#include "theme/textures.h"

namespace lm {

namespace {

double border() {
    return 18 * uiScale();
}

double handleX() {
    return 16 * uiScale();
}

double stageWidth() {
    return nativeStage().stageWidth();
}

/// Beyond the stage's edge.
double closedX() {
    return roundHalfUp(stageWidth() + 10);
}

Ref<display::DisplayObject> handleSkin(const QString& name) {
    return make<display::Scale3Image>(
        display::Scale3Textures{Textures::named(name), 1, 1, display::Scale3Textures::Direction::Vertical});
}

} // namespace

PanelResizer::PanelResizer(RightPanel& panel) : _panel(&panel) {
    editSkins() = {.normal = handleSkin("right-panel-dragger-bgr-up"),
                   .hover = handleSkin("right-panel-dragger-bgr-hover"),
                   .down = handleSkin("right-panel-dragger-bgr-hover")};
    editIcons().normal = make<display::Image>(Textures::named("right-panel-dragger-thumb"));
    setWidth(skinWidth());
    setKeepsDownState(true);
    setIsFocusEnabled(false);
}

double PanelResizer::skinWidth() {
    return 42 * uiScale();
}

// Moving by 0 keeps the width but ends the expansion, so that `settle` can decide afresh from
// where the handle now stands.
void PanelResizer::update() {
    _panel->resizeBy(0);
    settle();
}

void PanelResizer::onTouch(display::TouchEvent& event) {
    Button::onTouch(event);
    if (!event.touchOn(this, display::TouchPhase::Began))
        return;
    const DragUtil::Handler onMove(
        this, [this](DisplayObject&, QPointF, QPointF, QPointF movement) { follow(movement.x()); });
    DragUtil::dragUntilRelease(*this, onMove, {this, &PanelResizer::settle}, false);
}

// Movement to the right narrows the panel. Once the handle reaches into the strip at the right,
// only movement to the left counts: on a stage of 1000 with an offset of 100, a handle 42 wide at
// 900 leaves 58, so it can't go further right.
void PanelResizer::follow(double movement) {
    const bool isInRightStrip = stageWidth() - leftOnStage() - width() < _panel->rightOffset();
    if (!isInRightStrip || movement < 0)
        _panel->resizeBy(roundHalfUp(movement));
}

// At scale 1, on a stage of 1200 without an offset, a handle let go at 150 spreads the panel, at
// 1100 collapses it, and at 600 leaves it alone. On a stage so narrow that both conditions hold,
// spreading wins.
void PanelResizer::settle() {
    const double reach = 200 * uiScale();
    if (leftOnStage() < reach)
        _panel->expandToFullWidth();
    else if (leftOnStage() > stageWidth() - reach - _panel->rightOffset())
        _panel->close();
}

RightPanel::RightPanel(int width, bool isResizeable) {
    const double u = uiScale();
    const auto background = make<display::Scale9Image>(
        display::Scale9Textures{Textures::named("right-panel-bgr"), {18 * u, 20 * u, 42 * u, 20 * u}});
    background->setTouchable(false);
    setBackgroundSkin(background);
    setPadding({.top = 20 * u, .bottom = 20 * u, .left = border()});
    setHorizontalScrollPolicy(kit::ScrollPolicy::Off);
    setScrollBarDisplay(System::isTablet() ? kit::ScrollBarDisplay::Float : kit::ScrollBarDisplay::Fixed);
    suspendStepsWhileBarsAreDragged(*this);
    setVisible(false);
    storeWidth(width == -1 ? 580 * u : width);
    setIsResizeable(isResizeable);
}

void RightPanel::initialize() {
    ScrollContainer::initialize();
    stage()->on(display::Stage::RESIZE, this, &RightPanel::onStageResize);
    // Serves later returns to the stage; for the present one the panel is aligned directly below.
    on(ADDED_TO_STAGE, this, &RightPanel::alignOnStage);
    alignOnStage();
}

QRectF RightPanel::hitArea() const {
    return localBounds().adjusted(border(), 0, 0, 0);
}

double RightPanel::width() const {
    return _fullWidth - border();
}

// The border comes on top, so that `width()` can fill the stage up to the strip: a stage of 1000,
// a border of 18 and an offset of 100 give 918, of which 900 are without the border.
double RightPanel::greatestWidth() const {
    return stageWidth() + border() - _rightOffset;
}

double RightPanel::collapsedWidth() const {
    return handleX() + (_handle ? _handle->width() : 0);
}

// Goes to the base class directly. `setWidth` would align the panel, and the alignment itself
// stores a width, so the two would call each other without end.
void RightPanel::storeWidth(double width) {
    _fullWidth = toInt(width);
    ScrollContainer::setWidth(_fullWidth);
}

void RightPanel::setWidth(double width) {
    // Must come before the alignment, which would otherwise put the greatest width back in place
    // of the one asked for.
    if (stage() && width < greatestWidth())
        _isExpanded = false;
    storeWidth(width);
    alignOnStage();
}

void RightPanel::alignOnStage() {
    if (!stage())
        return;
    const double top = shellState().isMenuBarOpen ? shellState().menuBarHeight() : 0;
    const bool isSpread = _isExpanded || _isExpanding;
    ScrollContainer::setHeight(nativeStage().stageHeight() - top);
    // Stored before the position is worked out, since the left edge is the stage's width less the
    // full width: 1000 less 580 is 420.
    if (isSpread)
        storeWidth(greatestWidth());

    const double left = !_isOpen ? closedX() : _isExpanded ? 0 : roundHalfUp(stageWidth() - _fullWidth);
    setPosition(isSpread && !isResizeable() ? left - border() : left, roundHalfUp(top));
    setVisible(_isOpen);
    if (_handle) {
        _handle->setHeight(height());
        _handle->validate();
    }
}

void RightPanel::onStageResize() {
    // Comes first so that an expanded panel has the new stage's width before the handle judges it.
    alignOnStage();
    // A closed panel stands beyond the right edge, which is no reason to collapse it.
    if (isResizeable() && _isOpen)
        _handle->update();
}

void RightPanel::setRightOffset(int offset) {
    _rightOffset = offset;
    alignOnStage();
    dispatch(RESIZE);
}

// The handle is made once and afterwards only hidden or shown, so having one doesn't mean that the
// panel is resizeable.
void RightPanel::setIsResizeable(bool isResizeable) {
    if (isResizeable && !_handle) {
        _handle = addChild(make<PanelResizer>(*this));
        _handle->setX(handleX());
    }
    if (_handle)
        _handle->setVisible(isResizeable);
    alignOnStage();
}

void RightPanel::setIsOpen(bool isOpen) {
    if (_isSliding)
        return;
    // Still uses the old state, so the slide starts from the proper place. Off the stage only the
    // flag changes, and the next alignment there shows it.
    alignOnStage();
    if (std::exchange(_isOpen, isOpen) != isOpen && stage())
        slideTo(isOpen ? stageWidth() - _fullWidth : closedX());
}

void RightPanel::slideTo(double x) {
    _isSliding = true;
    // A closed panel is hidden and has to show while it moves; the alignment at the end hides it
    // again if it was closing.
    setVisible(true);
    TweenUtil::moveTo(this, x, y(), 0.5, {this, [this] {
                                              _isSliding = false;
                                              alignOnStage();
                                          }});
}

Ref<kit::Button> RightPanel::addTab(const QString& name) {
    const auto tab = addChild(make<kit::Button>());
    tab->setLabel(name);
    tab->setX(border());
    const auto makeRoom = [this, &button = *tab] { editPadding().top = button.height() + 2 * uiScale(); };
    // Connected before `validate`, so that a RESIZE from the first sizing already makes room for
    // the button.
    tab->on(RESIZE, this, makeRoom);
    tab->validate();
    return tab;
}

void RightPanel::addPanelGroup(const Ref<RightPanelGroup>& group) {
    if (!layout()) {
        const auto column = make<kit::VerticalLayout>(50 * uiScale());
        column->setPadding(isResizeable() ? kit::Insets{.right = border(), .left = collapsedWidth()}
                                          : kit::Insets::symmetric(30 * uiScale(), 0));
        setLayout(column);
    }
    // Set before the group is added: on a stage, that makes the group fit itself to the panel at
    // once, and it needs the panel's width and layout for it.
    group->_panel = this;
    content().addChild(group);
}

void RightPanel::updateLayout() {
    content().invalidate(kit::Invalid::Layout);
}

void RightPanel::animateWidth(double value, double seconds) {
    // Two animations at a time would both write the width.
    disposeAndClear(_widthAnimation);
    if (!stage())
        return setWidth(value);
    // At scale 1 with a handle 42 wide, 0 becomes 58. On a stage of 1000 without an offset, 1000
    // becomes 1018.
    const double target = value < handleX() && _handle          ? collapsedWidth()
                          : value + border() >= greatestWidth() ? greatestWidth()
                                                                : value;
    const auto tween = make<display::Tween>(this, seconds, display::transitions::EASE_IN_OUT);
    // Starts from `_fullWidth`, not `width()`, which lacks the border and would make the panel
    // jump.
    tween->animate([this] { return _fullWidth; }, [this](double width) { setWidth(width); }, target);
    tween->onUpdate = {this, &RightPanel::onAnimation};
    tween->onComplete = {this, &RightPanel::onAnimationEnd};
    display::animationClock().add(tween);
    _widthAnimation = tween;
}

void RightPanel::resizeBy(double offset) {
    // Cleared here too, because `setWidth` leaves the flag alone for widths at or above the
    // greatest.
    _isExpanded = false;
    setWidth(_fullWidth - offset);
    dispatch(RESIZE);
}

void RightPanel::expandToFullWidth() {
    if (!stage())
        return;
    // This flag spreads the panel for one alignment; the other keeps it spread in later ones,
    // until `resizeBy` or a narrower `setWidth` ends that.
    _isExpanding = true;
    alignOnStage();
    _isExpanding = false;
    _isExpanded = true;
}

void RightPanel::close() {
    setWidth(collapsedWidth());
}

} // namespace lm
