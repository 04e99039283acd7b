/*
 * Turns touches and physical key events into the press, release and trigger of one on-screen key,
 * and paints the key to match. The pressed key is recorded once, in `current`, which all keys
 * share, so a new press lets go of the former one even on another keyboard. checkState() and
 * onKey() change that record through press() and release(), then call draw(), which derives the
 * look from the state. Listeners are told last.
 */
#include "input/keyboard/key_controller.h"

#include "foundation/globals/globals.h"
#include "platform/codec/xml.h"
#include "platform/core/global.h"
#include "platform/display/image.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/text/text_field.h"
#include "theme/lumetras_fonts.h"
#include "theme/palette.h"
#include "theme/textures.h"

namespace lm {

using display::KeyboardEvent;
using display::Touch;
using display::TouchPhase;

namespace {

constexpr Rgb BorderColor = 0xA9A9A9;
constexpr Rgb ToggledColor = 0x666666;
constexpr double EnabledAlpha = 0.99;
constexpr double DisabledAlpha = 0.5;

/// The one pressed key, and what holds it down.
struct Press {
    Weak<KeyController> key;
    int touchId = -1;
    std::optional<Key> physicalKey;
};

Global<Press> current;

Rgb colorOf(const codec::XmlElement& element, const QString& attribute) {
    return toUint32(parseNumber(element.attribute(attribute)));
}

QString attributeOr(const codec::XmlElement& element, const QString& attribute, const QString& fallback) {
    return element.hasAttribute(attribute) ? element.attribute(attribute) : fallback;
}

} // namespace

KeyController::KeyController(const codec::XmlElement& element, const QRectF& bounds)
    : _command(element.attribute("command")), _color(colorOf(element, "color")),
      _backgroundColor(colorOf(element, "backgroundColor")), _isToggle(element.attribute("isToggle") == "true") {
    const QString label = attributeOr(element, "label", " ");
    _character = attributeOr(element, "char", label);
    _physicalCharacters = {attributeOr(element, "charCode", _command), element.attribute("keyAlias")};
    // An absent keyAlias leaves an empty entry, which would match events that carry no character.
    _physicalCharacters.removeAll(QString());
    if (element.hasAttribute("disabledBackgroundColor"))
        _disabledBackgroundColor = colorOf(element, "disabledBackgroundColor");

    const double border = std::max(1.0, px(2));
    const auto [width, height] = std::pair(bounds.width(), bounds.height());
    setPosition(bounds.topLeft());
    setTouchGroup(true);
    // This quad must stay the first child, because checkState() takes childAt(0) as the area that
    // touches hit. The smaller background on top leaves its edge showing as the border.
    addChild(make<display::Quad>(width, height, BorderColor));
    _background = addChild(make<display::Quad>(width - 2 * border, height - 2 * border));
    _background->setPosition(border, border);
    if (element.hasAttribute("icon"))
        _icon = addChild(make<display::Image>(Textures::named(element.attribute("icon"))));
    _label = addChild(make<display::TextField>(
        width, height, label, LumetrasFonts::format(40 * uiScale(), _color, false, display::TextAlign::Center)));

    if (element.attribute("isDead") == "true")
        convertToDeadKey(_backgroundColor);
    draw();
}

const QString& KeyController::label() const {
    return _label->text();
}

void KeyController::setIsToggled(bool isToggled) {
    _isToggled = isToggled;
    draw();
}

void KeyController::setIsEnabled(bool isEnabled) {
    if (_isDead)
        return;
    _isEnabled = isEnabled;
    // Disabling a held key also ends its press, so the end of that touch no longer triggers it.
    if (!isEnabled)
        release();
    draw();
}

void KeyController::convertToDeadKey(Rgb backgroundColor) {
    _isDead = true;
    _backgroundColor = backgroundColor;
    _label->setText({});
    disposeAndClear(_icon);
    release();
    draw();
}

bool KeyController::isDown() const {
    return current->key == this;
}

bool KeyController::checkState(const display::TouchEvent& event) {
    if (!isUsable() || (current->key && current->physicalKey))
        return false;
    const auto isInside = [this](const Touch* touch) {
        if (!touch)
            return false;
        const QPointF point = touch->locationIn(this);
        const QRectF area = childAt(0)->bounds();
        // contains() also accepts the right and bottom edges, which are shut out here: in an area
        // 100 wide from 0, x = 99.9 is inside and x = 100 is not.
        return area.contains(point) && point.x() < area.right() && point.y() < area.bottom();
    };

    bool isTriggered = false;
    if (isDown()) {
        const Touch* touch = event.touchWithId(current->touchId);
        _isOver = isInside(touch);
        if (!touch || touch->phase == TouchPhase::Ended) {
            // A touch that has vanished makes _isOver false, so the null pointer is not read.
            // Sliding off the key before letting go ends the press without a trigger.
            isTriggered = _isOver && !touch->isCancelled;
            release();
        }
    } else if (const Touch* began = event.touchOn(parent(), TouchPhase::Began); !current->key && isInside(began)) {
        press(began->id, {});
    } else {
        _isOver = !current->key && isInside(event.touchOn(parent(), TouchPhase::Hover));
    }
    draw();
    if (isTriggered)
        trigger();
    // A held key keeps its frame while the finger is off it, though draw() no longer lights it.
    return _isOver || isDown();
}

bool KeyController::onKey(const KeyboardEvent& event, bool triggers) {
    if (event.is(KeyboardEvent::KEY_UP)) {
        // By the key and not by its character, which changes when Shift is let go first.
        if (!isDown() || current->physicalKey != event.key)
            return false;
        release();
        draw();
        return true;
    }
    if (!isUsable() || !_physicalCharacters.contains(event.character()))
        return false;
    press(-1, event.key);
    draw();
    // Without a trigger the event still counts as taken, so the keyboard looks no further and
    // announces nothing.
    if (triggers)
        trigger();
    return true;
}

void KeyController::press(int touchId, std::optional<Key> physicalKey) {
    // The former key may sit on another keyboard, or be this one when a held physical key repeats.
    // It is repainted here, because the caller draws only the new key.
    if (const auto former = current->key.lock()) {
        former->release();
        former->draw();
    }
    current = Press{this, touchId, physicalKey};
    _isOver = true;
}

void KeyController::release() {
    // Another key's press is left alone, so this may be called on a key that is not down.
    if (isDown())
        current = Press();
    _isOver = false;
}

void KeyController::trigger() {
    // The switch comes first, because listeners read the new state: a key that was off reports
    // isToggled() as true.
    if (_isToggle)
        setIsToggled(!_isToggled);
    dispatch(TRIGGERED);
}

void KeyController::draw() {
    const bool isLit = isDown() && _isOver;
    const bool showsDisabledColor = !_isEnabled && _disabledBackgroundColor;
    // The first match wins: a disabled key with a disabled colour shows it even when toggled, and
    // the background of a toggled key does not change when pressed.
    _background->setColor(showsDisabledColor ? *_disabledBackgroundColor
                          : _isToggled       ? ToggledColor
                          : isLit            ? HighlightColor
                                             : _backgroundColor);
    _background->setAlpha(_isEnabled || showsDisabledColor ? EnabledAlpha : DisabledAlpha);

    const Rgb ink = isLit || _isToggled ? palette::White : _color;
    const double inkAlpha = _isEnabled ? EnabledAlpha : DisabledAlpha;
    _label->setColor(ink);
    _label->setAlpha(inkAlpha);
    _label->setVisible(!(_icon && _isToggled));
    if (_icon) {
        _icon->setColor(ink);
        _icon->setAlpha(inkAlpha);
    }
}

void KeyController::onDispose() {
    // Otherwise a key disposed in mid-press could remain the current one while a reference keeps
    // it alive, and the other keys would ignore new touches.
    release();
    Sprite::onDispose();
}

} // namespace lm
