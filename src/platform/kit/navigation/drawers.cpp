/*
 * Derives the whole slide from one number, `_openness`, which a tween or a direct call sets and
 * `draw` turns into positions. `_isOpen` is the target and switches at once, so touches follow the
 * new state while the slide is still under way.
 */
#include "platform/kit/navigation/drawers.h"

#include "platform/display/animation/tween.h"
#include "platform/display/stage.h"

namespace lm::kit {

using display::TouchEvent;

Drawers::Drawers() {
    on(TouchEvent::TOUCH, this, &Drawers::onTouch);
}

void Drawers::initialize() {
    Control::initialize();
    stage()->on(display::Stage::RESIZE, this, [this] {
        invalidate(Invalid::Size);
        validate();
    });
}

void Drawers::setContent(Ref<DisplayObject> content) {
    removeChild(std::exchange(_content, content));
    if (content)
        addChild(content);
    invalidate(Invalid::Data);
    validate();
}

void Drawers::setBottomDrawer(Ref<DisplayObject> drawer) {
    replaceBackground(_drawer, std::move(drawer));
    invalidate(Invalid::Data);
}

void Drawers::setIsBottomDrawerOpen(bool isOpen, double seconds) {
    if (std::exchange(_isOpen, isOpen) == isOpen)
        return;
    // A slide still running would go on writing `_openness` against the new one. The value itself
    // stays, so reversing halfway starts from there.
    disposeAndClear(_slide);
    const auto slideTo = [this](double openness) { update(_openness, openness, Invalid::Layout); };
    if (seconds <= 0)
        return slideTo(isOpen);
    const auto tween = make<display::Tween>(this, seconds, display::transitions::EASE_OUT);
    tween->animate([this] { return _openness; }, slideTo, isOpen);
    display::animationClock().add(tween);
    _slide = tween;
}

void Drawers::onTouch(TouchEvent& event) {
    if (!_isOpen || event.targetObject() != this || !event.touchOn(this, display::TouchPhase::Ended))
        return;
    setIsBottomDrawerOpen(false);
    dispatch(DISMISSED);
}

DisplayObject* Drawers::hitContent(QPointF localPoint) {
    // While open, everything above the drawer's top edge counts as this control, so a tap there
    // reaches `onTouch` and not the content.
    if (_isOpen && _drawer && localPoint.y() < _drawer->y())
        return this;
    return Control::hitContent(localPoint);
}

void Drawers::draw() {
    if (stage())
        setMeasuredSize(stage()->stageSize());
    // The width goes first, since the drawer's height may depend on it.
    if (const auto control = as<Control>(_drawer))
        control->setWidth(actualWidth());
    // With a drawer 200 high, an openness of 0.25 uncovers 50: in a height of 800 the drawer
    // stands at 750 and the content at -50.
    const double uncovered = roundHalfUp(measure(_drawer.get()).height() * _openness);
    if (_drawer) {
        _drawer->setVisible(_openness > 0);
        _drawer->setY(actualHeight() - uncovered);
    }
    if (as<Control>(_content))
        place(_content.get(), localBounds().translated(0, -uncovered));
    else if (_content)
        _content->setY(-uncovered);
}

} // namespace lm::kit
