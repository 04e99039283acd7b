/*
 * Scrolls either a text field or a display object seen through a mask, using a track, two arrows
 * and a thumb. The thumb's position is the link between both directions: presses, drags and the
 * wheel over masked content move the thumb, and synchronize() turns its place into a scroll
 * position, while redraw() derives the thumb's length and place from the content. _slideScroll
 * marks an arrow press or drag in progress, during which the text field's own events are ignored.
 * The parts exist once the bar has first reached the stage; a scroll object given earlier is
 * stored and laid out then.
 */
#include "nembrel/components/scrollbar.h"

#include "nembrel/events/simple_mouse_event.h"
#include "platform/core/errors.h"
#include "platform/display/drag.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/native_stage.h"

namespace lm::nembrel {

using display::DisplayObject;
using display::MouseEvent;

namespace {

/// An `XButton` resizes; anything else scales.
void setPartHeight(DisplayObject& part, double height) {
    part.setHeight(std::max(0.0, height));
}

} // namespace

Scrollbar::Scrollbar() = default;

void Scrollbar::construct() {
    VectorSprite::construct();
    // Skins are looked up by name among the bar's children at this moment, so they have to be
    // added before the bar first reaches the stage.
    once(ADDED_TO_STAGE, this, &Scrollbar::buildParts);
}

void Scrollbar::buildParts() {
    const auto part = [&](const char* name, auto makeDefault) -> Ref<DisplayObject> {
        if (auto skin = childByName(name))
            return skin;
        return addChild(Ref<DisplayObject>(makeDefault()));
    };
    _bgr = part("mc_background", [] {
        auto track = make<XButton>("", 20, 100);
        track->setLineColor(0xCCCCCC);
        track->setBackgroundColor(0xF2F2F2);
        track->setCornerRadius(5);
        return track;
    });
    _up = part("mc_arrowUp", [] {
        auto arrow = make<ArrowButton>("top", 20, 15);
        arrow->setLineColor(0xCCCCCC);
        return arrow;
    });
    _down = part("mc_arrowDown", [] {
        auto arrow = make<ArrowButton>("bottom", 20, 15);
        arrow->setLineColor(0xCCCCCC);
        return arrow;
    });
    _slider = part("mc_slider", [] {
        auto thumb = make<XButton>("", 20, 40);
        thumb->setName("slider");
        thumb->setBackgroundColorUpState(0xDDDDDD);
        thumb->setBackgroundColorDownState(0xDDDDDD);
        thumb->setBackgroundColorOverState(0xE2E2E2);
        thumb->setLineColor(0xCCCCCC);
        thumb->setCornerRadius(5);
        return thumb;
    });
    setVisible(false);
    // The options take their defaults here, so setShow(), activate() and setFixedSliderHeight()
    // belong after the bar's first arrival on the stage.
    _autoHide = true;
    _alwaysShown = false;
    _scrollable = false;
    _xOffset = _yOffset = _topGap = _bottomGap = 0;
    _active = true;
    _hasFixedHeight = false;
    // Has to be set before wireParts(), which returns at once without it.
    _isBuilt = true;
    wireParts();
    // An object given before the parts existed gets its bar now, shown or hidden by the rule.
    if (_textField || _content)
        invalidate();
}

// Runs again for each new scroll object, so it takes the bar's own listeners off the parts before
// adding them; otherwise one press would start two slides.
void Scrollbar::wireParts() {
    if (!_isBuilt)
        return;
    for (const auto& part : {_up, _down, _slider})
        SimpleMouseEventHandler::register_(*part);
    _bgr->off(MouseEvent::MOUSE_DOWN, this);
    _bgr->on(MouseEvent::MOUSE_DOWN, this, &Scrollbar::pressTrack);
    for (const auto& part : {_up, _down, _slider})
        part->offAll(this);
    _up->on(SimpleMouseEvent::PRESS, this, [this] { startArrow(-1); });
    _down->on(SimpleMouseEvent::PRESS, this, [this] { startArrow(1); });
    _slider->on(SimpleMouseEvent::PRESS, this, &Scrollbar::startThumbDrag);
    for (const auto& part : {_up, _down, _slider}) {
        part->on(SimpleMouseEvent::RELEASE, this, &Scrollbar::stopSlide);
        part->on(SimpleMouseEvent::RELEASE_OUTSIDE, this, &Scrollbar::stopSlide);
    }
}

void Scrollbar::setScrollObject(const Ref<display::ScrollTextField>& textField) {
    _textField = textField;
    _content = _mask = nullptr;
    textField->setMouseWheelEnabled(true);
    textField->on(MouseEvent::MOUSE_WHEEL, this, &Scrollbar::textWheel);
    textField->on(display::ScrollTextField::CHANGE, this, [this] {
        if (_slideScroll)
            return;
        // Lines count from 1, so a highest scroll line of 1 means that the whole text fits.
        _scrollable = _textField->maxScrollV() > 1;
        redraw();
    });
    textField->on(display::ScrollTextField::SCROLL, this, [this] {
        // During a slide synchronize() sets the line itself. Answering its event would pull the
        // thumb from where the pointer put it to the place of a whole line.
        if (_slideScroll || !_isBuilt)
            return;
        sizeSlider();
        placeSlider();
    });
    wireParts();
    redraw();
}

void Scrollbar::setScrollObject(const Ref<DisplayObject>& content, const Ref<DisplayObject>& mask) {
    if (!mask) {
        _content = content;
        throw Error("Please set a mask");
    }
    _textField = nullptr;
    _content = content;
    _mask = mask;
    _mask->setVisible(false);
    applyMask();
    content->on(MouseEvent::MOUSE_WHEEL, this, &Scrollbar::contentWheel);
    wireParts();
    redraw();
}

void Scrollbar::applyMask() {
    if (!_content || !_mask)
        return;
    const QRectF window = _mask->bounds();
    // The clip is in the content's coordinates and so has to be set again whenever the content
    // moves: with a mask from y 0 to 100 and the content at −40 it runs from 40 to 140.
    // Subtracting the position works because content and mask are taken to share a parent.
    _content->setClipRect(window.translated(-_content->position()));
    // A drawn mask lets through only what it draws, rounded corners and all.
    const auto drawn = std::dynamic_pointer_cast<display::VectorSprite>(_mask);
    if (drawn && drawn->hasGraphics())
        _content->setClipPath((drawn->transform() * _content->transform().inverted()).map(drawn->graphicsArea()));
    else
        _content->setClipPath(std::nullopt);
}

// Lets the wheel act through a further object, one at a time; contentWheel() still asks that the
// pointer be within the mask or over the bar. The area must not be null.
void Scrollbar::wheelClip(const Ref<DisplayObject>& area) {
    if (_wheelArea)
        _wheelArea->off(MouseEvent::MOUSE_WHEEL, this);
    _wheelArea = area;
    area->on(MouseEvent::MOUSE_WHEEL, this, &Scrollbar::contentWheel);
}

// Replaces the computed length in sizeSlider(). A scroll object has to be set first, as
// invalidate() ends in redraw(), which throws without one.
void Scrollbar::setFixedSliderHeight(double height) {
    _fixedHeight = height;
    _hasFixedHeight = true;
    invalidate();
}

// Any rule other than "always" and "never" means showing the bar when there is something to
// scroll. The change shows at the next redraw().
void Scrollbar::setShow(const QString& rule) {
    const QString lower = rule.toLower();
    _alwaysShown = lower == "always";
    _autoHide = lower != "always" && lower != "never";
}

void Scrollbar::activate(bool active) {
    _active = active;
    for (const auto& part : {_up, _down, _slider})
        if (part)
            part->setTouchable(active);
}

double Scrollbar::width() const {
    return _bgr ? _bgr->width() : 0;
}

double Scrollbar::viewHeight() const {
    return isTextMode() ? _textField->height() : _mask ? _mask->height() : 0;
}

double Scrollbar::contentHeight() const {
    // Its own height: the clip that the mask puts on it would make it never seem taller than the mask.
    return _content ? _content->transform().mapRect(_content->localBounds()).height() : 0;
}

double Scrollbar::totalHeight() const {
    return isTextMode() ? _textField->textHeight() : contentHeight();
}

bool Scrollbar::applyVisibility() {
    bool shown = false;
    if (_alwaysShown)
        shown = true;
    else if (_autoHide)
        shown = isTextMode() ? _textField->maxScrollV() > 1 : _content && contentHeight() > _mask->height();
    setVisible(shown);
    return shown;
}

void Scrollbar::redraw() {
    if (!_textField && !_content)
        throw Error("Please set a scroll object!");
    // Visibility is updated first, so that it is right even for an inactive or unbuilt bar; the
    // layout below needs the parts.
    if (!applyVisibility() || !_active || !_isBuilt)
        return;
    const DisplayObject& anchor = isTextMode() ? static_cast<const DisplayObject&>(*_textField) : *_mask;
    setPosition(anchor.x() + anchor.width() + _xOffset, anchor.y() + _yOffset);
    _bgr->setPosition(0, 0);
    // A text field's bar is shortened by its offset so that it still ends level with the field: at
    // y 10 with height 200 and offset 20, the bar starts at 30 and its track of 180 ends at 210.
    setPartHeight(*_bgr, isTextMode() ? anchor.height() - _yOffset : anchor.height());
    _up->setPosition((_bgr->width() - _up->width()) / 2, 0);
    _down->setPosition((_bgr->width() - _down->width()) / 2, _bgr->height() - _down->height());
    // The length comes first, because sliderBottom() depends on it.
    sizeSlider();
    placeSlider();
}

double Scrollbar::sliderLength() const {
    return _slider ? _slider->height() : 0;
}

double Scrollbar::sliderTop() const {
    return _up->y() + _up->height() + 1 + _topGap;
}

// This is the lowest place for the thumb's top, not for its lower edge: with the down arrow at 185
// and a thumb of 42 it is 142, and the thumb ends at 184, one short of the arrow.
double Scrollbar::sliderBottom() const {
    return _down->y() - sliderLength() - 1 - _bottomGap;
}

// The thumb's share of its track is the visible share of the content. With a view of 200, a total
// of 800 and arrows of 15 each, the track is 200 − 32 = 168 and the thumb 42. It does not shrink
// below 10 unless masked content is shorter than its mask, which gives 0 and makes synchronize()
// do nothing.
void Scrollbar::sizeSlider() {
    double length = 0;
    if (_hasFixedHeight) {
        length = _fixedHeight;
    } else {
        const double view = viewHeight(), total = totalHeight();
        const double share = total > 0 ? std::min(view / total, 1.0) : 1;
        const double track = view - (_up->height() + _down->height() + _topGap + _bottomGap + 2);
        length = std::max(10.0, share * track);
        if (!isTextMode() && contentHeight() < _mask->height())
            length = 0;
    }
    setPartHeight(*_slider, length);
}

// Maps the scroll position to the thumb's travel. Content of 800 behind a mask of 200 hides 600;
// moved up by 150 the fraction is 0.25, so with a top of 16 and a bottom of 142 the thumb goes to
// 47.5. In text the first line is 1, not 0, and needs the correction below to reach the top.
void Scrollbar::placeSlider() {
    double total = 0, current = 0;
    if (isTextMode()) {
        total = _textField->maxScrollV();
        current = _textField->scrollV();
    } else {
        total = contentHeight() - _mask->height();
        current = _mask->y() - _content->y();
    }
    double fraction = total != 0 ? current / total : 0;
    if (current == 1)
        fraction = 0;
    if (current == total)
        fraction = 1;
    const double top = sliderTop(), bottom = sliderBottom();
    _slider->setPosition((_bgr->width() - _slider->width()) / 2, top + fraction * (bottom - top));
}

// The reverse of placeSlider(): reads the thumb's place as a percentage of its travel and moves
// the text or content there.
void Scrollbar::synchronize() {
    const double top = sliderTop();
    const double range = sliderBottom() - top;
    // A track too short for the arrows and the smallest thumb has no range to map.
    if (sliderLength() == 0 || !(range > 0))
        return;
    double percent = (_slider->y() - top) / range * 100;
    if (isTextMode()) {
        percent = roundHalfUp(percent);
        // Rounding down to a whole line would keep the last one out of reach until exactly 100:
        // with 21 as the highest line, 99 percent gives 20. Snapping near the ends makes both
        // reachable.
        if (percent > 98)
            percent = 100;
        else if (percent < 3)
            percent = 0;
        const int before = _textField->scrollV();
        _textField->setScrollV(int(std::floor(_textField->maxScrollV() * percent / 100)));
        // Read back after setting, so that the event reports the line the field really took.
        const int after = _textField->scrollV();
        dispatchEvent(ScrollEvent(ScrollEvent::VERTICAL, after - before, after));
    } else {
        if (percent > 95)
            percent = 100;
        _content->setY(_mask->y() - (contentHeight() - _mask->height()) * percent / 100);
        applyMask();
    }
}

// The result is a distance for the thumb, not for the content. With a view of 200, a total of 800
// and a travel of 126 it is 6.3, or 5 percent, which moves content with 600 hidden by 30.
double Scrollbar::arrowStep() const {
    const double total = totalHeight();
    const double range = sliderBottom() - sliderTop();
    if (!(total > 0) || !(range > 0))
        return 0;
    return viewHeight() / 5 / total * range;
}

void Scrollbar::startArrow(int direction) {
    _scrollOffset = arrowStep();
    // Ends a slide still running and clears _slideScroll, so the flag and the new listener have to
    // be set after it.
    stopSlide();
    _slideScroll = true;
    _frameListener = on(ENTER_FRAME, this, [this, direction] {
        // Repeats on each frame until the release; the limits keep the thumb between the arrows.
        const double y = direction < 0 ? std::max(_slider->y() - _scrollOffset, sliderTop())
                                       : std::min(_slider->y() + _scrollOffset, sliderBottom());
        _slider->setY(y);
        synchronize();
    });
}

void Scrollbar::startThumbDrag() {
    stopSlide();
    // The width of 0 holds the thumb's x, leaving a vertical drag.
    const QRectF limits(_slider->x(), sliderTop(), 0, sliderBottom() - sliderTop());
    if (auto button = as<XButton>(_slider))
        button->startDrag(false, limits);
    else if (as<display::Container>(_slider))
        display::startDrag(*_slider, false, limits);
    else
        throw Error("The slider has to be an XButton or a plain container");
    _slideScroll = true;
    _isDraggingThumb = true;
    // The thumb follows the pointer on its own frame event, which reaches it after the bar's. Listening there, after
    // the thumb's own listener, the content goes where the thumb has just gone rather than where it was a frame ago.
    _frameListener = _slider->on(ENTER_FRAME, this, &Scrollbar::synchronize);
}

void Scrollbar::stopSlide() {
    if (auto button = as<XButton>(_slider))
        button->stopDrag();
    else if (as<display::Container>(_slider)) {
        // Another object may be the one being dragged, and its drag must go on.
        if (display::draggedObject() == _slider.get())
            display::stopDrag();
    } else
        throw Error("The slider has to be an XButton or a plain container");
    _slideScroll = false;
    // An arrow press listens on the bar and a drag on the thumb, so the listener is taken off
    // both.
    off(ENTER_FRAME, _frameListener);
    _slider->off(ENTER_FRAME, _frameListener);
    // A thumb that a plain container is moves with the pointer between frames, so its last move may not have been
    // synchronised yet.
    if (std::exchange(_isDraggingThumb, false))
        synchronize();
}

void Scrollbar::pressTrack() {
    if (!stage())
        return;
    const double y = globalToLocal(stage()->nativeStage().mousePosition()).y();
    // A press pages by one thumb length: a thumb of 42 at 47.5 goes to 89.5 when the press is
    // below it. A press level with the thumb leaves it in place.
    const double length = sliderLength();
    if (y < _slider->y())
        _slider->setY(std::max(_slider->y() - length, sliderTop()));
    else if (y > _slider->y() + length)
        _slider->setY(std::min(_slider->y() + length, sliderBottom()));
    synchronize();
}

bool Scrollbar::pointerOverBar() const {
    const QPointF pointer = display::nativeStage().mousePosition();
    for (const auto& part : {_bgr, _up, _down, _slider})
        if (part && part->visible() && part->boundsIn(nullptr).contains(pointer))
            return true;
    return false;
}

void Scrollbar::contentWheel(const MouseEvent& event) {
    if (!visible() || !_active || !_mask || !parent())
        return;
    // The mask's bounds are in its parent's coordinates, so the pointer is converted to those of
    // the bar's parent, which has to be the same one.
    const QPointF inParent = parent()->globalToLocal(event.stagePosition);
    const QRectF window = _mask->bounds();
    const bool inside = inParent.x() >= window.left() && inParent.x() <= window.right() &&
                        inParent.y() >= window.top() && inParent.y() <= window.bottom();
    if (!inside && !pointerOverBar())
        return;
    const double step = arrowStep();
    const double y = event.delta > 0 ? _slider->y() - step : _slider->y() + step;
    // std::clamp needs a lower limit no greater than the upper one, and on a very short track
    // sliderBottom() can lie above sliderTop().
    _slider->setY(std::clamp(y, sliderTop(), std::max(sliderTop(), sliderBottom())));
    synchronize();
}

void Scrollbar::textWheel(const MouseEvent& event) {
    if (!_scrollable)
        return;
    if (visible() && _active && !_textField->selectable()) {
        const bool overField = _textField->boundsIn(nullptr).contains(event.stagePosition);
        // Moves three lines per wheel event, whatever the size of the delta.
        if (overField || pointerOverBar())
            _textField->setScrollV(_textField->scrollV() + (event.delta < 0 ? 3 : -3));
    }
    redraw();
}

void Scrollbar::invalidate() {
    if (isTextMode()) {
        // The line is kept across the redraw and set again afterwards.
        const int line = _textField->scrollV();
        _scrollable = _textField->maxScrollV() > 1;
        redraw();
        _textField->setScrollV(line);
    } else {
        if (autoScroll && _content && _mask && contentHeight() >= _mask->height()) {
            // Lines up the bottoms of content and mask: with a mask of 200 at y 0, content of 800
            // goes to −600. The redraw below then places the thumb at the end.
            _content->setY(_mask->y() + _mask->height() - contentHeight());
            applyMask();
        }
        redraw();
    }
}

void Scrollbar::destroy() {
    removeFromParent();
    if (_wheelArea)
        _wheelArea->off(MouseEvent::MOUSE_WHEEL, this);
}

} // namespace lm::nembrel
