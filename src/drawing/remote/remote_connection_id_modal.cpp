/*
 * Shows this device's connection id on a rolling four-digit counter. The id is requested through
 * the notification bus during construction, while the counter starts only once the panel is on the
 * stage, so the answer may come before or after that; `_answer` and `_hasCounter` join the two
 * paths. Timed steps then roll each digit until it meets its digit of the id. A successful
 * connection fades the panel out and disposes it, whereas the Cancel button only sends a
 * notification.
 */
#include "drawing/remote/remote_connection_id_modal.h"

#include "controls/buttons/text_button.h"
#include "drawing/remote/remote_panel_parts.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/quad.h"
#include "platform/display/shape.h"
#include "platform/display/text/text_field.h"
#include "platform/runtime/window/cursors.h"
#include "platform/runtime/window/window.h"
#include "services/lang/message.h"
#include "services/lang/word.h"
#include "theme/lumetras_fonts.h"

#include <QRandomGenerator>

namespace lm {
namespace {

// In unscaled units, multiplied by uiScale() wherever it is used.
constexpr QSizeF BoxSize{720, 392};

// `period` is the time between two steps of a digit, and `delay` is added once before the first.
// The thousands so move first after 600 ms and then every 200 ms, the units after 110 ms and then
// every 10 ms.
struct DigitTiming {
    Millis period;
    Millis delay;
};
/// From the thousands to the units: the further right, the faster.
constexpr DigitTiming timings[4] = {{200ms, 400ms}, {120ms, 300ms}, {60ms, 200ms}, {10ms, 100ms}};

} // namespace

RemoteConnectionIdModal::RemoteConnectionIdModal() : id(QString::number(QRandomGenerator::global()->bounded(9999))) {
    const double u = uiScale();
    setAlpha(0);
    _backdrop = addChild(remote::makeBackdrop());
    _box = addChild(remote::makeBox(BoxSize * u));
    _heading = _box->addChild(make<display::TextField>(
        (BoxSize.width() - 60) * u, 110 * u, Message::PLEASE_CONNECT_WITH_NUMBER(),
        LumetrasFonts::format(40 * u, remote::HeadingColor, false, display::TextAlign::Center)));
    _heading->setWordWrap(true);
    _heading->setVerticalAlign(display::VerticalAlign::Center);
    _digits = _box->addChild(make<display::TextField>(
        BoxSize.width() * u, 70 * u, id, LumetrasFonts::format(48 * u, 0x303B50, true, display::TextAlign::Center)));
    _cancel = _box->addChild(make<TextButton>(Word::CANCEL()));
    _cancel->setFontSize(48 * u);
}

void RemoteConnectionIdModal::construct() {
    IRemoteIdPanel::construct();
    const Callback<QString> answerWith{this, &RemoteConnectionIdModal::answer};
    NotificationCenter::dispatchEvent(this, NotificationCenter::RC_GENERATE_CONNECTION_ID, answerWith);
    _cancel->on(kit::Button::TRIGGERED, this, &RemoteConnectionIdModal::cancel);
    NotificationCenter::addEventListener(NotificationCenter::RC_ON_CONNECTION_SUCCESS, this,
                                         &RemoteConnectionIdModal::closeAnimated);
    once(ADDED_TO_STAGE, this, &RemoteConnectionIdModal::start);
}

void RemoteConnectionIdModal::start() {
    stelkStage().on(display::Stage::RESIZE, this, &RemoteConnectionIdModal::layOut);
    layOut();
    TweenUtil::fade(this, 1, remote::FadeSeconds);
    _hasCounter = true;
    for (int i = 0; i < 4; ++i)
        startSequence(i, timings[i].delay + timings[i].period);
    // An answer that came before the counter existed is taken now.
    if (_answer)
        settleOn(*_answer);
}

void RemoteConnectionIdModal::layOut() {
    const QSizeF area = stelkStage().stageSize();
    _backdrop->setSize(area.width(), area.height());
    remote::centreOnStage(*_box);
    const double u = uiScale();
    _cancel->validate();
    _heading->setPosition(30 * u, 20 * u);
    _digits->setPosition(0, std::floor((BoxSize.height() * u - _digits->height()) / 2));
    _cancel->setPosition(std::floor((BoxSize.width() * u - _cancel->width()) / 2),
                         std::floor(BoxSize.height() * u - _cancel->height() - 40 * u));
}

// Adds a sequence to the digit without stopping one already under way, so after an answer a digit
// can be stepped by two at once: the one from start() and the one from settleOn().
void RemoteConnectionIdModal::startSequence(int index, Millis delay) {
    ++_counter[index].running;
    after(delay, [this, index] { step(index); });
}

// Each sequence ends by itself when its own step lands on `end`. With `end` 3 and two sequences,
// the first to reach 3 stops, and the other rolls on through 4 to 9 and 0 to 2 before it stops on
// 3 too. Until an answer sets `end`, the digit rolls without limit.
void RemoteConnectionIdModal::step(int index) {
    Digit& digit = _counter[index];
    digit.value = (digit.value + 1) % 10;
    showDigits();
    if (digit.end && digit.value == *digit.end)
        --digit.running;
    else
        after(timings[index].period, [this, index] { step(index); });
}

void RemoteConnectionIdModal::showDigits() {
    QString text;
    for (const Digit& digit : _counter)
        text += QString::number(digit.value);
    _digits->setText(text);
}

QString RemoteConnectionIdModal::shownDigits() const {
    return _digits->text();
}

// Showing the right digit is not enough: a sequence still running would move it on, so the count
// must be zero as well.
bool RemoteConnectionIdModal::hasSettled() const {
    return std::ranges::all_of(_counter, [](const Digit& digit) { return digit.end && digit.running == 0; });
}

void RemoteConnectionIdModal::answer(const QString& text) {
    id = text;
    _answer = text;
    if (_hasCounter)
        settleOn(text);
}

void RemoteConnectionIdModal::settleOn(const QString& text) {
    for (int i = 0; i < 4; ++i) {
        // A missing or non-digit character counts as 0, so "42" settles as 4200.
        const QChar character = i < text.size() ? text[i] : QChar();
        _counter[i].end = character.isDigit() ? character.digitValue() : 0;
        startSequence(i, timings[i].period);
    }
}

void RemoteConnectionIdModal::cancel() {
    NotificationCenter::dispatchEvent(this, NotificationCenter::RC_CANCEL);
    // With touches off, the button cannot send a second cancel while the panel waits to be closed.
    _cancel->setTouchable(false);
    runtime::mainWindow().setCursor(runtime::cursors::ARROW);
}

void RemoteConnectionIdModal::closeAnimated() {
    // The success event and the panel's opener may both ask for the close; only the first call
    // starts the fade that disposes the panel.
    if (std::exchange(_isClosing, true))
        return;
    TweenUtil::fade(this, 0, remote::FadeSeconds, {this, [this] {
                                                       removeFromParent();
                                                       dispose();
                                                   }});
}

void RemoteConnectionIdModal::onDispose() {
    _hasCounter = false;
    NotificationCenter::bus().offAll(this);
    IRemoteIdPanel::onDispose();
}

} // namespace lm
