/*
 * Shows the playback speed with its two step buttons, and the time, as two separate sprites. Both
 * make their background at once and the rest in build, on first reaching the stage; until then
 * setTime and setIsEnabled do nothing, and setSpeed changes the value without a label to show it.
 * Button steps and outside calls meet in setSpeed, which stores the speed, reports it and then
 * redraws the label.
 */
#include "player/panels/recorder/recorder_speed_control.h"

#include "foundation/globals/globals.h"
#include "player/panels/recorder/recorder_button.h"
#include "services/lang/term.h"
#include "theme/lumetras_fonts.h"
#include "theme/textures.h"

namespace lm::player {

namespace {

// The format is taken by value, so setting the colour leaves the theme's shared format alone. The
// field sizes itself to its text, and the callers rely on that width to centre it or to place the
// next field.
Ref<display::TextField> makeLabel(display::TextFormat format, const QString& text) {
    format.color = RecorderDigitColor;
    const auto field = make<display::TextField>(text, format);
    field->setAutoSize(display::AutoSize::Both);
    field->setWordWrap(false);
    field->setTouchable(false);
    return field;
}

} // namespace

RecorderSpeedControl::RecorderSpeedControl() {
    _background = addChild(make<display::Scale9Image>(textures().recordButtonUp, uiScale()));
    _background->setSize(178 * uiScale(), 54 * uiScale());
    // Runs once, so taking the control off the stage and adding it again does not build a second
    // set of buttons.
    once(ADDED_TO_STAGE, this, &RecorderSpeedControl::build);
}

void RecorderSpeedControl::build() {
    const auto button = [this](const QString& kind) {
        const auto b = addChild(make<RecorderButton>("lpl-recorder-" + kind + "-up", "lpl-recorder-" + kind + "-down",
                                                     "lpl-recorder-" + kind + "-hover"));
        b->setSkinSize(90 * uiScale(), 38 * uiScale());
        b->setSize(90 * uiScale(), 38 * uiScale());
        b->setMinTouchSize(0, 50);
        b->setY(_background->height() - 2);
        // Validated here so that the width is settled before it places the second button.
        b->validate();
        return b;
    };
    _slower = button("slower");
    _faster = button("faster");
    _slower->setSpeech(term("SPEECH::PLAYER_SLOWER"));
    _faster->setSpeech(term("SPEECH::PLAYER_FASTER"));
    // The buttons overlap by 2: at scale 1 the faster one starts at 88 and ends at 178, flush with
    // the background.
    _faster->setX(_slower->width() - 2);
    // From 1 the steps down are 0.5 and 0.25, where it stays. A speed of 3 set from outside steps
    // up to 6 and then to 8. A press at the limit still reports the speed.
    _slower->on(kit::Button::TRIGGERED, this, [this] { setSpeed(std::max(Slowest, _speed / 2)); });
    _faster->on(kit::Button::TRIGGERED, this, [this] { setSpeed(std::min(Fastest, _speed * 2)); });
    _label = addChild(makeLabel(fonts().consolas34ColorA9A9A9TextFormat, {}));
    // Replaces a speed set before the control reached the stage, and reports the 1 to
    // onSpeedChange.
    setSpeed(1);
}

QString RecorderSpeedControl::speedText(double speed) {
    return numberText(speed) + "x";
}

void RecorderSpeedControl::setSpeed(double value) {
    _speed = value;
    onSpeedChange(_speed);
    // Reads _speed again after the callback, so if the callback set another speed, the label shows
    // that one.
    relabel();
}

void RecorderSpeedControl::relabel() {
    if (!_label)
        return;
    // The text goes in first, because the centring below needs the new width.
    _label->setText(speedText(_speed));
    _label->setPosition(std::floor((_background->width() - _label->width()) / 2),
                        std::floor((_background->height() - _label->height()) / 2));
}

void RecorderSpeedControl::setIsEnabled(bool enabled) {
    if (!_slower)
        return;
    _slower->setIsEnabled(enabled);
    _faster->setIsEnabled(enabled);
    // The label copies the opacity the button gave its icon, so the two dim together.
    _label->setAlpha(_faster->icons().normal ? _faster->icons().normal->alpha() : (enabled ? 1 : 0.5));
}

void RecorderSpeedControl::onDispose() {
    onSpeedChange = {};
    _background->dispose();
    display::Sprite::onDispose();
}

RecorderTimeDisplay::RecorderTimeDisplay() {
    _background = addChild(make<display::Scale9Image>(textures().recordButtonUp, uiScale()));
    _background->setSize(270 * uiScale(), 90 * uiScale());
    once(ADDED_TO_STAGE, this, &RecorderTimeDisplay::build);
}

void RecorderTimeDisplay::build() {
    const auto& format = fonts().consolas40Color6D6E71TextFormat;
    double x = 18 * uiScale();
    // Digits land at indices 0, 2 and 4, colons at 1 and 3, and setTime relies on that order. The
    // fields are not moved later, which works because fieldsText keeps the digit counts at two,
    // two and three.
    for (const QString& text : {"00", ":", "00", ":", "000"}) {
        const auto field = addChild(makeLabel(format, text));
        field->setPosition(x, std::floor((_background->height() - field->height()) / 2) + 2 * uiScale());
        x = field->x() + field->width() - 4 * uiScale();
        _labels.push_back(field);
    }
    setTime(0, 0, 0);
}

// Minutes stop at 99, while seconds above 59 and milliseconds above 999 become zero, as do
// negative values: 120, 75 and 1200 give "99:00:000".
QString RecorderTimeDisplay::fieldsText(int minutes, int seconds, int milliseconds) {
    const auto padded = [](int value, int digits) { return QString::number(value).rightJustified(digits, '0'); };
    return padded(std::clamp(minutes, 0, 99), 2) + ":" + padded(seconds > 59 ? 0 : std::max(seconds, 0), 2) + ":" +
           padded(milliseconds > 999 ? 0 : std::max(milliseconds, 0), 3);
}

void RecorderTimeDisplay::setTime(int minutes, int seconds, int milliseconds) {
    if (_labels.size() < 5)
        return;
    const QStringList fields = fieldsText(minutes, seconds, milliseconds).split(':');
    _labels[0]->setText(fields[0]);
    _labels[2]->setText(fields[1]);
    _labels[4]->setText(fields[2]);
}

QString RecorderTimeDisplay::text() const {
    QString text;
    for (const auto& label : _labels)
        text += label->text();
    return text;
}

} // namespace lm::player
