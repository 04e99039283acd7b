/*
 * Runs an on/off state and a thumb position from 0 to 1 that follows it. A drag sets the position
 * directly, while a change of state animates it through slide; each new position asks for a
 * redraw, in which the thumb, the on track's alpha and the clipped labels are derived from it. The
 * track size is taken on the first draw, and until then the thumb jumps instead of sliding.
 */
#include "platform/kit/buttons/toggle_switch.h"

#include "platform/display/animation/tween.h"

namespace lm::kit {

using display::TouchEvent;
using display::TouchPhase;

namespace {

constexpr double SlideSeconds = 0.15;
constexpr double DragThreshold = 6;

} // namespace

ToggleSwitch::ToggleSwitch()
    : _offTrack(addChild(makePartButton())), _onTrack(addChild(makePartButton())),
      _onLabel(addChild(make<TextRenderer>())), _offLabel(addChild(make<TextRenderer>())),
      _thumb(addChild(makePartButton())) {
    setIsQuickHitAreaEnabled(true);
    setIsFocusEnabled(true);
    followChildren();
    on(TouchEvent::TOUCH, this, &ToggleSwitch::onTouch);
}

void ToggleSwitch::setIsSelected(bool isSelected) {
    if (std::exchange(_isSelected, isSelected) == isSelected)
        return;
    slide();
    dispatch(CHANGE);
}

void ToggleSwitch::slide() {
    // A slide still running would go on writing the thumb position against the new one or against
    // a drag.
    disposeAndClear(_slide);
    const auto moveThumb = [this](double position) { update(_thumbPosition, position, Invalid::Selection); };
    if (!stage() || !_trackSize.isValid())
        return moveThumb(_isSelected);
    const auto tween = make<display::Tween>(this, SlideSeconds, display::transitions::EASE_OUT);
    tween->animate([this] { return _thumbPosition; }, moveThumb, _isSelected);
    display::animationClock().add(tween);
    _slide = tween;
}

double ToggleSwitch::travel() const {
    return std::max(0.0, actualWidth() - _thumb->width() - _padding.horizontal());
}

void ToggleSwitch::onTouch(TouchEvent& event) {
    const display::Touch* touch = event.touchOn(this);
    if (!touch || !isEnabled())
        return;
    const QPointF point = touch->locationIn(this);
    if (touch->phase == TouchPhase::Began) {
        _pressX = point.x();
        _isDragging = false;
    } else if (touch->phase == TouchPhase::Moved && travel() > 0) {
        // Once past the threshold the press stays a drag, even if the pointer returns to where it
        // began.
        _isDragging |= std::abs(point.x() - _pressX) > DragThreshold;
        if (!_isDragging)
            return;
        disposeAndClear(_slide);
        // The drag is measured from the resting end: with a travel of 40, moving 10 to the right
        // from off gives 0.25, and from on 1.25, clamped to 1.
        update(_thumbPosition, std::clamp(_isSelected + (point.x() - _pressX) / travel(), 0.0, 1.0),
               Invalid::Selection);
    } else if (touch->phase == TouchPhase::Ended) {
        // A tap released inside flips the state, and one released outside keeps it; a drag goes to
        // the nearer end.
        const bool wanted = _isDragging ? _thumbPosition > 0.5 : hitArea().contains(point) != _isSelected;
        // setIsSelected does nothing when the state is unchanged, so this is what brings a thumb
        // back after a short or cancelled drag.
        slide();
        if (!touch->isCancelled)
            setIsSelected(wanted);
    }
}

void ToggleSwitch::onKeyUp(display::KeyboardEvent& event) {
    if (event.key == Key::Space)
        setIsSelected(!_isSelected);
}

QSizeF ToggleSwitch::measureContent() {
    // With a thumb of 30, a wider label of 40 and padding of 4 in total, the width is 30 + max(40
    // + 15, 30) + 4 = 89.
    const double label = std::max(_onLabel->width(), _offLabel->width());
    const double width =
        _thumb->width() + std::max(label + _thumb->width() / 2, _thumb->width()) + _padding.horizontal();
    return {width, std::max(_trackSize.height(), _thumb->height())};
}

void ToggleSwitch::draw() {
    // Measured once, before the tracks are stretched over the switch below.
    if (!_trackSize.isValid())
        _trackSize = measure(_onTrack.get()).expandedTo(measure(_offTrack.get()));
    for (Control* part : std::initializer_list<Control*>{_onTrack.get(), _offTrack.get(), _thumb.get(), _onLabel.get(),
                                                         _offLabel.get()}) {
        part->setIsEnabled(isEnabled());
        part->validate();
    }
    setMeasuredSize(measureContent());

    place(_offTrack.get(), localBounds());
    place(_onTrack.get(), localBounds());
    _onTrack->setAlpha(_offTrack->currentSkin() ? _thumbPosition : 1);
    _thumb->setPosition(roundHalfUp(_padding.left + travel() * _thumbPosition),
                        alignedOffset(VAlign::Middle, actualHeight() - _thumb->height()));
    layOutLabels();
}

void ToggleSwitch::layOutLabels() {
    const auto show = [this](TextRenderer& label, double slotX, double shownFrom, double shownTo) {
        label.setPosition(slotX + alignedOffset(HAlign::Center, travel() - label.width()),
                          alignedOffset(VAlign::Middle, actualHeight() - label.height()));
        // The clip is in the label's own coordinates, hence the subtraction; it cuts the text off
        // at the thumb's edge.
        label.setClipRect(QRectF(shownFrom - label.x(), 0, std::max(0.0, shownTo - shownFrom), label.height()));
    };
    const double thumbEnd = _thumb->x() + _thumb->width();
    show(*_onLabel, _thumb->x() - travel(), _padding.left, _thumb->x());
    show(*_offLabel, thumbEnd, thumbEnd, actualWidth() - _padding.right);
}

} // namespace lm::kit
