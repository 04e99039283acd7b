/*
 * Ties a moving view port, two scroll bars and one motion axis per direction together. Touch,
 * wheel, keys, bars and code all change the axes, and each path ends in afterMotion(), which turns
 * frame updates on or off and announces the scroll. A changed position marks the control for
 * redrawing; draw() then lays out the content, sets each axis's maximum and shifts the view port.
 * Maximums thus date from the last layout, which is why methods that aim at a position validate
 * first.
 */
#include "platform/kit/scrolling/scroller.h"

#include "platform/display/input/mouse_event.h"

namespace lm::kit {

using display::MouseEvent;
using display::TouchEvent;
using display::TouchPhase;

namespace {

constexpr std::array Directions{Direction::Horizontal, Direction::Vertical};
/// A press that moves less than this is a tap.
constexpr double DragThreshold = 10;
constexpr double StepSeconds = 0.2;
constexpr double DefaultStep = 60;
// A delta of 3 is one notch, which moves 60 with the default step.
constexpr double WheelLinesToANotch = 3;
/// Less overflow than this comes from rounding, and is not worth scrolling.
constexpr double LeastOverflow = 1;

} // namespace

// The bars are added after the view port and so lie over it. They stay hidden until draw() finds
// overflow.
Scroller::Scroller(Ref<Control> viewPort)
    : _viewPort(addChild(std::move(viewPort))), _horizontalBar(addChild(make<ScrollBar>(Direction::Horizontal))),
      _verticalBar(addChild(make<ScrollBar>(Direction::Vertical))) {
    followChildren();
    for (ScrollBar* bar : {_horizontalBar.get(), _verticalBar.get()}) {
        bar->setVisible(false);
        bar->on(CHANGE, this, [this, bar] { followBar(*bar); });
        // The flag is set before stopScrolling(), whose afterMotion() then still sees movement:
        // grabbing a bar in mid-glide continues the scroll instead of completing it and starting
        // another.
        bar->on(BEGIN_INTERACTION, this, [this] {
            _isBarHeld = true;
            stopScrolling();
            dispatch(BEGIN_INTERACTION);
        });
        // The flag is cleared before afterMotion(), so that SCROLL_COMPLETE can follow
        // END_INTERACTION.
        bar->on(END_INTERACTION, this, [this] {
            _isBarHeld = false;
            dispatch(END_INTERACTION);
            afterMotion();
        });
    }
    on(TouchEvent::TOUCH, this, [this](TouchEvent& event) { onTouch(event); });
    on(MouseEvent::MOUSE_WHEEL, this, [this](MouseEvent& event) { onWheel(event); });
    // No glide goes on off the stage: the drag ends first, then both axes jump to where they were
    // heading, and the last call reports the end.
    on(REMOVED_FROM_STAGE, this, [this] {
        endTouch(Clock::now());
        for (const Direction direction : Directions)
            axis(direction).jumpTo(axis(direction).destination());
        afterMotion();
    });
}

// The walk starts at the object itself, so a scroller that is being dragged also counts for
// itself.
bool Scroller::isDraggingAround(const DisplayObject& object) {
    for (const DisplayObject* above = &object; above; above = above->parent())
        if (const auto* scroller = dynamic_cast<const Scroller*>(above); scroller && scroller->isDragging())
            return true;
    return false;
}

QPointF Scroller::scrollPosition() const {
    return {_horizontal.position(), _vertical.position()};
}

void Scroller::scrollToPosition(double horizontal, double vertical, double seconds) {
    // A pending size or content change may alter the maximums, so it is laid out before the target
    // is held to them.
    if (isInvalid(Invalid::Size | Invalid::Data | Invalid::Layout))
        validate();
    onRedirected();
    if (isSet(horizontal))
        _horizontal.glideTo(horizontal, seconds);
    if (isSet(vertical))
        _vertical.glideTo(vertical, seconds);
    afterMotion();
}

// With a view 100 wide at 0, an area from 150 to 180 gives max(0, 80) = 80, so its right edge just
// shows. The left and top edges are applied last and win when the area is larger than the view.
void Scroller::scrollIntoView(const QRectF& area, double seconds) {
    validate();
    const QPointF now = scrollPosition();
    scrollToPosition(std::min(std::max(now.x(), area.right() - _viewSize.width()), area.left()),
                     std::min(std::max(now.y(), area.bottom() - _viewSize.height()), area.top()), seconds);
}

void Scroller::stopScrolling() {
    scrollToPosition(_horizontal.position(), _vertical.position());
}

void Scroller::setHasElasticEdges(bool isElastic) {
    _horizontal.setIsElastic(isElastic);
    _vertical.setIsElastic(isElastic);
}

void Scroller::setBackgroundSkin(Ref<DisplayObject> skin) {
    replaceBackground(_background, std::move(skin));
    invalidate(Invalid::Style);
}

// Asked for the user's input and for showing bars; scrollToPosition() does not ask it.
bool Scroller::canScroll(Direction direction) const {
    const bool isHorizontal = direction == Direction::Horizontal;
    const ScrollPolicy policy = isHorizontal ? _horizontalPolicy : _verticalPolicy;
    return policy == ScrollPolicy::On ||
           (policy == ScrollPolicy::Auto && (isHorizontal ? _horizontal : _vertical).maximum() > 0);
}

// One touch is followed at a time. If it is missing from a later event, that counts as its
// release.
void Scroller::onTouch(TouchEvent& event) {
    if (!isTrackingTouch()) {
        if (const auto* touch = event.touchOn(this, TouchPhase::Began); touch && isEnabled())
            beginTouch(*touch);
        return;
    }
    const auto* touch = event.touchWithId(_touchId);
    if (!touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Hover)
        endTouch(Clock::now());
    else if (touch->phase == TouchPhase::Moved)
        moveTouch(*touch);
}

void Scroller::beginTouch(const display::Touch& touch) {
    // A control between the target and this scroller that keeps its drags, such as a scroll bar,
    // has the press to itself.
    for (const DisplayObject* object = touch.target(); object && object != this; object = object->parent())
        if (const auto* control = dynamic_cast<const Control*>(object); control && control->keepsDrags())
            return;
    _touchId = touch.id;
    _pressPosition = touch.locationIn(this);
    onRedirected();
    // A press on fast-moving content catches it and drags at once, without the threshold. A slower
    // axis is simply halted where it is.
    for (const Direction direction : Directions) {
        if (axis(direction).isRushing())
            axis(direction).beginDrag(Axis{direction}.along(_pressPosition), Clock::now());
        else
            axis(direction).jumpTo(axis(direction).position());
    }
    if (isDragging())
        dispatch(BEGIN_INTERACTION);
    afterMotion();
}

void Scroller::moveTouch(const display::Touch& touch) {
    const bool wasDragging = isDragging();
    // Among nested scrollers the first to start dragging keeps the touch; the others hold still
    // until it is released.
    if (!wasDragging && touch.target() && isDraggingAround(*touch.target()))
        return;
    const QPointF point = touch.locationIn(this);
    for (const Direction direction : Directions) {
        const double pointer = Axis{direction}.along(point);
        const double moved = pointer - Axis{direction}.along(_pressPosition);
        // The drag starts at the threshold rather than at the press, so the content does not leap.
        // Pressed at 100 and now at 112, it begins at 110 and moves by 2.
        if (!axis(direction).isDragged() && canScroll(direction) && std::abs(moved) >= DragThreshold)
            axis(direction).beginDrag(pointer - moved + std::copysign(DragThreshold, moved), Clock::now());
        axis(direction).drag(pointer, Clock::now());
    }
    if (!wasDragging && isDragging())
        dispatch(BEGIN_INTERACTION);
    afterMotion();
}

// Whether it was a drag is read before the axes let go, and the touch is forgotten before
// listeners run, so they find the scroller free.
void Scroller::endTouch(Millis time) {
    const bool wasDragging = isDragging();
    _touchId = -1;
    _horizontal.endDrag(time);
    _vertical.endDrag(time);
    if (wasDragging)
        dispatch(END_INTERACTION);
    afterMotion();
}

void Scroller::onWheel(Event& event) {
    if (!_isWheelEnabled || !isEnabled() || isDragging())
        return;
    // Steps count from the destination, not the current position, so quick notches add up while a
    // glide is under way. The horizontal axis gets the wheel when the vertical one cannot scroll;
    // if neither can, the event passes on untouched.
    const double notches = static_cast<MouseEvent&>(event).delta / WheelLinesToANotch;
    if (canScroll(Direction::Vertical))
        scrollToPosition(Unset, _vertical.destination() - notches * valueOr(_verticalStep, DefaultStep), StepSeconds);
    else if (canScroll(Direction::Horizontal))
        scrollToPosition(_horizontal.destination() - notches * valueOr(_horizontalStep, DefaultStep), Unset,
                         StepSeconds);
    else
        return;
    event.preventDefault();
    event.stopPropagation();
}

void Scroller::onKeyDown(display::KeyboardEvent& event) {
    const QSizeF step(valueOr(_horizontalStep, DefaultStep), valueOr(_verticalStep, DefaultStep));
    QPointF target(_horizontal.destination(), _vertical.destination());
    switch (event.key) {
    case Key::Left: target.rx() -= step.width(); break;
    case Key::Right: target.rx() += step.width(); break;
    case Key::Up: target.ry() -= step.height(); break;
    case Key::Down: target.ry() += step.height(); break;
    case Key::PageUp: target.ry() -= _viewSize.height(); break;
    case Key::PageDown: target.ry() += _viewSize.height(); break;
    case Key::Home: target.setY(0); break;
    case Key::End: target.setY(_vertical.maximum()); break;
    default: return;
    }
    event.preventDefault();
    // An axis the user may not scroll gets Unset and stays put.
    scrollToPosition(canScroll(Direction::Horizontal) ? target.x() : Unset,
                     canScroll(Direction::Vertical) ? target.y() : Unset, StepSeconds);
}

void Scroller::followBar(ScrollBar& bar) {
    axis(bar.direction()).jumpTo(bar.value());
    afterMotion();
}

void Scroller::onEnterFrame(double seconds) {
    _horizontal.advance(seconds);
    _vertical.advance(seconds);
    afterMotion();
}

// Listeners may drop the last reference to this scroller, hence the one held here. The order is
// start, position, complete, and the exchanges let start and complete through once per scroll. A
// plain jump with nothing animating or held dispatches just SCROLL.
void Scroller::afterMotion() {
    const auto keptAlive = ref(this);
    const bool isAnimating = _horizontal.isAnimating() || _vertical.isAnimating();
    const bool isMoving = isAnimating || isDragging() || _isBarHeld;
    if (isAnimating)
        on(ENTER_FRAME, this, &Scroller::onEnterFrame);
    else
        off(ENTER_FRAME, this, &Scroller::onEnterFrame);

    if (isMoving && !std::exchange(_isScrolling, true))
        dispatch(SCROLL_START);
    if (update(_announcedPosition, scrollPosition(), Invalid::Scroll))
        dispatch(SCROLL);
    if (!isMoving && std::exchange(_isScrolling, false))
        dispatch(SCROLL_COMPLETE);
}

void Scroller::setExtent(QSizeF content, QSizeF view) {
    _viewSize = view;
    for (const Direction direction : Directions) {
        // An overflow of 0.6 becomes a maximum of 0, so no bar appears for it.
        const double overflow = Axis{direction}.along(content - view);
        axis(direction).setMaximum(overflow < LeastOverflow ? 0 : overflow);
    }
}

// Floating bars take no room, and a hidden fixed bar takes none either.
QSizeF Scroller::barRoom() const {
    if (_barDisplay != ScrollBarDisplay::Fixed)
        return {0, 0};
    return {_verticalBar->visible() ? measure(_verticalBar.get()).width() : 0,
            _horizontalBar->visible() ? measure(_horizontalBar.get()).height() : 0};
}

void Scroller::showBars() {
    for (const auto& bar : {_horizontalBar, _verticalBar})
        bar->setVisible(_barDisplay != ScrollBarDisplay::None && canScroll(bar->direction()) &&
                        axis(bar->direction()).maximum() > 0);
}

void Scroller::draw() {
    const Insets reserved = reservedRoom();
    const QSizeF frame = _padding.size() + reserved.size();
    // Fixed bars take room from the content, which decides whether there are bars: start from the last outcome.
    QSizeF bars;
    // A default QSizeF is -1 by -1, so the first pass runs even when the bars need no room. The
    // second runs if showBars() changed that room; the limit keeps a bar that comes and goes with
    // the layout from looping forever.
    for (int pass = 0; pass < 2 && bars != barRoom(); ++pass) {
        bars = barRoom();
        const SizeBounds bounds = sizeBounds().less(frame + bars);
        const QSizeF content = layOutContent(bounds);
        setExtent(content, bounds.resolve(content));
        showBars();
    }
    setMeasuredSize(_viewSize + frame + bars);
    place(_background.get(), localBounds());

    const QPointF corner = _padding.topLeft() + reserved.topLeft();
    // The port moves back by the scroll and its clip moves forward by the same amount, so the
    // window stays at the corner. Both must use the same rounded value.
    const QPointF scroll(roundHalfUp(_horizontal.position()), roundHalfUp(_vertical.position()));
    _viewPort->setPosition(corner - scroll);
    _viewPort->setClipRect(QRectF(scroll, _viewSize));
    // For fixed bars the frame includes their room, which puts them beside the view; for floating
    // ones it is the view itself, so they cover its edge.
    layOutBars({corner, _viewSize + bars});
    afterMotion();
}

void Scroller::layOutBars(const QRectF& frame) {
    _verticalBar->setRange(_vertical.position(), _vertical.maximum(), _viewSize.height());
    _verticalBar->setHeight(_viewSize.height());
    _verticalBar->setPosition(frame.right() - measure(_verticalBar.get()).width(), frame.top());
    _horizontalBar->setRange(_horizontal.position(), _horizontal.maximum(), _viewSize.width());
    _horizontalBar->setWidth(_viewSize.width());
    _horizontalBar->setPosition(frame.left(), frame.bottom() - measure(_horizontalBar.get()).height());
    _verticalBar->setTouchable(isEnabled());
    _horizontalBar->setTouchable(isEnabled());
}

// Gaps between children hit the scroller itself, so a drag can begin there too.
DisplayObject* Scroller::hitContent(QPointF localPoint) {
    if (auto* child = Control::hitContent(localPoint))
        return child;
    return hitArea().contains(localPoint) ? this : nullptr;
}

} // namespace lm::kit
