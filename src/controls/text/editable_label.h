#pragma once

#include "controls/text/lm_label.h"
#include "platform/display/input/touch_event.h"

namespace lm {

class LMInput;

/// A label that a double tap turns into an input. Enter, a tap elsewhere or the loss of the focus turns it back, always
/// keeping what was typed; it raises CHANGE when that differs. An emptied text becomes one space.
class EditableLabel : public LMLabel {
public:
    explicit EditableLabel(double size = Unset, Rgb color = 0xFFFFFF, bool bold = false,
                           TextAlign align = TextAlign::Left, bool hasHTMLLinks = false);

    void edit();
    /// Null while the label is not being edited.
    const Ref<LMInput>& input() const { return _input; }
    bool isEditable() const { return _isEditable; }
    void setIsEditable(bool isEditable) { _isEditable = isEditable; }

    /// These are read when editing starts. `maximalWidth` goes before `inputWidth`.
    int inputWidth = 100;
    bool showInputBorder = true;
    bool showInputKeyboard = false;
    double inputPaddingLeft = Unset, inputPaddingRight = Unset, inputPaddingTop = Unset, inputPaddingBottom = Unset;

    /// Called when editing has ended, before CHANGE.
    Callback<> callbackInputEnd;
    int editAfterTapCounts = 2;

private:
    void onOwnTouch(const display::TouchEvent& event);
    void onStageTouch(const display::TouchEvent& event);
    void focusInput();
    void endEditing();

    Ref<LMInput> _input;
    bool _isEditable = true;
    bool _ignoresNextRelease = false;
};

} // namespace lm
