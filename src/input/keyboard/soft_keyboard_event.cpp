/*
 * Packs one press, from an on-screen or a physical key, into the event that the keyboard
 * announces; the source is pointed to and not owned, so the event must not outlive it.
 */
#include "input/keyboard/soft_keyboard_event.h"

#include "input/keyboard/key_controller.h"
#include "platform/display/input/keyboard_event.h"

namespace lm {

SoftKeyboardEvent::SoftKeyboardEvent(KeyController& key)
    : Event(KEY_TRIGGERED), command(key.command()), character(key.character()), isToggle(key.isToggle()),
      isToggled(key.isToggled()), keyController(&key) {}

SoftKeyboardEvent::SoftKeyboardEvent(const display::KeyboardEvent& keyboardEvent)
    : Event(KEY_TRIGGERED), character(keyboardEvent.character()), keyboardEvent(&keyboardEvent) {}

bool SoftKeyboardEvent::isOperatorCommand(const QString& command) {
    return command == "div" || command == "mul" || command == "add" || command == "sub";
}

} // namespace lm
