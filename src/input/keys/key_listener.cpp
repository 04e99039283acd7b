/*
 * Tracks the held keys of one dispatcher and stops chosen events from going further. Both handlers
 * go through note, which compares the event with the stop lists for its direction. Those lists are
 * read at each event, so a change to them applies from the next one.
 */
#include "input/keys/key_listener.h"

namespace lm {

using display::KeyboardEvent;

KeyListener::KeyListener(EventDispatcher& dispatcher) {
    dispatcher.on(KeyboardEvent::KEY_DOWN, this, &KeyListener::onKeyDown, {.priority = Priority});
    dispatcher.on(KeyboardEvent::KEY_UP, this, &KeyListener::onKeyUp, {.priority = Priority});
}

bool KeyListener::isDownByChar(const QString& character) const {
    return std::ranges::any_of(_heldKeys, [&](const auto& held) { return held.second == character; });
}

void KeyListener::onDispose() {
    _heldKeys.clear();
    Object::onDispose();
}

void KeyListener::onKeyDown(KeyboardEvent& event) {
    note(event, stopPropagationForKeyCodesAndDownEvent, stopPropagationForCharsAndDownEvent);
    // Runs for a stopped event too, so a key kept from other listeners still counts as held.
    _heldKeys[event.key] = event.character();
}

void KeyListener::onKeyUp(KeyboardEvent& event) {
    note(event, stopPropagationForKeyCodesAndUpEvent, stopPropagationForCharsAndUpEvent);
    _heldKeys.erase(event.key);
}

void KeyListener::note(KeyboardEvent& event, const std::vector<Key>& stoppedKeys,
                       const QStringList& stoppedCharacters) {
    _lastKey = event.key;
    // On key-up this is the character of the release, not the one stored at the press.
    if (std::ranges::count(stoppedKeys, event.key) || stoppedCharacters.contains(event.character()))
        event.stopImmediatePropagation();
}

} // namespace lm
