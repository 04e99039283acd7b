/*
 * Joins an editor, a prompt and a skinned background into one control and keeps two focuses in
 * step: the control's own and the native stage's, under which the editor edits. A touch or
 * `setFocus` leads to `onFocusIn`, which hands the native focus to the editor; `onFocusOut` takes
 * it back. Focus and the enabled state also choose the skin at the next `draw`.
 */
#include "platform/kit/text/text_input.h"

#include "platform/display/native_stage.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/runtime/window/cursors.h"

namespace lm::kit {

using display::NativeStage;
using display::TouchEvent;
using display::TouchPhase;

TextInput::TextInput() : _editor(make<TextEditor>()), _prompt(make<TextRenderer>()) {
    addChild(_prompt)->setTruncates(true);
    addChild(_editor);
    followChildren();
    setIsFocusEnabled(true);
    setIsQuickHitAreaEnabled(true);
    setHoverCursor(runtime::cursors::IBEAM);
    on(TouchEvent::TOUCH, this, &TextInput::onTouch);
    _editor->on(CHANGE, this, [this] { dispatch(CHANGE); });
    _editor->on(TextEditor::ENTER, this, [this] { dispatch(ENTER); });
    // Others move the native focus too, and the control's own follows it.
    _editor->on(display::TextEvents::FOCUS_GAINED, this, &TextInput::setFocus);
    _editor->on(display::TextEvents::FOCUS_LOST, this, &TextInput::clearFocus);
}

void TextInput::initialize() {
    Control::initialize();
    NativeStage& native = stage()->nativeStage();
    // All inputs on a stage share the native stage, so only the focused one passes its keyboard
    // events on.
    for (const auto& type : {SOFT_KEYBOARD_ACTIVATE, SOFT_KEYBOARD_DEACTIVATE})
        native.on(type, this, [this, type] {
            if (hasFocus())
                dispatch(type);
        });
}

void TextInput::setSkins(Skins skins) {
    _skins = std::move(skins);
    // Taken once: a normal skin that changes its size later does not change the least size.
    _skinSize = measure(_skins.normal.get());
    invalidate(Invalid::Style);
}

void TextInput::setIsEnabled(bool isEnabled) {
    Control::setIsEnabled(isEnabled);
    setHoverCursor(isEnabled ? runtime::cursors::IBEAM : QString());
    if (!isEnabled)
        clearFocus();
}

void TextInput::setFocus() {
    // Also ends the circle in which the editor's FOCUS_GAINED calls back here after `onFocusIn`.
    if (hasFocus() || !isEnabled())
        return;
    if (auto* manager = focusManager())
        manager->setFocus(this);
    else
        focusIn(FocusCause::Code);
}

void TextInput::clearFocus() {
    focusOut();
}

void TextInput::onFocusIn(FocusCause cause) {
    if (cause == FocusCause::Keyboard)
        selectAll();
    // With no manager to move the focus away, the input itself watches for touches elsewhere.
    if (!focusManager())
        stage()->on(TouchEvent::TOUCH, this, &TextInput::onStageTouch);
    invalidate(Invalid::State);
    stage()->nativeStage().setFocus(_editor.get());
}

void TextInput::onFocusOut() {
    invalidate(Invalid::State);
    if (!stage())
        return;
    stage()->off(TouchEvent::TOUCH, this, &TextInput::onStageTouch);
    // Another text may have taken the native focus already; clearing it then would end that one's
    // editing.
    if (NativeStage& native = stage()->nativeStage(); native.focus() == _editor.get())
        native.setFocus(nullptr);
}

void TextInput::onTouch(TouchEvent& event) {
    const display::Touch* touch = event.touchOn(this);
    if (!touch || !isEnabled() || (touch->phase != TouchPhase::Began && touch->phase != TouchPhase::Moved))
        return;
    // Focus comes before `follow`, so that the editor is being edited when the caret is placed.
    // Later moves only drag the selection.
    if (touch->phase == TouchPhase::Began) {
        if (auto* manager = focusManager())
            manager->setFocus(this, FocusCause::Pointer);
        else
            focusIn(FocusCause::Pointer);
    }
    _editor->follow(*touch, event.modifiers);
}

void TextInput::onStageTouch(TouchEvent& event) {
    const display::Touch* touch = event.touchOn(stage(), TouchPhase::Began);
    if (touch && !touch->isOn(this))
        clearFocus();
}

void TextInput::draw() {
    const auto& ownSkin = !isEnabled() ? _skins.disabled : hasFocus() ? _skins.focused : _skins.normal;
    replaceBackground(_background, ownSkin ? ownSkin : _skins.normal);

    // An empty text is still one line high, so the height does not depend on what is typed.
    const double lineHeight = display::TextLayout(QString(), _editor->format()).size().height();
    setMeasuredSize(_skinSize.expandedTo(_padding.size() + QSizeF(0, lineHeight)));
    place(_background.get(), localBounds());

    QRectF box = _padding.inside(actualSize());
    if (!_editor->isMultiline()) {
        // Where the padding leaves less than a line, the text gives up the padding before it leaves the input.
        const double top = box.y() + alignedOffset(VAlign::Middle, box.height() - lineHeight);
        // At height 30, top padding 16, no bottom padding and a line of 20, the centred top is 13,
        // which the lower limit cuts to 10. In an input lower than its line the top is 0.
        box = {box.x(), std::max(0.0, std::min(top, actualHeight() - lineHeight)), box.width(), lineHeight};
    }
    place(_editor.get(), box);
    place(_prompt.get(), box);
    _prompt->setVisible(_editor->isEmpty());
}

void TextInput::onDispose() {
    // Done while the stage can still be reached, so that neither the touch listener nor the native
    // focus outlives the input.
    onFocusOut();
    for (auto* skin : {&_skins.normal, &_skins.focused, &_skins.disabled})
        disposeAndClear(*skin);
    Control::onDispose();
}

} // namespace lm::kit
