#pragma once

#include "platform/core/event_dispatcher.h"
#include "platform/display/input/keyboard_event.h"

#include <QStringList>

#include <map>

namespace lm {

/// Records which keys are held, and can keep chosen keys from every other listener. It listens until it is disposed
/// or dropped.
class KeyListener : public Object {
public:
    /// Ahead of all ordinary listeners.
    static constexpr int Priority = 99999;

    explicit KeyListener(EventDispatcher& dispatcher);

    bool isDown(Key key) const { return _heldKeys.contains(key); }
    bool isDownByChar(const QString& character) const;
    /// The key of the last event, down or up.
    Key keyCode() const { return _lastKey; }

    std::vector<Key> stopPropagationForKeyCodesAndDownEvent;
    std::vector<Key> stopPropagationForKeyCodesAndUpEvent;
    QStringList stopPropagationForCharsAndDownEvent;
    QStringList stopPropagationForCharsAndUpEvent;

protected:
    void onDispose() override;

private:
    void onKeyDown(display::KeyboardEvent& event);
    void onKeyUp(display::KeyboardEvent& event);
    void note(display::KeyboardEvent& event, const std::vector<Key>& stoppedKeys, const QStringList& stoppedCharacters);

    /// Characters are kept by key: a key that goes down as "+" comes up as "=" when Shift is let go first.
    std::map<Key, QString> _heldKeys;
    Key _lastKey = Key::None;
};

} // namespace lm
