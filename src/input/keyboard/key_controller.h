#pragma once

#include "platform/display/sprite.h"
#include "platform/runtime/window/keys.h"

namespace lm {

namespace codec {
class XmlElement;
}
namespace display {
class Image;
class KeyboardEvent;
class Quad;
class TextField;
class TouchEvent;
} // namespace display

/// One key of a `UIKeyboard`: its look, and how it follows touches and physical keys. Across all keyboards, one key at
/// a time is pressed. It is made from a layout's `key` element:
///
///     command                    what it does, for the keyboard's controller
///     label, icon                what it shows; an icon is white and as large as a key of one unit
///     char                       what it types; by default the label
///     charCode, keyAlias         characters that press it from a physical keyboard; the first defaults to the command
///     width, height              in key units
///     color, backgroundColor, disabledBackgroundColor
///     isToggle, isDead           "true" for a key that switches on and off, and for a blank one
class KeyController final : public display::Sprite {
public:
    static constexpr EventType<> TRIGGERED{"keyTriggered"};
    /// Of a key that is pressed, and of the frame around one under the pointer.
    static constexpr Rgb HighlightColor = 0xFC9500;

    KeyController(const codec::XmlElement& element, const QRectF& bounds);

    const QString& command() const { return _command; }
    const QString& label() const;
    const QString& character() const { return _character; }

    bool isToggle() const { return _isToggle; }
    bool isToggled() const { return _isToggled; }
    void setIsToggled(bool isToggled);
    bool isEnabled() const { return _isEnabled; }
    void setIsEnabled(bool isEnabled);
    bool isDead() const { return _isDead; }
    void convertToDeadKey(Rgb backgroundColor = 0xFFFFFF);
    bool isDown() const;
    bool isOver() const { return _isOver; }

    /// For the keyboard, which passes on every touch event. Answers whether the key is to be framed.
    bool checkState(const display::TouchEvent& event);
    /// For the keyboard: answers whether the key took the event. Unless it `triggers`, it only shows pressed.
    bool onKey(const display::KeyboardEvent& event, bool triggers);

    void draw();

private:
    bool isUsable() const { return _isEnabled && !_isDead; }
    void press(int touchId, std::optional<Key> physicalKey);
    void release();
    void trigger();
    void onDispose() override;

    QString _command;
    QString _character;
    QStringList _physicalCharacters;
    Rgb _color;
    Rgb _backgroundColor;
    std::optional<Rgb> _disabledBackgroundColor;
    Ref<display::Quad> _background;
    Ref<display::Image> _icon;
    Ref<display::TextField> _label;
    bool _isToggle;
    bool _isDead = false;
    bool _isToggled = false;
    bool _isEnabled = true;
    bool _isOver = false;
};

} // namespace lm
