#pragma once

namespace lm::runtime {

/// Identifies a key, whatever character it types. The numbers are the customary virtual-key codes.
// clang-format off
enum class Key : int {
    None = 0,
    Backspace = 8, Tab = 9, Clear = 12, Enter = 13, Command = 15, Shift = 16, Control = 17, Alt = 18, Pause = 19,
    CapsLock = 20, Escape = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36,
    Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
    Digit0 = 48, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    A = 65, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Numpad0 = 96, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9,
    NumpadMultiply = 106, NumpadAdd = 107, NumpadEnter = 108, NumpadSubtract = 109, NumpadDecimal = 110,
    NumpadDivide = 111,
    F1 = 112, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
    NumLock = 144, ScrollLock = 145,
    Semicolon = 186, Equal = 187, Comma = 188, Minus = 189, Period = 190, Slash = 191, Backquote = 192,
    LeftBracket = 219, Backslash = 220, RightBracket = 221, Quote = 222,
    Menu = 0x01000012, Back = 0x01000016, Search = 0x0100001F,
};
// clang-format on

enum class KeyLocation { Standard, Numpad };

/// The modifier keys held during an input. `control` is the system's shortcut key, so the command key on macOS.
struct Modifiers {
    bool control = false;
    bool shift = false;
    bool alt = false;

    bool operator==(const Modifiers&) const = default;
};

/// The key that types a character on a US keyboard, or `Key::None`.
Key keyForCharacter(char32_t character);

/// Translates a `Qt::Key`.
Key keyFromQt(int qtKey, KeyLocation location);

/// The character code of a key that types no text: Enter gives 13, Ctrl+S gives 's', an arrow 0.
char32_t impliedCharCode(Key key, bool shift);

} // namespace lm::runtime

namespace lm {
using runtime::Key;
using runtime::Modifiers;
} // namespace lm
