#pragma once

#include "platform/core/object.h"

namespace lm {

class KeyboardLayout_NUMERIC;
class LMInput;
class SoftKeyboardEvent;
class UIKeyboard;
class UnitLabel;
class UnitPanel;
namespace display {
class DisplayObject;
class KeyboardEvent;
class TouchEvent;
} // namespace display
namespace kit {
class Callout;
}

/// One opening of a `UnitLabel`, which owns it: an input over the label's text and a callout with the keypad, or only a
/// callout with the choice of units. The program has at most one. Disposing it takes all of that off the stage, applies
/// nothing and tells nobody.
class UnitEditor final : public Object {
public:
    static bool isAnyOpen();

    explicit UnitEditor(UnitLabel& label) : _label(label) {}

    /// Opens what is not open yet.
    void open();
    /// The label's text changed: an input that the user has not edited shows it.
    void followLabel();

private:
    void construct() override;
    void onDispose() override;

    void createInput();
    double inputWidthFor(double textWidth) const;
    void onInputChange();
    void showKeypad();
    void showCallout(Ref<display::DisplayObject> content);
    void onKeypadKey(const SoftKeyboardEvent& event);
    void openOptionsPanel();
    void onClosedOptionsPanel();

    void onKeyDown(display::KeyboardEvent& event);
    void onStageTouch(const display::TouchEvent& event);
    void onFocusOut();
    void applySoon();
    void apply();

    void removeInput();
    /// Ends the editing, unless a panel is open.
    void closeInput();
    void close();

    UnitLabel& _label;
    Ref<LMInput> _input;
    Ref<KeyboardLayout_NUMERIC> _layout;
    Ref<UIKeyboard> _keyboard;
    Ref<UnitPanel> _panel;
    Ref<kit::Callout> _callout;
    Ref<display::DisplayObject> _origin;
    Timer _applying;
    bool _isEdited = false;
    /// A touch that began on the input or the callout is down.
    bool _ignoresTouchEnd = false;
};

} // namespace lm
