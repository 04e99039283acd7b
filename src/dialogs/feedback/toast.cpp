/*
 * Keeps one toast for the whole program, made by the first message and disposed when no message is
 * left. Pushing, removing and clicking all change the queue and then call refresh(), which shows
 * the first entry that isn't empty or fades the toast out. A message pushed during that fade-out
 * turns it back into a fade-in on the same toast.
 */
#include "dialogs/feedback/toast.h"

#include "foundation/globals/globals.h"
#include "foundation/globals/shell_state.h"
#include "foundation/tween/tween.h"
#include "platform/core/global.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/native_stage.h"
#include "platform/display/shape.h"
#include "platform/display/text/shown_text.h"
#include "platform/display/text/text_field.h"
#include "theme/lumetras_fonts.h"

namespace lm {
namespace {

// Window pixels: the toast does not follow the UI scale.
constexpr QSizeF BoxSize{500, 100};
constexpr double Margin = 10;
constexpr double LargestFontSize = 19; // Three lines fit.

Global<Weak<Toast>> toast;

} // namespace

int Toast::pushMessage(const QString& message) {
    if (!toast)
        toast = nativeStage().addChild(make<Toast>());
    toast->_queue << message;
    toast->refresh();
    // The id is the index in the queue, which holds because entries are emptied and not taken out.
    return static_cast<int>(toast->_queue.size()) - 1;
}

void Toast::removeMessage(int id) {
    if (!toast)
        return;
    if (id >= 0 && id < toast->_queue.size())
        toast->_queue[id].clear();
    toast->refresh();
}

Toast::Toast() {
    setAlpha(0);
    on(display::MouseEvent::CLICK, this, [this] { removeMessage(_shown); });
    nativeStage().on(display::Stage::RESIZE, this, &Toast::place);
}

void Toast::refresh() {
    // Each call replaces the pending check, so several early messages share a single 100 ms poll.
    _readinessCheck.cancel();
    if (!shellState().isGpuStageReady) {
        _readinessCheck = after(100ms, &Toast::refresh);
        return;
    }
    const auto message = std::ranges::find_if_not(_queue, &QString::isEmpty);
    if (message == _queue.end())
        return fadeTo(0, {this, &Object::dispose});

    if (!_text)
        draw();
    _shown = static_cast<int>(message - _queue.begin());
    // A message may quote a name of any length; the box shows a few lines of it.
    const double across = BoxSize.width() - 2 * Margin, size = _text->fontSize();
    // With a font size of 19 this is ceil(80 / 19) = 5 lines, an upper limit for the cut; the
    // height set below is capped at 80.
    const int lines = int(std::ceil((BoxSize.height() - 2 * Margin) / std::max(size, 1.0)));
    _text->setText(display::shownPart(*message, {lines, display::charactersAcross(across, size), true}));
    _text->setHeight(std::min(_text->textHeight(), BoxSize.height() - 2 * Margin));
    _text->setPosition(Margin, std::floor((BoxSize.height() - _text->height()) / 2));
    fadeTo(1);
}

void Toast::draw() {
    addChild(make<display::Shape>())->fillRoundedRect({{}, BoxSize}, 5, 0x000000, 0.8);
    auto format = fonts().bigLightTextFormat;
    format.size = std::min(format.size, LargestFontSize);
    format.align = display::TextAlign::Center;
    _text = addChild(make<display::TextField>(BoxSize.width() - 2 * Margin, 0, QString(), format));
    _text->setVerticalAlign(display::VerticalAlign::Top);
    _text->setClipsText(true);
    place();
}

void Toast::place() {
    // Uses the fixed box size and not the toast's own, since a resize can come before draw(). In a
    // window of 1280 by 720 the toast stands at 770, 610.
    const QSizeF corner = nativeStage().stageSize() - BoxSize;
    setPosition(corner.width() - Margin, corner.height() - Margin);
}

void Toast::fadeTo(double alpha, Callback<> onComplete) {
    // A fade already under way to the same alpha goes on, with its own completion. The target is
    // unset at first, so even a first fade to 0 runs and disposes the toast.
    if (std::exchange(_targetAlpha, alpha) == alpha)
        return;
    disposeAndClear(_fade);
    _fade = Tween::doTween(this, {.values = {{"alpha", alpha}}, .onComplete = std::move(onComplete)});
}

void Toast::onDispose() {
    // The next message then makes a new toast with an empty queue.
    toast = nullptr;
    Sprite::onDispose();
}

} // namespace lm
