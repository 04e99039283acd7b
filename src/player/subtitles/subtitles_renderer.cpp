#include "player/subtitles/subtitles_renderer.h"

#include "controls/text/fit_text.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "foundation/util/string_util.h"
#include "platform/display/animation/transitions.h"
#include "platform/display/stage.h"
#include "theme/lumetras_fonts.h"

namespace lm::player {

using display::TouchEvent;

SubtitlesRenderer::SubtitlesRenderer(TouchHandler touchHandler) : _touchHandler(std::move(touchHandler)) {
    _background = addChild(make<display::Shape>());
    _field = make<display::TextField>(QString(), display::TextFormat{.font = LumetrasFonts::myriadRegular,
                                                                     .size = 34 * uiScale(),
                                                                     .color = 0xFFFFFF,
                                                                     .align = display::TextAlign::Center});
    setVisible(false);
    setY(StartY * uiScale());
    setTouchable(bool(_touchHandler));
    if (_touchHandler)
        on(TouchEvent::TOUCH, this, &SubtitlesRenderer::onTouch);
    on(ADDED_TO_STAGE, this, [this] {
        stage()->on(display::Stage::RESIZE, this, &SubtitlesRenderer::align);
        align();
    });
    on(REMOVED_FROM_STAGE, this, [this] { stage()->off(display::Stage::RESIZE, this); });
}

bool SubtitlesRenderer::hasText() const {
    return _subtitle && !StringUtil::isEmpty(_subtitle->text);
}

void SubtitlesRenderer::setActualSubtitle(const Ref<animator::Subtitle>& subtitle) {
    _subtitle = subtitle;
    if (!hasText()) {
        setVisible(false);
        if (_field->parent())
            removeChild(_field);
        return;
    }
    if (_subtitle->text != _shownText || !_field->parent()) {
        addChild(_field);
        _shownText = _subtitle->text;
        // Only what the caption can show is set into lines: a subtitle of a file may be of any length, and it stays
        // whole in the lesson. A line break typed at the end of the text (Enter, where Shift+Enter ends the
        // editing) shows nothing, and must not make the box a line taller.
        const double widest = MaxTextWidth * uiScale();
        const display::TextRoom room{MostLines, display::charactersAcross(widest, _field->fontSize()), true};
        _field->setY(0);
        fitToLines(*_field, display::shownPart(_shownText, room).trimmed(), widest, MostLines);
    }
    align();
    setVisible(!_isHidden);
}

void SubtitlesRenderer::align() {
    if (!stage())
        return;
    const double margin = 20 * uiScale();
    _field->setPosition(margin, -_field->height());
    _backgroundSize = {_field->width() + 2 * margin, _field->height() + 2 * margin};
    _background->clear();
    _background->fillRoundedRect({0, _field->y() - margin, _backgroundSize.width(), _backgroundSize.height()},
                                 16 * uiScale(), 0x000000, 0.7);
    setX(std::floor((stage()->stageWidth() - _backgroundSize.width()) / 2));
}

void SubtitlesRenderer::show(Callback<> callback) {
    _isHidden = false;
    // The text may have been edited while the caption was down: it comes up with the text as it is now.
    setActualSubtitle(_subtitle);
    if (_hideTween) {
        disposeAndClear(_hideTween);
        _hideCallback = {};
    }
    // Only y moves: x is the centre, which the caption keeps for the text it shows, also while it glides. A show
    // that is under way gives way to this one, whose callback is then the one called.
    disposeAndClear(_showTween);
    _showTween = TweenUtil::animate(this, "y", std::trunc(shownY()), 0.4, TweenHandler(callback), 0ms,
                                    display::transitions::EASE_OUT_BACK);
}

double SubtitlesRenderer::shownY() const {
    return _shownY.value_or(ShownY * uiScale());
}

void SubtitlesRenderer::setShownY(double y) {
    if (_shownY == y)
        return;
    _shownY = y;
    if (_isHidden || isHiding())
        return;
    disposeAndClear(_showTween);
    setY(std::trunc(y));
}

void SubtitlesRenderer::hide(Callback<> callback) {
    _hideCallback = std::move(callback);
    if (isHiding())
        return;
    if (_isHidden) {
        std::exchange(_hideCallback, {})();
        return;
    }
    if (_showTween)
        disposeAndClear(_showTween);
    _hideTween = TweenUtil::animate(this, "y", std::trunc(2 * height()), 0.4,
                                    {this,
                                     [this](Ref<Object>) {
                                         _hideTween = nullptr;
                                         setVisible(false);
                                         _isHidden = true;
                                         std::exchange(_hideCallback, {})();
                                     }},
                                    0ms, display::transitions::EASE_OUT_BACK);
}

void SubtitlesRenderer::onTouch(TouchEvent& event) {
    const auto touch = event.touchOn(this, display::TouchPhase::Ended);
    if (!touch || touch->isCancelled || !hitTest(touch->locationIn(this)))
        return;
    _touchHandler(_subtitle);
}

void SubtitlesRenderer::onDispose() {
    disposeAndClear(_hideTween);
    disposeAndClear(_showTween);
    _touchHandler = {};
    _hideCallback = {};
    _field->dispose();
    display::Sprite::onDispose();
}

} // namespace lm::player
