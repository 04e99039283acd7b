#pragma once

#include "platform/display/sprite.h"

namespace lm::kit {
class Label;
}

namespace lm::player {
class PlayerButton;

/// The player bar's speed stepper: slower, the speed as "2x", faster. The buttons halve and double the speed between
/// 0.25 and 8; `setSpeed` takes any value as it is. Every change, also a press at a cap, is reported to
/// `onSpeedChange` before it is shown.
///
/// Its parts are built when it first reaches the stage, which reports and shows 1. Before that `setSpeed` only keeps
/// the value and reports it, and `isEnabled` only keeps the flag.
class PlayerSpeedControl final : public display::Sprite {
public:
    static constexpr double MaxSpeed = 8, MinSpeed = 0.25;

    PlayerSpeedControl();

    Callback<double> onSpeedChange;

    double speed() const { return _speed; }
    void setSpeed(double speed);
    bool isEnabled() const { return _isEnabled; }
    void setIsEnabled(bool isEnabled);
    /// What the label shows.
    QString text() const;

    const Ref<PlayerButton>& btnSlower() const { return _slower; }
    const Ref<PlayerButton>& btnFaster() const { return _faster; }

protected:
    void onDispose() override;

private:
    void build();
    void change(double speed);
    void placeLabel();

    Ref<PlayerButton> _slower, _faster;
    Ref<kit::Label> _label;
    double _speed = 1;
    bool _isEnabled = true;
};

} // namespace lm::player
