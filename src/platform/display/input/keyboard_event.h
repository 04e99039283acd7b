#pragma once

#include "platform/core/event.h"
#include "platform/runtime/window/input.h"

namespace lm::display {

/// A key went down (again and again while it is held) or up.
///
/// It is raised on the native stage, or bubbles to it from the focus when that is in the native tree. At priority 0
/// there, the GPU stage passes the same event to itself and to each of its objects that listens. If nobody prevented
/// its default, a key-down finally reaches `NativeStage::focus()` as EDIT_KEY, and then as text if it types any.
class KeyboardEvent : public Event {
public:
    static const EventType<KeyboardEvent> KEY_DOWN, KEY_UP, EDIT_KEY;

    KeyboardEvent(const EventName& type, Key key, char32_t charCode = 0, Modifiers modifiers = {})
        : Event(type), key(key), charCode(charCode), modifiers(modifiers) {}

    int keyCode() const { return static_cast<int>(key); }
    /// The character of `charCode`; empty for 0.
    QString character() const { return charCode ? QString::fromUcs4(&charCode, 1) : QString(); }

    Key key;
    char32_t charCode;
    Modifiers modifiers;
    runtime::KeyLocation location = runtime::KeyLocation::Standard;
    bool isRepeat = false;
};

inline constexpr EventType<KeyboardEvent> KeyboardEvent::KEY_DOWN{"keyDown", Bubbles};
inline constexpr EventType<KeyboardEvent> KeyboardEvent::KEY_UP{"keyUp", Bubbles};
inline constexpr EventType<KeyboardEvent> KeyboardEvent::EDIT_KEY{"editKey"};

/// What else the holder of the native focus hears.
struct TextEvents {
    /// Text to insert, from a key, a dead-key sequence or an input method.
    static constexpr EventType<QString> TEXT_INPUT{"textInput"};
    /// Unfinished text to show at the caret in place of the previous one; empty when composing ends.
    static constexpr EventType<QString> COMPOSITION{"textComposition"};
    /// Named apart from the events of the kit's own focus.
    static constexpr EventType<> FOCUS_GAINED{"nativeFocusGained"};
    static constexpr EventType<> FOCUS_LOST{"nativeFocusLost"};
};

} // namespace lm::display
