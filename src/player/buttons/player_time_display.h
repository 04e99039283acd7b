#pragma once

#include "platform/display/sprite.h"
#include "platform/display/text/text_format.h"
#include "platform/kit/base/control.h"

namespace lm::kit {
class Label;
}

namespace lm::player {

/// A minutes:seconds readout, optionally followed by milliseconds, in the theme's monospace face. The player bar feeds
/// it with `setTime`; the drawing toolbars use it as well, with `setMilliSeconds`, so it knows nothing of either.
///
/// Its labels are built when it first reaches the stage; until then only the colour is kept. Whether it ever shows
/// milliseconds is decided then too: `showMilliseconds` set later only shows or hides what was built.
class PlayerTimeDisplay final : public display::Sprite {
public:
    PlayerTimeDisplay();

    /// Minutes above 99 show as 99, seconds above 59 and milliseconds above 999 as 0, with no carry.
    void setTime(int minutes, int seconds, int milliseconds);
    /// A duration: whole minutes, the seconds within the minute and the milliseconds below the second.
    void setMilliSeconds(std::uint32_t milliseconds);

    bool showMilliseconds() const { return _showMilliseconds; }
    void setShowMilliseconds(bool show);
    Rgb color() const { return _format.color; }
    void setColor(Rgb color);

    /// While on, every frame shows the wall clock's minute, second and millisecond; stopping shows zero.
    void startTest();
    void stopTest();

    /// The texts shown, for tests and for speech: "01:15" or "99:05:007".
    QString text() const;

protected:
    void onDispose() override;

private:
    void build();
    Ref<kit::Label> addLabel(const QString& text, double x);

    display::TextFormat _format;
    bool _showMilliseconds = false;
    bool _isTesting = false;
    Ref<kit::Label> _minutes, _colon, _seconds, _secondColon, _milliseconds;
};

/// A thin grey bar that a layout group can leave out like a button. Its size is in whole pixels, already scaled.
class ItemSeparator final : public kit::Control {
public:
    ItemSeparator(double width, double height);

    void setIncludeInLayout(bool include) override;

protected:
    void initialize() override;

private:
    double _width, _height;
};

} // namespace lm::player
