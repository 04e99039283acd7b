#pragma once

#include <QString>

#include <functional>

namespace lm {

namespace display {
class DisplayObject;
}

/// The screen reader: it speaks the control that receives the focus. F10 switches it, and the choice is stored.
struct Accessibility {
    Accessibility() = delete;

    /// Takes the stored settings and starts listening; needs the 2D stage.
    static void init();
    /// Whether the running system has a speaker.
    static bool isSpeechAvailable();

    static bool SPEECH_ENABLED();
    /// Stores the choice and announces it with a banner, even when nothing changes.
    static void setSpeechEnabled(bool enabled);

    /// Whether a control that gets the focus by a click or tap is spoken too. A change is not stored.
    static bool SPEAK_ON_BUTTON_CLICK_FOCUS();
    static void setSpeakOnButtonClickFocus(bool speaks);

    /// A kind of control that a higher library adds, said after the control's name by the term of that key. The kind
    /// added last is asked first, ahead of the kit's own.
    /// Says a dialog that has opened by its name, together with the first control in it that takes the focus.
    static void sayOpened(const display::DisplayObject& dialog);

    static void addRole(std::function<bool(const display::DisplayObject&)> fits, const QString& termKey);
};

} // namespace lm
