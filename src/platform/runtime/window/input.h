#pragma once

#include "platform/runtime/window/keys.h"

#include <QPointF>
#include <QString>

#include <variant>

/// Raw input as a window reports it, in the window's logical pixels. The native stage turns it into events; programs
/// listen there, and only tests make these records themselves.
namespace lm::runtime {

struct KeyInput {
    bool isDown = true;
    Key key = Key::None;
    char32_t charCode = 0;
    /// What the key types; empty for shortcuts, dead keys and keys that only steer.
    QString text = {};
    Modifiers modifiers = {};
    KeyLocation location = KeyLocation::Standard;
    bool isRepeat = false;
};

/// Text from an input method or a dead-key sequence.
struct TextInput {
    QString committed;
    /// What is still being composed; it replaces the previous composition.
    QString composition = {};
};

enum class MouseButton { Left, Right, Middle };

struct MouseInput {
    enum class Kind { Move, Down, Up, Wheel, Leave };

    Kind kind = Kind::Move;
    QPointF position = {};
    MouseButton button = MouseButton::Left;
    Modifiers modifiers = {};
    /// In lines, three to a notch; positive away from the user.
    int wheelDelta = 0;
};

struct TouchInput {
    enum class Kind { Begin, Move, End, Cancel };

    Kind kind = Kind::Begin;
    /// 1 or more; 0 is the mouse.
    int id = 1;
    QPointF position = {};
};

using Input = std::variant<KeyInput, TextInput, MouseInput, TouchInput>;

} // namespace lm::runtime
