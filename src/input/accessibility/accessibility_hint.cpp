/*
 * Shows a full-width banner with an icon and a title, speaks the title and afterwards returns the
 * native keyboard focus. Both factories construct the banner and pass it to open, which replaces
 * the current one, lays it out and starts the close timer. Closing and disposal both begin with
 * stepDown, which stops that timer and vacates the shared currentHint.
 */
#include "input/accessibility/accessibility_hint.h"

#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "foundation/util/texture_manager.h"
#include "input/speech/text_to_speech.h"
#include "platform/core/global.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/image.h"
#include "platform/display/native_stage.h"
#include "platform/display/text/text_field.h"
#include "theme/lumetras_fonts.h"

namespace lm {

namespace {

constexpr double FadeSeconds = 0.15;

Global<Weak<AccessibilityHint>> currentHint;

} // namespace

Ref<AccessibilityHint> AccessibilityHint::on(const QString& title, const QString& icon, bool forceSpeech,
                                             Millis disposeAfter) {
    return make<AccessibilityHint>(title, icon, false)->open(forceSpeech, disposeAfter);
}

Ref<AccessibilityHint> AccessibilityHint::off(const QString& title, const QString& icon, bool forceSpeech,
                                              Millis disposeAfter) {
    return make<AccessibilityHint>(title, icon, true)->open(forceSpeech, disposeAfter);
}

AccessibilityHint* AccessibilityHint::current() {
    return currentHint.get().get();
}

AccessibilityHint::AccessibilityHint(const QString& title, const QString& icon, bool isOff)
    : _textures(make<TextureManager>()) {
    _background = addChild(make<display::Quad>(10, 10, 0x000000));
    _background->setAlpha(0.9);
    _icon = addChild(_textures->getImage(icon));
    if (isOff) {
        // Stays null for a banner made by on(); isOff and layOut tell the two kinds apart by that.
        _mark = addChild(_textures->getImage("accessibility-hint/access-disabled", 0xFF0000));
        _mark->setAlpha(0.8);
    }
    const display::TextFormat format{.font = fonts().myriadRegular, .size = 48 * uiScale(), .color = 0xFFFFFF};
    _title = addChild(make<display::TextField>(0, 60 * uiScale(), title, format));
    _title->setAutoSize(display::AutoSize::Horizontal);
}

const QString& AccessibilityHint::title() const {
    return _title->text();
}

Ref<AccessibilityHint> AccessibilityHint::open(bool forceSpeech, Millis disposeAfter) {
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_OPENING_ACCESSIBILITY_HINT);
    stelkStage().addChild(ref(this));
    if (const auto former = currentHint.get().lock())
        former->close(true);
    currentHint = this;

    // Read only after the former banner has closed and put the focus back. Read earlier, it would
    // be the null which that banner had set, and the text field would not get its focus again.
    _formerFocus = nativeStage().focus();
    nativeStage().setFocus(nullptr);
    stelkStage().on(display::Stage::RESIZE, this, &AccessibilityHint::layOut);
    layOut();
    _closeTimer = after(disposeAfter, [this] { close(); });
    speak(title(), SpeechTurn::OfThePress, forceSpeech);
    return ref(this);
}

void AccessibilityHint::layOut() {
    const double width = nativeStage().stageWidth();
    const double height = nativeStage().stageHeight();
    // Sits above the middle by 0.15 of the icon's height, to leave room for the title: at height
    // 600, a 200 high icon gets y = (600 - 260) / 2 = 170, not 200.
    _icon->setPosition(std::floor((width - _icon->width()) / 2), std::floor((height - 1.3 * _icon->height()) / 2));
    if (_mark)
        _mark->setPosition(_icon->position());
    _title->setPosition(std::floor((width - _title->width()) / 2), _icon->bounds().bottom() + 20 * uiScale());

    // The middle third, or more in a window so low that the title would hang out of that.
    const double reach = std::max(height / 6, _title->bounds().bottom() + 10 * uiScale() - height / 2);
    // At height 240 with the title ending at 190 and a scale of 1, reach is max(40, 190 + 10 -
    // 120) = 80, so the band runs from 40 to 200.
    _background->setSize(width, 2 * reach);
    _background->setY(height / 2 - reach);
}

void AccessibilityHint::close(bool immediately) {
    stepDown();
    // The field may have been destroyed or taken off the stage meanwhile. The exchange makes a
    // second close leave the focus alone.
    if (const auto focus = std::exchange(_formerFocus, nullptr); focus && focus->stage())
        nativeStage().setFocus(focus.get());
    if (immediately)
        dispose();
    else
        TweenUtil::fade(this, 0, FadeSeconds, {this, [this] { dispose(); }});
}

void AccessibilityHint::stepDown() {
    _closeTimer.cancel();
    // A banner that is still fading may already have a successor, whose entry its disposal must
    // not clear.
    if (current() == this)
        currentHint = nullptr;
}

// Steps down again for a banner disposed without close. The closed event goes out once the banner
// has left the stage, so after any fade.
void AccessibilityHint::onDispose() {
    stepDown();
    _textures->dispose();
    removeFromParent();
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_CLOSED_ACCESSIBILITY_HINT);
    Sprite::onDispose();
}

} // namespace lm
