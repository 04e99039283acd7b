#pragma once

#include "platform/core/event.h"

namespace lm {

class KeyController;
namespace display {
class KeyboardEvent;
}

/// One press on an on-screen keyboard.
class SoftKeyboardEvent : public Event {
public:
    static const EventType<SoftKeyboardEvent> KEY_TRIGGERED;
    /// Raised by a keyboard's controller.
    static constexpr EventType<> ENTER{"enter"};

    explicit SoftKeyboardEvent(KeyController& key);
    /// For a physical key that the layout lacks: it has a character and no command.
    explicit SoftKeyboardEvent(const display::KeyboardEvent& keyboardEvent);

    static bool isOperatorCommand(const QString& command);

    bool isClear() const { return command == "clear"; }
    bool isEnter() const { return command == "enter"; }
    bool isMultiply() const { return command == "mul"; }
    bool isSubstract() const { return command == "sub"; }
    bool isDivide() const { return command == "div"; }
    bool isAdd() const { return command == "add"; }
    bool isChangeSign() const { return command == "+-"; }
    bool isExponent() const { return command == "exponent"; }
    bool isTenToX() const { return command == "10^x"; }
    bool isOperator() const { return isOperatorCommand(command); }

    QString command;
    /// What the key types.
    QString character;
    bool isToggle = false;
    /// After the press.
    bool isToggled = false;
    /// Exactly one of the two is set.
    KeyController* keyController = nullptr;
    const display::KeyboardEvent* keyboardEvent = nullptr;
};

inline constexpr EventType<SoftKeyboardEvent> SoftKeyboardEvent::KEY_TRIGGERED{"key_triggered"};

} // namespace lm
