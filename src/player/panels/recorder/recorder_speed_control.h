#pragma once

#include "platform/display/sliced_image.h"
#include "platform/display/sprite.h"
#include "platform/display/text/text_field.h"
#include "theme/palette.h"

namespace lm::player {

class RecorderButton;

/// The colour of the speed and the time on their navy skin: light enough to read from the back of a room.
inline constexpr Rgb RecorderDigitColor = palette::Line;

/// The recorder bar's playback speed: a slower and a faster button under a label such as "2x". The steps double or
/// halve the speed between 0.25 and 8; `setSpeed` takes any value as it is. The buttons and label are made when it
/// first reaches the stage, where it starts at 1.
class RecorderSpeedControl : public display::Sprite {
public:
    static constexpr double Fastest = 8;
    static constexpr double Slowest = 0.25;

    RecorderSpeedControl();

    /// Called with the speed after every step and every `setSpeed`.
    Callback<double> onSpeedChange;

    double speed() const { return _speed; }
    void setSpeed(double value);
    void setIsEnabled(bool enabled);
    /// Null until it reached the stage.
    const Ref<RecorderButton>& slower() const { return _slower; }
    const Ref<RecorderButton>& faster() const { return _faster; }
    const Ref<display::TextField>& label() const { return _label; }

    /// "0.25x", "1x", "8x".
    static QString speedText(double speed);

protected:
    void onDispose() override;

private:
    void build();
    void relabel();

    Ref<display::Scale9Image> _background;
    Ref<RecorderButton> _slower, _faster;
    Ref<display::TextField> _label;
    double _speed = 1;
};

/// The recorder bar's time: minutes, seconds and milliseconds as "01:05:007". Each field is shown on its own: nothing
/// carries into the next, and a value beyond a field's range shows as its largest minutes or as zero.
class RecorderTimeDisplay : public display::Sprite {
public:
    RecorderTimeDisplay();

    void setTime(int minutes, int seconds, int milliseconds);
    /// The text shown, colons included.
    QString text() const;

    static QString fieldsText(int minutes, int seconds, int milliseconds);

private:
    void build();

    Ref<display::Scale9Image> _background;
    std::vector<Ref<display::TextField>> _labels;
};

} // namespace lm::player
