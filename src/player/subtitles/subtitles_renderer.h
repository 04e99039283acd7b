#pragma once

#include "foundation/tween/tween_object.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/shape.h"
#include "platform/display/sprite.h"
#include "platform/display/text/text_field.h"
#include "player/subtitles/subtitles_renderer_interface.h"

namespace lm::player {

/// The caption of the lesson bars: the current subtitle's text on a dark rounded plate, centred on the stage. Its
/// origin is the bottom of the text: the plate reaches 20 below it, and everything else lies above.
///
/// It lives inside a bar and starts behind it (y 130), invisible. `show` raises it above the bar, `hide` takes it
/// down; while hidden it follows the subtitles without showing them. A touch handler makes it touchable.
class SubtitlesRenderer : public display::Sprite, public ISubtitlesRenderer {
public:
    using TouchHandler = Callback<Ref<animator::Subtitle>>;

    static constexpr double MaxTextWidth = 1036;
    /// The most lines that the caption shows; a longer text is shown cut, with an ellipsis.
    static constexpr int MostLines = 6;
    static constexpr double ShownY = -100;
    static constexpr double StartY = 130;

    explicit SubtitlesRenderer(TouchHandler touchHandler = {});

    void setActualSubtitle(const Ref<animator::Subtitle>& subtitle) override;
    const Ref<animator::Subtitle>& actualSubtitle() const { return _subtitle; }

    /// The callback runs when the caption has arrived; a later show takes over, and only its callback runs. Show and
    /// hide move y alone: x stays centred for the text shown.
    void show(Callback<> callback = {});
    /// The callback runs once the caption is hidden, at once when it is already; a later one replaces a pending one.
    void hide(Callback<> callback = {});
    bool isHidden() const { return _isHidden; }
    /// Where `show` puts it, in its bar's space: `ShownY` design pixels unless the bar says otherwise. A caption that
    /// is up moves there at once.
    double shownY() const;
    void setShownY(double y);
    bool isHiding() const { return _hideTween && !_hideTween->isComplete(); }

    const display::TextField& textField() const { return *_field; }
    const display::Shape& background() const { return *_background; }
    QSizeF backgroundSize() const { return _backgroundSize; }

protected:
    void onDispose() override;

private:
    bool hasText() const;
    void align();
    void onTouch(display::TouchEvent& event);

    Ref<display::TextField> _field;
    Ref<display::Shape> _background;
    QSizeF _backgroundSize;
    Ref<animator::Subtitle> _subtitle;
    QString _shownText;
    TouchHandler _touchHandler;
    Ref<TweenObject> _hideTween;
    Ref<TweenObject> _showTween;
    Callback<> _hideCallback;
    std::optional<double> _shownY;
    bool _isHidden = false;
};

} // namespace lm::player
