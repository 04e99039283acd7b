/*
 * Moves the 2D root and the 3D view together so that the focused field stays visible above the
 * soft keyboard. Activation leads to a delayed panFor, which starts the slide and a repeated focus
 * check. Either the deactivation event or that check, once it finds the focus gone, leads to
 * reset, which puts both views back at 0 without animation.
 */
#include "input/keys/softkeyboard_handler.h"

#include "foundation/globals/globals.h"
#include "foundation/globals/shell_state.h"
#include "foundation/tween/tween.h"
#include "platform/core/global.h"
#include "platform/display/native_stage.h"

namespace lm {

namespace {

constexpr Millis KeyboardOpeningTime = 300ms;
constexpr Millis FocusWatchInterval = 200ms;
constexpr int PanFrames = 8;

} // namespace

SoftkeyboardHandler& SoftkeyboardHandler::getInstance() {
    return singleton<SoftkeyboardHandler>();
}

void SoftkeyboardHandler::init() {
    nativeStage().on(display::NativeStage::SOFT_KEYBOARD_ACTIVATE, this, &SoftkeyboardHandler::onActivate);
    nativeStage().on(display::NativeStage::SOFT_KEYBOARD_DEACTIVATE, this, &SoftkeyboardHandler::reset);
}

void SoftkeyboardHandler::onActivate() {
    // The field is the one focused at activation. It is held weakly and its stage checked, because
    // it may be deleted or removed during the wait.
    after(KeyboardOpeningTime, [this, field = Weak<display::DisplayObject>(nativeStage().focus())] {
        if (field && field->stage())
            panFor(*field);
    });
}

void SoftkeyboardHandler::panFor(const display::DisplayObject& field) {
    const QRectF bounds = field.boundsIn(nullptr);
    const double keyboardHeight = nativeStage().softKeyboardRect().height();
    const double visibleHeight = nativeStage().stageHeight() - keyboardHeight;
    const auto& root = shellState().root;
    if (!root || bounds.bottom() <= visibleHeight / 2)
        return;

    // Centres the field in the visible part, but never lifts the root beyond the keyboard's
    // height. With a stage of 800, a keyboard of 300, the root at 0 and a field 40 high at 600,
    // wantedTop is 230, and -370 is limited to -300.
    const double wantedTop = std::max(0.0, (visibleHeight - bounds.height()) / 2);
    moveTo(roundHalfUp(std::max(root->y() + wantedTop - bounds.y(), -keyboardHeight)), true);
    after(FocusWatchInterval, &SoftkeyboardHandler::watchFocus);
}

void SoftkeyboardHandler::watchFocus() {
    const auto* focus = nativeStage().focus();
    if (focus && focus != &nativeStage())
        after(FocusWatchInterval, &SoftkeyboardHandler::watchFocus);
    else
        reset();
}

void SoftkeyboardHandler::reset() {
    nativeStage().setFocus(nullptr);
    moveTo(0, false);
}

void SoftkeyboardHandler::moveTo(double y, bool animated) {
    // A tween still running would overwrite the new position.
    for (const auto& tween : std::exchange(_tweens, {}))
        tween->destroy();
    for (const auto& view : {Weak<display::DisplayObject>(shellState().root), view3D}) {
        if (view && animated)
            _tweens.push_back(Tween::doTween(view, {.values = {{"y", y}}}, PanFrames));
        else if (view)
            view->setY(y);
    }
}

} // namespace lm
