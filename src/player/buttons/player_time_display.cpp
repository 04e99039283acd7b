/*
 * Shows a time as a row of separate labels, placed once in build and afterwards changed only in
 * text, format and visibility. setMilliSeconds and the test clock both go through setTime, which
 * limits the values and pads them with zeros. Before build there are no labels, so setTime drops
 * its values. ItemSeparator is an independent grey bar for layouts.
 */
#include "player/buttons/player_time_display.h"

#include "foundation/globals/globals.h"
#include "foundation/util/texture_manager.h"
#include "platform/display/quad.h"
#include "platform/kit/text/label.h"
#include "theme/lumetras_fonts.h"

#include <QTime>

namespace lm::player {

namespace {

QString twoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

PlayerTimeDisplay::PlayerTimeDisplay() : _format(fonts().consolas34ColorA9A9A9TextFormat) {
    _format.size = 32 * uiScale();
    once(ADDED_TO_STAGE, this, &PlayerTimeDisplay::build);
}

void PlayerTimeDisplay::build() {
    // Negative, so the labels move closer together; truncation keeps whole pixels. A scale of 1.3
    // gives -5.2, which becomes -5.
    const double spacing = std::trunc(-4 * uiScale());
    // The label is validated first so that its width is measured before the next one is placed
    // after it. The order of the addLabel calls is therefore the order from left to right.
    const auto after = [spacing](const Ref<kit::Label>& label) {
        label->validate();
        return label->x() + label->width() + spacing;
    };
    _minutes = addLabel("00", 0);
    _colon = addLabel(":", after(_minutes));
    _seconds = addLabel("00", after(_colon));
    if (_showMilliseconds) {
        _secondColon = addLabel(":", after(_seconds));
        _milliseconds = addLabel("000", after(_secondColon));
    }
    setTime(0, 0, 0);
}

Ref<kit::Label> PlayerTimeDisplay::addLabel(const QString& text, double x) {
    auto label = addChild(make<kit::Label>());
    label->textRenderer().setFormat(_format);
    label->textRenderer().setSnapToPixels(true);
    label->setText(text);
    label->setX(x);
    label->setY(0);
    label->setTouchable(false);
    return label;
}

void PlayerTimeDisplay::setTime(int minutes, int seconds, int milliseconds) {
    if (!_minutes)
        return;
    // Negative values become 0, while values that are too large differ by field: setTime(120, 75,
    // -5) shows 99 minutes, 00 seconds and 000 milliseconds.
    _minutes->setText(twoDigits(minutes > 99 ? 99 : std::max(minutes, 0)));
    _seconds->setText(twoDigits(seconds > 59 ? 0 : std::max(seconds, 0)));
    if (_milliseconds)
        _milliseconds->setText(
            QString::number(milliseconds > 999 ? 0 : std::max(milliseconds, 0)).rightJustified(3, u'0'));
}

// 75007 becomes 1 minute, 15 seconds and 7 milliseconds. Two hours, 7200000, becomes 120 minutes,
// which setTime then shows as 99.
void PlayerTimeDisplay::setMilliSeconds(std::uint32_t milliseconds) {
    setTime(static_cast<int>(milliseconds / 60000), static_cast<int>(milliseconds / 1000 % 60),
            static_cast<int>(milliseconds % 1000));
}

void PlayerTimeDisplay::setShowMilliseconds(bool show) {
    _showMilliseconds = show;
    for (const auto& label : {_secondColon, _milliseconds})
        if (label)
            label->setVisible(show);
}

// The colour is kept in the shared format, which addLabel also uses, so one set before build still
// reaches the labels.
void PlayerTimeDisplay::setColor(Rgb color) {
    _format.color = color;
    for (const auto& label : {_minutes, _colon, _seconds, _secondColon, _milliseconds})
        if (label)
            label->textRenderer().setFormat(_format);
}

// The exchange makes a repeated start harmless: a second call adds no second frame handler.
void PlayerTimeDisplay::startTest() {
    if (std::exchange(_isTesting, true))
        return;
    on(ENTER_FRAME, this, [this] {
        const auto now = QTime::currentTime();
        setTime(now.minute(), now.second(), now.msec());
    });
}

// The readout returns to zero even when no test was running.
void PlayerTimeDisplay::stopTest() {
    if (std::exchange(_isTesting, false))
        off(ENTER_FRAME, Owner(this));
    setTime(0, 0, 0);
}

QString PlayerTimeDisplay::text() const {
    if (!_minutes)
        return {};
    // The colons are written here rather than read from their labels; milliseconds count only when
    // built and currently visible.
    QString shown = _minutes->text() + ":" + _seconds->text();
    if (_milliseconds && _milliseconds->visible())
        shown += ":" + _milliseconds->text();
    return shown;
}

void PlayerTimeDisplay::onDispose() {
    // Takes the frame handler off and still writes to the labels, so it must run before the base
    // class disposes them.
    stopTest();
    Sprite::onDispose();
}

ItemSeparator::ItemSeparator(double width, double height) : _width(width), _height(height) {}

void ItemSeparator::initialize() {
    addChild(TextureManager::getColorImage(_width, _height, 0x999999));
    setSize(_width, _height);
}

// Visibility follows the flag, so a separator that gives up its place in the layout is not drawn
// either.
void ItemSeparator::setIncludeInLayout(bool include) {
    Control::setIncludeInLayout(include);
    setVisible(include);
}

} // namespace lm::player
