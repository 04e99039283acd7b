/*
 * Steps a playback speed by halves and doubles and shows it between two buttons. The presses,
 * setSpeed and the end of build all go through change, which stores the value, reports it and then
 * updates the label. The parts exist only after the first ADDED_TO_STAGE, so methods test _slower
 * or _label before touching them.
 */
#include "player/buttons/player_speed_control.h"

#include "foundation/globals/globals.h"
#include "platform/core/numbers.h"
#include "platform/kit/text/label.h"
#include "player/buttons/player_button.h"
#include "services/lang/term.h"
#include "theme/lumetras_fonts.h"

namespace lm::player {

PlayerSpeedControl::PlayerSpeedControl() {
    once(ADDED_TO_STAGE, this, &PlayerSpeedControl::build);
}

void PlayerSpeedControl::build() {
    _slower =
        addChild(make<PlayerButton>(false, "lpl-player-slower-up", "lpl-player-slower-down", "lpl-player-slower-down"));
    _faster =
        addChild(make<PlayerButton>(false, "lpl-player-faster-up", "lpl-player-faster-down", "lpl-player-faster-down"));
    _slower->setSpeech(term("SPEECH::PLAYER_SLOWER"));
    _faster->setSpeech(term("SPEECH::PLAYER_FASTER"));
    _faster->setX(62);
    // Both buttons are laid out now because placeLabel needs the faster button's width.
    _slower->validate();
    _faster->validate();
    // From 1, slower gives 0.5, 0.25 and then 0.25 again; faster gives 2, 4, 8 and then 8 again.
    // From a set speed of 3, faster gives 6, then 8.
    _slower->on(kit::Button::TRIGGERED, this, [this] { change(std::max(_speed / 2, MinSpeed)); });
    _faster->on(kit::Button::TRIGGERED, this, [this] { change(std::min(_speed * 2, MaxSpeed)); });

    auto format = fonts().consolas34ColorA9A9A9TextFormat;
    format.size = 32 * uiScale();
    _label = addChild(make<kit::Label>());
    _label->textRenderer().setFormat(format);
    _label->textRenderer().setSnapToPixels(true);
    _label->setTouchable(false);
    _label->setY(2 * uiScale());
    setIsEnabled(_isEnabled);
    change(1);
}

void PlayerSpeedControl::setSpeed(double speed) {
    change(speed);
}

void PlayerSpeedControl::change(double speed) {
    _speed = speed;
    // The callback may dispose this control or drop the last outside reference to it. The local
    // reference keeps the object valid until the check below, which then leaves the label alone.
    const auto keptAlive = ref(this);
    onSpeedChange(speed);
    if (!_label || isDisposed())
        return;
    _label->setText(numberText(speed) + "x");
    placeLabel();
}

// Centres the label between x = 0 and the right edge of the faster button. With that button at 62
// and 50 wide, the edge is 112, and a label 50 wide lands at 31. It runs after each text change,
// as the width may differ.
void PlayerSpeedControl::placeLabel() {
    _label->validate();
    const double right = roundHalfUp(_faster->x() + _faster->width());
    _label->setX(std::floor((right - _label->width()) / 2));
}

void PlayerSpeedControl::setIsEnabled(bool isEnabled) {
    _isEnabled = isEnabled;
    if (!_slower)
        return;
    _slower->setIsEnabled(isEnabled);
    _faster->setIsEnabled(isEnabled);
    _label->setAlpha(isEnabled ? 1 : 0.5);
}

QString PlayerSpeedControl::text() const {
    return _label ? _label->text() : QString();
}

void PlayerSpeedControl::onDispose() {
    if (_slower) {
        _slower->offAll(Owner(this));
        _faster->offAll(Owner(this));
    }
    onSpeedChange = nullptr;
    Sprite::onDispose();
}

} // namespace lm::player
