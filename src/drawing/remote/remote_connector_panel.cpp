/*
 * Takes a four-digit id, sends it as a connection request and waits for the outcome. Two views lie
 * on one backdrop, the entry and the waiting picture, and connect() and showError() cross-fade
 * between them. Keys change `_text`, from which the field and the enabled state of the buttons are
 * refreshed. `_request` delays the sending and `_timeout` limits the wait; the answer comes back
 * through the notification bus. Success and cancel both end in closeAnimated(), which fades the
 * panel out and disposes it.
 */
#include "drawing/remote/remote_connector_panel.h"

#include "controls/buttons/icon_buttons.h"
#include "dialogs/modals/dialog_parts.h"
#include "drawing/remote/remote_panel_parts.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "input/keyboard/ui_keyboard.h"
#include "platform/core/errors.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/image.h"
#include "platform/display/quad.h"
#include "platform/display/shape.h"
#include "platform/display/text/text_field.h"
#include "platform/runtime/window/cursors.h"
#include "platform/runtime/window/window.h"
#include "services/lang/message.h"
#include "services/lang/word.h"
#include "theme/lumetras_fonts.h"
#include "theme/textures.h"

namespace lm {
namespace {

// Passed by show() to the constructor, which throws for another value, so a plain default
// construction fails.
constexpr int ShowLock = 0x52434F4E;
constexpr QSizeF BoxSize{840, 476};
constexpr QSizeF FrameSize{420, 100};
constexpr double StepFade = 0.15;
constexpr double DotRadius = 12;
// Start times 150 ms apart make the dots pulse one after another, like a wave from the tablet to
// the server.
constexpr Millis dotDelays[4] = {50ms, 200ms, 350ms, 500ms};

} // namespace

Ref<RemoteConnectorPanel> RemoteConnectorPanel::show() {
    return stelkStage().addChild(make<RemoteConnectorPanel>(ShowLock));
}

RemoteConnectorPanel::RemoteConnectorPanel(int lock) {
    if (lock != ShowLock)
        throw Error("Please use RemoteConnectorPanel.show() to open the modal!");
    const double u = uiScale();
    setAlpha(0);
    _backdrop = addChild(remote::makeBackdrop());

    // Entering the id.
    _entry = addChild(make<display::Sprite>());
    _entryBox = _entry->addChild(remote::makeBox(BoxSize * u));
    _frame = _entryBox->addChild(remote::makeBox(FrameSize * u));
    _field = _frame->addChild(
        make<display::TextField>(FrameSize.width() * u, FrameSize.height() * u, "",
                                 LumetrasFonts::format(48 * u, 0x303B50, true, display::TextAlign::Center)));
    _field->setVerticalAlign(display::VerticalAlign::Center);
    _heading = _entryBox->addChild(make<display::TextField>(
        FrameSize.width() * u, 120 * u, Message::INSERT_REMOTE_CONNECTION_ID(),
        LumetrasFonts::format(32 * u, remote::HeadingColor, false, display::TextAlign::Center)));
    _heading->setWordWrap(true);
    _heading->setVerticalAlign(display::VerticalAlign::Top);
    _connect =
        dialog::addButton(*_entryBox, dialog::Tone::Yellow, Word::CONNECT().toUpper(), {}, dialog::Width::FitsLabel);
    _cancel = dialog::addButton(*_entryBox, dialog::Tone::Red, Word::CANCEL().toUpper(), {}, dialog::Width::FitsLabel);
    _keyboard = _entryBox->addChild(make<UIKeyboard>());
    _keyboard->paddingHorizontal = toInt(10 * u);
    _keyboard->paddingVertical = toInt(10 * u);
    _keyboard->setController(make<KeyboardLayout_SIMPLE_NUMERIC>());
    // Typed digits enter the id like their keys; anything else typed is passed on, and ignored.
    _keyboard->setDispatchHardKeyboardEvents(true);

    // Waiting for the answer.
    _waiting = addChild(make<display::Sprite>());
    // The waiting view starts both transparent and invisible, the state to which showError()
    // returns it; isWaiting() checks both.
    _waiting->setAlpha(0);
    _waiting->setVisible(false);
    _waitingBox = _waiting->addChild(remote::makeBox(BoxSize * u));
    _tablet = _waitingBox->addChild(make<display::Image>(Textures::named("remote-tablet")));
    _server = _waitingBox->addChild(make<display::Image>(Textures::named("remote-server")));
    for (const auto& picture : {_tablet, _server})
        picture->setColor(remote::PictureColor);
    for (int i = 0; i < 4; ++i) {
        const auto dot = _waitingBox->addChild(make<display::Shape>());
        dot->fillCircle({DotRadius * u, DotRadius * u}, DotRadius * u, remote::PictureColor);
        dot->setAlpha(0);
        _dots.push_back(dot);
    }
    _close = _waitingBox->addChild(make<IconButton>("white-x-close"));
    _close->setColor(remote::PictureColor);
}

void RemoteConnectorPanel::construct() {
    Sprite::construct();
    _connect->on(kit::Button::TRIGGERED, this, &RemoteConnectorPanel::connect);
    _cancel->on(kit::Button::TRIGGERED, this, &RemoteConnectorPanel::cancel);
    // The cross in the waiting view and the Cancel button in the entry view share one handler, so
    // leaving has the same effect from either.
    _close->on(kit::Button::TRIGGERED, this, &RemoteConnectorPanel::cancel);
    _keyboard->on(SoftKeyboardEvent::KEY_TRIGGERED, this, &RemoteConnectorPanel::onKey);
    NotificationCenter::addEventListener(NotificationCenter::RC_ON_CONNECTION_SUCCESS, this,
                                         &RemoteConnectorPanel::closeAnimated);
    NotificationCenter::addEventListener(NotificationCenter::RC_ON_CONNECTION_ERROR, this,
                                         &RemoteConnectorPanel::onError);
    once(ADDED_TO_STAGE, this, &RemoteConnectorPanel::onStage);
    // Nothing is typed yet, so this disables Connect, delete and clear from the start.
    updateKeys();
}

void RemoteConnectorPanel::onStage() {
    stelkStage().on(display::Stage::RESIZE, this, &RemoteConnectorPanel::layOut);
    layOut();
    after(10ms, &RemoteConnectorPanel::layOut);
    TweenUtil::fade(this, 1, remote::FadeSeconds);
    // Must be set before the first fade ends, as blink() checks it there to decide whether to go
    // on. The dots pulse from here on, even while the waiting view is hidden.
    _dotsRun = true;
    for (int i = 0; i < 4; ++i)
        after(dotDelays[i], [this, i] { blink(i, 1); });
}

void RemoteConnectorPanel::layOut() {
    const double u = uiScale();
    const QSizeF area = stelkStage().stageSize();
    _backdrop->setSize(area.width(), area.height());
    remote::centreOnStage(*_entryBox);
    remote::centreOnStage(*_waitingBox);
    const double pad = 40 * u;
    const QSizeF box = BoxSize * u;
    _keyboard->setPosition(std::floor(box.width() - _keyboard->width() - pad),
                           std::floor((box.height() - _keyboard->height()) / 2));
    const double left = pad;
    // The buttons are validated before their sizes are read, since Connect's height sets the row
    // and its width places Cancel beside it.
    _connect->validate();
    _cancel->validate();
    _close->validate();
    _heading->setPosition(left, pad);
    // Room for three lines, so that an error text moves nothing.
    _frame->setPosition(left, std::floor(pad + 145 * u));
    const double buttonsTop = std::floor(box.height() - pad - _connect->height());
    _connect->setPosition(left, buttonsTop);
    _cancel->setPosition(std::floor(left + _connect->width() + 20 * u), buttonsTop);

    _tablet->setPosition(pad * 2, std::floor((box.height() - _tablet->height()) / 2));
    _server->setPosition(std::floor(box.width() - pad * 2 - _server->width()),
                         std::floor((box.height() - _server->height()) / 2));
    const double gapStart = _tablet->x() + _tablet->width();
    // Four dots divide the space between the pictures into five equal parts. With the tablet
    // ending at 200 and the server starting at 600, the gap is 80 and the dot centres fall at 280,
    // 360, 440 and 520; the radius is taken off because a position is the dot's top left corner.
    const double gap = (_server->x() - gapStart) / 5;
    for (int i = 0; i < 4; ++i)
        _dots[i]->setPosition(std::floor(gapStart + gap * (i + 1) - DotRadius * u),
                              std::floor((box.height() / 2) - DotRadius * u));
    _close->setPosition(std::floor(box.width() - _close->width() - 10 * u), std::floor(10 * u));
}

// Handles clear, delete and typing, then refreshes field and buttons from `_text`. A key without a
// character is judged by its command, and input past the fourth digit is dropped. Deleting from an
// empty text leaves it empty.
void RemoteConnectorPanel::onKey(const SoftKeyboardEvent& event) {
    if (event.isClear()) {
        _text.clear();
    } else if (event.command == "delete") {
        _text.chop(1);
    } else {
        const QString typed = !event.character.isEmpty() ? event.character : event.command;
        // Only digits make an id.
        if (_text.size() < 4 && typed.size() == 1 && typed.front().isDigit())
            _text += typed;
    }
    _field->setText(_text);
    updateKeys();
}

void RemoteConnectorPanel::updateKeys() {
    // A layout may lack one of these keys, hence the null check.
    for (const char* command : {"delete", "clear"})
        if (KeyController* key = _keyboard->getKeyByCommand(command))
            key->setIsEnabled(!_text.isEmpty());
    _connect->setIsEnabled(_text.size() == 4);
}

// Also true during the fade back to the entry, until the waiting view is fully transparent.
bool RemoteConnectorPanel::isWaiting() const {
    return _waiting->visible() && _waiting->alpha() > 0;
}

// Swaps the views first and sends the id only after REQUEST_DELAY. The 150 ms cross-fade is over
// well before the 500 ms have passed, and a cancel within that time means that no request is sent.
void RemoteConnectorPanel::connect() {
    if (_text.size() != 4)
        return;
    _waiting->setVisible(true);
    TweenUtil::fade(_entry, 0, StepFade);
    TweenUtil::fade(_waiting, 1, StepFade);
    _request.cancel();
    _request = after(REQUEST_DELAY, &RemoteConnectorPanel::request);
}

void RemoteConnectorPanel::request() {
    NotificationCenter::dispatchEvent(this, NotificationCenter::RC_CONNECT_WITH_ID, _text);
    _timeout.cancel();
    // Silence is reported as code 1, like a failed connection. Counted from pressing Connect, the
    // wait lasts about 10.5 s, the request delay included.
    _timeout = after(TIMEOUT, [this] { showError(1); });
}

void RemoteConnectorPanel::onError(NotificationEvent& event) {
    const int* code = event.data<int>();
    // An event without an int counts as code 0, which brings the entry back with its heading
    // unchanged.
    showError(code ? *code : 0);
}

// Code 1 stands for a failed connection and 2 for a wrong id; other codes leave the heading as it
// is. `_text` is kept, so the user can correct the id or press Connect again at once.
void RemoteConnectorPanel::showError(int code) {
    _timeout.cancel();
    if (code == 1 || code == 2) {
        _heading->setText(code == 1 ? Message::REMOTE_CONNECTION_ERROR() : Message::REMOTE_CONNECTION_WRONG_ID());
        _heading->setColor(remote::ErrorColor);
    }
    TweenUtil::fade(_entry, 1, StepFade);
    TweenUtil::fade(_waiting, 0, StepFade, {this, [this] { _waiting->setVisible(false); }});
}

void RemoteConnectorPanel::cancel() {
    if (_isClosing)
        return;
    // Neither the pending request nor its time-out may act once the user has gone.
    _request.cancel();
    _timeout.cancel();
    // Closing comes before the RC_CANCEL dispatch: by then the panel has left the bus and
    // `_isClosing` is set, so whatever the event triggers cannot reach it through its listeners or
    // cancel it twice.
    closeAnimated();
    _cancel->setTouchable(false);
    _close->setTouchable(false);
    _dotsRun = false;
    runtime::mainWindow().setCursor(runtime::cursors::ARROW);
    NotificationCenter::dispatchEvent(this, NotificationCenter::RC_CANCEL);
}

// Each finished fade starts the opposite one, between full opacity and 0.1, so a dot pulses every
// 0.8 s. Clearing `_dotsRun` lets the current fade finish and starts no other.
void RemoteConnectorPanel::blink(int index, double towards) {
    TweenUtil::fade(_dots[index], towards, remote::FadeSeconds, {this, [this, index, towards] {
                                                                     if (_dotsRun)
                                                                         blink(index, towards > 0.5 ? 0.1 : 1);
                                                                 }});
}

void RemoteConnectorPanel::closeAnimated() {
    if (std::exchange(_isClosing, true))
        return;
    _request.cancel();
    _timeout.cancel();
    // Leaving the bus now, not at disposal, keeps a late error from bringing the entry back during
    // the fade.
    NotificationCenter::bus().offAll(this);
    TweenUtil::fade(this, 0, remote::FadeSeconds, {this, [this] {
                                                       removeFromParent();
                                                       dispose();
                                                   }});
}

void RemoteConnectorPanel::onDispose() {
    // After a success this is what stops the dots, since only cancel() clears the flag earlier.
    _dotsRun = false;
    NotificationCenter::bus().offAll(this);
    Sprite::onDispose();
}

} // namespace lm
