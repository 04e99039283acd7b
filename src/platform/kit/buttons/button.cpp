/*
 * Turns touches and the Space key into a button's state, its trigger and its selection, and lays
 * out skin, icon and label. All input goes through _press, which holds NoPress, KeyPress or the id
 * of the touch being followed, so that one press at a time counts. A completed press runs
 * cancelPress and then trigger, which raises TRIGGERED and may flip the selection. The state and
 * the selection in turn decide which pictures and text format draw picks.
 */
#include "platform/kit/buttons/button.h"

#include "platform/kit/buttons/toggles.h"
#include "platform/kit/scrolling/scroller.h"

namespace lm::kit {

using display::TouchEvent;
using display::TouchPhase;

QString stateName(ButtonState state) {
    // Indexed by the value of the state, so the names must stand in the order of the enumerators.
    constexpr const char* names[] = {"up", "hover", "down", "disabled"};
    return names[static_cast<int>(state)];
}

Ref<Button> makePartButton() {
    auto button = make<Button>();
    button->setIsFocusEnabled(false);
    button->setKeepsDownState(true);
    button->addStyleName("part");
    return button;
}

Button::Button() : _labelRenderer(addChild(make<TextRenderer>())) {
    _labelRenderer->setTruncates(true);
    setIsQuickHitAreaEnabled(true);
    setIsFocusEnabled(true);
    followChildren();
    on(TouchEvent::TOUCH, this, [this](TouchEvent& event) { onTouch(event); });
    // Without this, a button taken off the stage in the middle of a press would come back still
    // pressed.
    on(REMOVED_FROM_STAGE, this, &Button::cancelPress);
}

void Button::setIsSelected(bool isSelected) {
    if (!update(_isSelected, isSelected, Invalid::Selection))
        return;
    // The group or a listener may drop the last reference to the button. The group is told first,
    // so that it has reacted by the time CHANGE is raised.
    const auto keptAlive = ref(this);
    if (const auto group = _toggleGroup)
        group->selectionChanged(*this);
    dispatch(CHANGE);
}

void Button::setToggleGroup(Ref<ToggleGroup> group) {
    if (group == _toggleGroup)
        return;
    // The field changes before either group is told, so a call back into this method with the same
    // group stops at the check above.
    if (const auto former = std::exchange(_toggleGroup, group))
        former->remove(*this);
    if (group)
        group->add(*this);
}

void Button::setIsEnabled(bool isEnabled) {
    if (isEnabled == this->isEnabled())
        return;
    Control::setIsEnabled(isEnabled);
    // Comes after the base call, because cancelPress reads isEnabled to choose between Up and
    // Disabled.
    cancelPress();
}

// Takes the icons away without disposing them, so that they can outlive the button; those still
// set when it is disposed go with it.
void Button::releaseIcons() {
    editIcons() = {};
    removeChild(std::exchange(_icon, nullptr));
}

void Button::trigger() {
    const auto keptAlive = ref(this);
    dispatch(TRIGGERED);
    // A listener may have disposed the button by now. In a group, a press on the selected button
    // does not deselect it.
    if (_isToggle && !isDisposed() && !(_toggleGroup && _isSelected))
        setIsSelected(!_isSelected);
}

void Button::cancelPress() {
    _press = NoPress;
    setCurrentState(isEnabled() ? ButtonState::Up : ButtonState::Disabled);
}

void Button::onTouch(TouchEvent& event) {
    if (!isEnabled() || _press == KeyPress)
        return;
    if (_press != NoPress) {
        if (const auto* touch = event.touchWithId(_press))
            return followPress(*touch);
        // The followed touch is missing from the event, so its press ends without a trigger and
        // the event is read afresh, perhaps as a new press.
        cancelPress();
    }
    if (const auto* touch = event.touchOn(this, TouchPhase::Began)) {
        _press = touch->id;
        setCurrentState(ButtonState::Down);
    } else {
        setCurrentState(event.touchOn(this, TouchPhase::Hover) ? ButtonState::Hover : ButtonState::Up);
    }
}

void Button::followPress(const display::Touch& touch) {
    const bool isInside = hitArea().contains(touch.locationIn(this));
    // A drag that scrolls the surroundings ends the press, so lifting the finger afterwards
    // triggers nothing.
    if (touch.isCancelled || touch.phase == TouchPhase::Hover || Scroller::isDraggingAround(*this)) {
        cancelPress();
    } else if (touch.phase == TouchPhase::Ended) {
        // The press is over before listeners run, as they may disable or dispose the button.
        cancelPress();
        if (isInside)
            trigger();
    } else {
        setCurrentState(isInside || _keepsDownState ? ButtonState::Down : ButtonState::Up);
    }
}

const DisplayObject* Button::focusIndicatorBeneath() const {
    const DisplayObject* pictures[] = {_skin.get(), _icon.get(), _labelRenderer.get()};
    for (const DisplayObject* picture : pictures)
        if (picture && picture->parent() == this)
            return picture;
    return nullptr;
}

void Button::onKeyDown(display::KeyboardEvent& event) {
    if (event.key == Key::Escape && _press == KeyPress)
        cancelPress();
    // Repeats are ignored, or a Space still held after Escape would start the press again.
    if (event.key != Key::Space || _press != NoPress || event.isRepeat)
        return;
    _press = KeyPress;
    setCurrentState(ButtonState::Down);
}

void Button::onKeyUp(display::KeyboardEvent& event) {
    if (event.key != Key::Space || _press != KeyPress)
        return;
    cancelPress();
    trigger();
}

void Button::onFocusOut() {
    // The release of Space would go to another control, and the button would stay down.
    if (_press == KeyPress)
        cancelPress();
}

void Button::showPictures() {
    replaceBackground(_skin, _skins.pick(_state, _isSelected));
    const auto& icon = _icons.pick(_state, _isSelected);
    if (icon != _icon)
        removeChild(std::exchange(_icon, icon));
    // The icon goes directly beneath the label. The parent is checked even for an unchanged icon,
    // since another owner may have taken it.
    if (_icon && _icon->parent() != this)
        addChildAt(_icon, std::max(0, childIndex(_labelRenderer)));
}

QSizeF Button::naturalSkinSize() {
    if (!_skin)
        return {0, 0};
    // Drawing stretches a skin, so its size is noted when it first shows.
    std::erase_if(_naturalSkinSizes, [](const auto& entry) { return !entry.first; });
    // Measuring a stretched skin again would give its stretched size, and the button could not
    // shrink back.
    for (const auto& [skin, size] : _naturalSkinSizes)
        if (skin == _skin.get())
            return size;
    return _naturalSkinSizes.emplace_back(_skin, measure(_skin.get())).second;
}

void Button::draw() {
    absorbInvalidation();
    showPictures();
    const Axis axis = Axis::towards(_iconPosition);
    const Insets reserved = reservedRoom();
    const QSizeF frame = _padding.size() + reserved.size();
    const QSizeF icon = measure(_icon.get());
    // A gap that is not finite counts as nothing here; layOutContent turns it into all the spare
    // room.
    const double gap = _icon && !_label.isEmpty() && std::isfinite(_gap) ? _gap : 0;

    _labelRenderer->setText(_label);
    _labelRenderer->setVisible(!_label.isEmpty());
    if (const auto& format = _formats.pick(_state, _isSelected))
        _labelRenderer->setFormat(*format);
    const double beside = axis.isHorizontal() ? icon.width() + gap : 0;
    // With an explicit width of 200, a frame of 20, an icon of 24 at the left and a gap of 6, the
    // label may take 150. An icon above or below takes no width from it, which leaves 180.
    _labelRenderer->setMaxWidth(std::max(0.0, valueOr(explicitWidth(), maxWidth()) - frame.width() - beside));
    const QSizeF label = _label.isEmpty() ? QSizeF(0, 0) : measure(_labelRenderer.get());

    const QSizeF content =
        axis.size(axis.along(icon) + gap + axis.along(label), std::max(axis.across(icon), axis.across(label)));
    setMeasuredSize((content.expandedTo({0, reservedHeight()}) + frame).expandedTo(naturalSkinSize()));
    // The room may be of negative size: content that is too large then overhangs evenly.
    layOutContent({_padding.topLeft() + reserved.topLeft(), actualSize() - frame}, icon, label);
    if (_skin)
        layOutSkin(*_skin);
}

void Button::layOutContent(const QRectF& room, QSizeF icon, QSizeF label) {
    const Axis axis = Axis::towards(_iconPosition);
    const auto aligned = [&](QSizeF size) {
        return room.topLeft() + QPointF(alignedOffset(_horizontalAlign, room.width() - size.width()),
                                        alignedOffset(_verticalAlign, room.height() - size.height()));
    };
    const double spare = axis.along(room.size()) - axis.along(icon) - axis.along(label);
    // In a room 180 wide that starts at 10, an icon of 24, a gap of 6 and a label of 100 make a
    // block of 130. Centred, it is offset by 25: the icon stands at 35 and the label at 65. An
    // infinite gap becomes 56, so the icon stands at 10 and the label ends at the far edge, 190.
    const double gap = !_icon || _label.isEmpty() ? 0 : std::isfinite(_gap) ? _gap : spare;
    const double start = axis.along(aligned(axis.size(axis.along(icon) + gap + axis.along(label), 0)));
    const bool iconLeads = _iconPosition == Side::Left || _iconPosition == Side::Top;

    const double labelStart = iconLeads ? start + axis.along(icon) + gap : start;
    _labelRenderer->setPosition(axis.point(roundHalfUp(labelStart), axis.across(aligned(label))) + _labelOffset);
    if (!_icon)
        return;
    const double iconStart = iconLeads ? start : start + axis.along(label) + gap;
    const QPointF corner = axis.point(roundHalfUp(iconStart), axis.across(aligned(icon))) + _iconOffset;
    // A mirrored or pivoted icon does not begin at its position.
    const QPointF shift = corner - _icon->bounds().topLeft();
    if (shift.manhattanLength() > 1e-6)
        _icon->setPosition(_icon->position() + shift);
}

void Button::layOutSkin(DisplayObject& skin) {
    place(&skin, localBounds());
}

void Button::onDispose() {
    Button::setToggleGroup(nullptr);
    // Pictures of states that are not on show are no children of the button, so the whole sets are
    // disposed here. They are emptied first, so that nothing picks from them meanwhile.
    for (const Pictures& pictures : {std::exchange(_skins, {}), std::exchange(_icons, {})})
        for (const auto* picture : pictures.all())
            if (*picture)
                (*picture)->dispose();
    _skin = _icon = nullptr;
    Control::onDispose();
}

} // namespace lm::kit
