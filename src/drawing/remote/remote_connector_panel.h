#pragma once

#include "platform/display/sprite.h"

namespace lm::display {
class Image;
class Quad;
class Shape;
class TextField;
} // namespace lm::display

namespace lm {

class IconButton;
class LMButton;
class NotificationEvent;
class SoftKeyboardEvent;
class UIKeyboard;

/// On the controlling device: the user types the other device's four-digit id, presses Connect and waits while the
/// remote-connection service tries; an error or 10 s without an answer bring the entry back with the reason.
///
/// Open it with `show`. It closes itself on success and on cancel.
class RemoteConnectorPanel : public display::Sprite {
public:
    static constexpr Millis REQUEST_DELAY = 500ms;
    static constexpr Millis TIMEOUT = 10s;

    /// Puts a new panel on top of the whole stage.
    static Ref<RemoteConnectorPanel> show();
    /// Throws unless `show` makes it.
    explicit RemoteConnectorPanel(int lock = 0);

    void closeAnimated();
    /// Gives up the attempt and closes, as Cancel does; nothing once the panel is closing, after a success too.
    void cancel();
    bool isClosing() const { return _isClosing; }

    const QString& enteredText() const { return _text; }
    bool isWaiting() const;
    display::TextField& heading() const { return *_heading; }
    UIKeyboard& keyboard() const { return *_keyboard; }
    LMButton& connectButton() const { return *_connect; }
    LMButton& cancelButton() const { return *_cancel; }
    IconButton& closeButton() const { return *_close; }

protected:
    void construct() override;
    void onDispose() override;

private:
    void onStage();
    void layOut();
    void onKey(const SoftKeyboardEvent& event);
    void updateKeys();
    void connect();
    void request();
    void onError(NotificationEvent& event);
    void showError(int code);
    void blink(int index, double towards);

    Ref<display::Quad> _backdrop;
    Ref<display::Sprite> _entry;
    Ref<display::Sprite> _entryBox;
    Ref<display::Sprite> _frame;
    Ref<display::TextField> _field;
    Ref<display::TextField> _heading;
    Ref<LMButton> _connect;
    Ref<LMButton> _cancel;
    Ref<UIKeyboard> _keyboard;
    Ref<display::Sprite> _waiting;
    Ref<display::Sprite> _waitingBox;
    Ref<display::Image> _tablet;
    Ref<display::Image> _server;
    std::vector<Ref<display::Shape>> _dots;
    Ref<IconButton> _close;
    QString _text;
    Timer _request;
    Timer _timeout;
    bool _dotsRun = false;
    bool _isClosing = false;
};

} // namespace lm
