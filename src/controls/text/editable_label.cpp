/*
 * Swaps a label's text for an input and back. A tap on the label creates the input, and a short
 * delay later it gets the focus and the stage is watched for taps elsewhere. The ways to finish
 * meet in endEditing, which removes the input and then writes its text to the label. Whether
 * _input is set tells if editing is under way.
 */
#include "controls/text/editable_label.h"

#include "controls/text/lm_input.h"
#include "foundation/globals/globals.h"
#include "platform/display/stage.h"

namespace lm {

using display::TouchEvent;
using display::TouchPhase;

EditableLabel::EditableLabel(double size, Rgb color, bool bold, TextAlign align, bool hasHTMLLinks)
    : LMLabel(size, color, bold, align, hasHTMLLinks) {
    on(TouchEvent::TOUCH, this, &EditableLabel::onOwnTouch);
}

void EditableLabel::edit() {
    if (_input || !_isEditable)
        return;
    textRenderer().setVisible(false);
    setIsQuickHitAreaEnabled(false);

    _input = make<LMInput>(size(), showInputBorder ? LMInput::DefaultColor : color(), false, showInputKeyboard);
    _input->setShowBackground(showInputBorder);
    _input->setSize(maximalWidth() > 0 ? maximalWidth() : inputWidth,
                    useBitmapFonts() ? Unset : textRenderer().height());
    // LMInput::initialize also writes the top padding, so the label's own values are set after the
    // input has been added and validated.
    addChild(_input)->validate();
    _input->setPadding({valueOr(inputPaddingTop, 8 * uiScale()), valueOr(inputPaddingRight, 0),
                        valueOr(inputPaddingBottom, 0), valueOr(inputPaddingLeft, 0)});
    _input->setText(text());
    _input->on(LMInput::ENTER, this, &EditableLabel::endEditing);
    _input->on(FOCUS_OUT, this, &EditableLabel::endEditing);
    _ignoresNextRelease = false;
    // The tap that began the editing must be over first.
    after(10ms, &EditableLabel::focusInput);
}

void EditableLabel::onOwnTouch(const TouchEvent& event) {
    const auto* touch = event.touchOn(this, TouchPhase::Ended);
    // The count must be equal, so with the default of 2 a third quick tap does not start editing
    // again.
    if (touch && touch->tapCount == editAfterTapCounts && !touch->isCancelled)
        edit();
}

void EditableLabel::focusInput() {
    // Editing may have ended, or the label left the stage, during the delay.
    if (!_input || !stage())
        return;
    // The input is the owner, so the listening ends with it.
    stage()->on(TouchEvent::TOUCH, _input, Callback<TouchEvent>(this, &EditableLabel::onStageTouch));
    // Holds the input through both calls, even if an event raised by the focus ends the editing
    // and clears _input.
    const auto input = _input;
    input->setFocus();
    input->selectAll();
}

void EditableLabel::onStageTouch(const TouchEvent& event) {
    const auto isOnInput = [this](const display::Touch& touch) {
        return _input->localBounds().contains(touch.locationIn(_input.get()));
    };
    // A press that starts on the input, as when text is selected by dragging, may be released
    // outside without ending the editing. That release uses up the flag, so the next tap outside
    // does end it.
    if (const auto* began = event.touchOn(stage(), TouchPhase::Began); began && isOnInput(*began))
        _ignoresNextRelease = true;
    const auto* ended = event.touchOn(stage(), TouchPhase::Ended);
    if (ended && !std::exchange(_ignoresNextRelease, false) && !isOnInput(*ended))
        endEditing();
}

void EditableLabel::endEditing() {
    // One ending can be reported more than once, for example by Enter and then by the lost focus;
    // later calls find no input.
    if (!_input)
        return;
    const QString former = text();
    // Read before the input is disposed of.
    const QString typed = _input->isEmpty() ? " " : _input->text();
    disposeAndClear(_input);
    setIsQuickHitAreaEnabled(!hasHTMLLinks());
    textRenderer().setVisible(true);
    // The label has its new text before the callback and CHANGE, so listeners can read it.
    setText(typed);
    callbackInputEnd();
    if (typed != former)
        dispatch(CHANGE);
}

} // namespace lm
