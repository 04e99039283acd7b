/*
 * Translates between Qt's key codes, characters and `Key`, by plain arithmetic where the codes run
 * in sequence and by small tables elsewhere. `keyFromQt` tries the numpad, the function keys and
 * the named keys, then hands what is left to `keyForCharacter`. `impliedCharCode` goes the other
 * way through the same sign tables, so a change to a table affects both directions.
 */
#include "platform/runtime/window/keys.h"

#include <Qt>

#include <string_view>
#include <utility>

namespace lm::runtime {
namespace {

// Several Qt codes may share one key: Qt reports Shift+Tab as Backtab, which is still the Tab key.
constexpr std::pair<int, Key> NamedKeys[] = {
    {Qt::Key_Backspace, Key::Backspace},
    {Qt::Key_Tab, Key::Tab},
    {Qt::Key_Backtab, Key::Tab},
    {Qt::Key_Clear, Key::Clear},
    {Qt::Key_Return, Key::Enter},
    {Qt::Key_Enter, Key::Enter},
    {Qt::Key_Meta, Key::Command},
    {Qt::Key_Shift, Key::Shift},
    {Qt::Key_Control, Key::Control},
    {Qt::Key_Alt, Key::Alt},
    {Qt::Key_Pause, Key::Pause},
    {Qt::Key_CapsLock, Key::CapsLock},
    {Qt::Key_Escape, Key::Escape},
    {Qt::Key_PageUp, Key::PageUp},
    {Qt::Key_PageDown, Key::PageDown},
    {Qt::Key_End, Key::End},
    {Qt::Key_Home, Key::Home},
    {Qt::Key_Left, Key::Left},
    {Qt::Key_Up, Key::Up},
    {Qt::Key_Right, Key::Right},
    {Qt::Key_Down, Key::Down},
    {Qt::Key_Insert, Key::Insert},
    {Qt::Key_Delete, Key::Delete},
    {Qt::Key_NumLock, Key::NumLock},
    {Qt::Key_ScrollLock, Key::ScrollLock},
    {Qt::Key_Menu, Key::Menu},
    {Qt::Key_Back, Key::Back},
    {Qt::Key_Search, Key::Search},
};

// The order matters for the way back: `impliedCharCode` takes the first match, so the decimal key
// gives '.' and not ','.
constexpr std::pair<char, Key> NumpadSigns[] = {
    {'*', Key::NumpadMultiply}, {'+', Key::NumpadAdd},     {'-', Key::NumpadSubtract},
    {'.', Key::NumpadDecimal},  {',', Key::NumpadDecimal}, {'/', Key::NumpadDivide},
};

struct SignKey {
    char32_t plain;
    char32_t shifted;
    Key key;
};

constexpr SignKey SignKeys[] = {
    {' ', ' ', Key::Space},      {';', ':', Key::Semicolon},    {'=', '+', Key::Equal},
    {',', '<', Key::Comma},      {'-', '_', Key::Minus},        {'.', '>', Key::Period},
    {'/', '?', Key::Slash},      {'`', '~', Key::Backquote},    {'[', '{', Key::LeftBracket},
    {'\\', '|', Key::Backslash}, {']', '}', Key::RightBracket}, {'\'', '"', Key::Quote},
};

// The index of a sign is its digit: '@' stands at 2, so it belongs to `Digit2`.
constexpr std::u32string_view ShiftedDigits = U")!@#$%^&*(";

Key offset(Key first, int steps) {
    return Key(int(first) + steps);
}

} // namespace

Key keyForCharacter(char32_t character) {
    if (character >= 'a' && character <= 'z')
        return offset(Key::A, int(character - 'a'));
    // Upper-case letters and digits have the same numbers as their keys, so 'A' is 65 either way.
    if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9'))
        return Key(character);
    if (const auto digit = ShiftedDigits.find(character); digit != ShiftedDigits.npos)
        return offset(Key::Digit0, int(digit));
    for (const SignKey& sign : SignKeys)
        if (character == sign.plain || character == sign.shifted)
            return sign.key;
    return Key::None;
}

Key keyFromQt(int qtKey, KeyLocation location) {
    // A numpad key that is neither a digit nor a sign, such as Home, falls through to the tables
    // below.
    if (location == KeyLocation::Numpad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return offset(Key::Numpad0, qtKey - Qt::Key_0);
        for (const auto& [sign, key] : NumpadSigns)
            if (qtKey == sign)
                return key;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F15)
        return offset(Key::F1, qtKey - Qt::Key_F1);
    for (const auto& [named, key] : NamedKeys)
        if (qtKey == named)
            return key;
    // Qt numbers its printable keys by their character, letters in upper case, so the code can be
    // read as one.
    return keyForCharacter(char32_t(qtKey));
}

char32_t impliedCharCode(Key key, bool shift) {
    // The key's number is the upper-case letter: S is 83, and without shift 32 more gives 115,
    // 's'.
    if (key >= Key::A && key <= Key::Z)
        return char32_t(key) + (shift ? 0 : 'a' - 'A');
    if (key >= Key::Digit0 && key <= Key::Digit9)
        return shift ? ShiftedDigits[int(key) - '0'] : char32_t(key);
    // Shift makes no difference here: `Numpad7` is 103, 7 past `Numpad0`, and gives '7'.
    if (key >= Key::Numpad0 && key <= Key::Numpad9)
        return U'0' + (int(key) - int(Key::Numpad0));
    // These keys' numbers are also their ASCII control codes: 8, 9, 13 and 27.
    if (key == Key::Backspace || key == Key::Tab || key == Key::Enter || key == Key::Escape)
        return char32_t(key);
    // Delete needs a case of its own, as its key number, 46, would read as '.'.
    if (key == Key::Delete)
        return 127;
    for (const auto& [sign, numpadKey] : NumpadSigns)
        if (key == numpadKey)
            return char32_t(sign);
    for (const SignKey& sign : SignKeys)
        if (key == sign.key)
            return shift ? sign.shifted : sign.plain;
    return 0;
}

} // namespace lm::runtime
