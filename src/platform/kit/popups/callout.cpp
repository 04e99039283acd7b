#include "platform/kit/popups/callout.h"

#include "platform/core/global.h"
#include "platform/display/native_stage.h"
#include "platform/kit/popups/pop_ups.h"
#include "platform/kit/scrolling/scroller.h"

namespace lm::kit {

using display::KeyboardEvent;
using display::TouchEvent;
using display::TouchPhase;

CalloutEvents& calloutEvents() {
    return singleton<CalloutEvents>();
}

Ref<Callout> Callout::show(Ref<DisplayObject> content, DisplayObject& origin, Sides sides, bool isModal) {
    const auto callout = make<Callout>(std::move(content), origin, std::move(sides));
    addPopUp(callout, isModal);
    callout->validate();
    return callout;
}

Callout::Callout(Ref<DisplayObject> content, DisplayObject& origin, Sides sides)
    : _content(addChild(std::move(content))), _origin(&origin), _originBounds(origin.boundsIn(nullptr)),
      _sides(sides.empty() ? AnySide : std::move(sides)) {
    followChildren();
    if (const auto control = as<Control>(_content))
        _contentMaximum = control->sizeBounds().maximum;
}

void Callout::initialize() {
    Control::initialize();
    on(ENTER_FRAME, this, &Callout::followOrigin);
    stage()->on(display::Stage::RESIZE, this, [this] { invalidate(Invalid::Size); });
    stage()->on(TouchEvent::TOUCH, this, &Callout::onStageTouch);
    // Ahead of dialogs and modules, so that one Escape closes one thing.
    stage()->nativeStage().on(KeyboardEvent::KEY_DOWN, this, &Callout::onStageKey, {.priority = 100});
    // A modal pop-up of another layer lies beneath this one, which would stand over it and take its touches: a callout
    // that a touch outside would close gives way to it.
    popUpEvents().on(PopUpEvents::MODAL_ADDED, this, [this](display::Container* popUp) {
        if (_closeOnTouchOutside && popUp->parent() != parent())
            close();
    });
    calloutEvents().dispatch(CalloutEvents::OPENED, this);
}

void Callout::setBackgroundSkin(Ref<DisplayObject> skin) {
    replaceBackground(_background, std::move(skin));
    invalidate(Invalid::Style);
}

void Callout::setArrows(Arrows arrows) {
    _arrows = std::move(arrows);
    invalidate(Invalid::Style);
}

void Callout::detachFromOrigin() {
    _isDetached = true;
    _origin = nullptr;
    removeChild(std::exchange(_arrow, nullptr));
}

void Callout::followOrigin() {
    if (!_isDetached) {
        if (!_origin || !_origin->stage())
            return close();
        update(_originBounds, _origin->boundsIn(nullptr), Invalid::Layout);
    }
    if (QSizeF(_content->width(), _content->height()) + _padding.size() != actualSize())
        invalidate(Invalid::Size);
}

void Callout::onStageTouch(TouchEvent& event) {
    if (!_closeOnTouchOutside || !isTopLevelPopUp(*this)) {
        _outsideTouch = -1;
        return;
    }
    // Closing at the release keeps the whole touch from what lies beneath.
    if (const auto* began = event.touchOn(stage(), TouchPhase::Began))
        _outsideTouch = began->isOn(this) ? -1 : began->id;
    else if (_outsideTouch >= 0 && event.touchOn(stage(), TouchPhase::Ended, _outsideTouch))
        close();
}

void Callout::onStageKey(KeyboardEvent& event) {
    if ((event.key != Key::Escape && event.key != Key::Back) || !_closeOnTouchOutside || !isTopLevelPopUp(*this))
        return;
    event.preventDefault();
    event.stopImmediatePropagation();
    close();
}

Ref<DisplayObject> Callout::arrowFor(Side side) const {
    return std::array{_arrows.down, _arrows.left, _arrows.up, _arrows.right}[static_cast<int>(side)];
}

/// The distance from the origin that the arrow needs.
double Callout::reach(Side side) const {
    const auto arrow = arrowFor(side);
    return arrow ? Axis::towards(side).along(measure(arrow.get())) - _arrows.overlap : 0;
}

/// What is left for the bubble on that side.
double Callout::room(Side side) const {
    const std::array distances{_originBounds.top(), stage()->stageWidth() - _originBounds.right(),
                               stage()->stageHeight() - _originBounds.bottom(), _originBounds.left()};
    return distances[static_cast<int>(side)] - reach(side) - _stageMargin;
}

QSizeF Callout::measureContent(QSizeF limit) {
    if (const auto control = as<Control>(_content)) {
        const QSizeF maximum = (limit - _padding.size()).expandedTo({0, 0}).boundedTo(_contentMaximum);
        control->setMaxSize(maximum.width(), maximum.height());
    }
    return measure(_content.get()) + _padding.size();
}

void Callout::draw() {
    if (!stage())
        return;
    const QSizeF limit = stage()->stageSize() - QSizeF(2 * _stageMargin, 2 * _stageMargin);
    QSizeF size = measureContent(limit);
    const auto lack = [&](Side side) { return std::max(0.0, Axis::towards(side).along(size) - room(side)); };
    const Side side = std::ranges::min(_sides, {}, lack);
    // A list scrolls to stay clear of the origin; anything else covers it before it is cut.
    if (lack(side) > 0 && !Axis::towards(side).isHorizontal() && dynamic_cast<Scroller*>(_content.get()))
        size = measureContent({limit.width(), room(side)});
    setMeasuredSize(size);
    _content->setPosition(_padding.topLeft());
    place(_background.get(), localBounds());
    if (!_isDetached)
        moveBeside(side);
}

void Callout::moveBeside(Side side) {
    const Axis axis = Axis::towards(side);
    const bool isBefore = side == Side::Top || side == Side::Left;
    const double length = axis.along(actualSize());
    const double breadth = axis.across(actualSize());
    const auto onStage = [this](double start, double size, double stageSize) {
        return roundHalfUp(std::max(_stageMargin, std::min(start, stageSize - _stageMargin - size)));
    };
    const double wanted = isBefore ? axis.along(_originBounds.topLeft()) - reach(side) - length
                                   : axis.along(_originBounds.bottomRight()) + reach(side);
    const double centre = axis.across(_originBounds.center());
    setPosition(axis.point(onStage(wanted, length, axis.along(stage()->stageSize())),
                           onStage(centre - breadth / 2, breadth, axis.across(stage()->stageSize()))));

    if (const auto arrow = arrowFor(side); arrow != _arrow) {
        removeChild(std::exchange(_arrow, arrow));
        if (arrow)
            addChild(arrow);
    }
    if (!_arrow)
        return;
    // It keeps half its breadth away from the corners, which are round.
    const double arrowBreadth = axis.across(measure(_arrow.get()));
    const double across = std::max(
        arrowBreadth / 2, std::min(centre - axis.across(position()) - arrowBreadth / 2, breadth - 1.5 * arrowBreadth));
    _arrow->setPosition(axis.point(isBefore ? length - _arrows.overlap : -reach(side), roundHalfUp(across)));
}

DisplayObject* Callout::hitContent(QPointF localPoint) {
    if (auto* child = Control::hitContent(localPoint))
        return child;
    return localBounds().contains(localPoint) ? this : nullptr;
}

void Callout::onDispose() {
    if (!_disposeContent) {
        removeChild(_content);
        if (const auto control = as<Control>(_content))
            control->setMaxSize(_contentMaximum.width(), _contentMaximum.height());
    }
    removeFromParent();
    dispatch(CLOSE);
    if (isInitialized())
        calloutEvents().dispatch(CalloutEvents::CLOSED, this);
    Control::onDispose();
}

} // namespace lm::kit
