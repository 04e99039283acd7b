/*
 * Runs one editing session on a label, from opening to applying or dropping the entry. `open` lays
 * an input over the label's text and shows a keypad in a callout, or shows only a panel of units
 * if the label takes no input. Keypad and text events mark the entry as edited. Enter, a touch
 * elsewhere and loss of focus lead through `applySoon` to `apply`, while Escape goes straight to
 * `close`. Closing disposes the editor, so code after it must not use the editor's members.
 */
#include "controls/units/unit_editor.h"

#include "controls/buttons/icon_buttons.h"
#include "controls/text/lm_input.h"
#include "controls/units/unit_label.h"
#include "controls/units/unit_panels.h"
#include "foundation/globals/globals.h"
#include "input/keyboard/ui_keyboard.h"
#include "platform/core/global.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/native_stage.h"
#include "platform/kit/popups/callout.h"

namespace lm {

using display::KeyboardEvent;
using display::Touch;
using display::TouchEvent;
using display::TouchPhase;

namespace {

/// Long enough for the event that caused a step to have run its course.
constexpr Millis Moment = 10ms;
// Waited before a loss of focus counts, and after closing before the label checks its final value.
constexpr Millis Settling = 100ms;
constexpr double ExtraInputWidth = 30;

// Weak, because the label owns the editor. It can still refer to a disposed one, which is why
// `isAnyOpen` asks for that as well.
Global<Weak<UnitEditor>> current;

} // namespace

bool UnitEditor::isAnyOpen() {
    return current && !current->isDisposed();
}

void UnitEditor::construct() {
    // The earlier editor closes before `current` changes, which keeps the limit of one in the
    // program. The label must already be on a stage, since its stage is dereferenced below.
    if (isAnyOpen())
        current.get().lock()->close();
    current = this;

    auto& stage = *_label.stage();
    _label.on(UnitLabel::REMOVED_FROM_STAGE, this, &UnitEditor::close);
    stage.on(display::Stage::RESIZE, this, &UnitEditor::closeInput);
    // Ahead of dialogs and modules, so that Escape and Enter end the entry and nothing else.
    stage.nativeStage().on(KeyboardEvent::KEY_DOWN, this, &UnitEditor::onKeyDown, {.priority = 100});
    // Listening starts late so that the touch that opened the editor is not taken for one beside
    // the input, which would apply and close the entry.
    after(Moment, [this, &stage] { stage.on(TouchEvent::TOUCH, this, &UnitEditor::onStageTouch, {.priority = 1}); });
}

void UnitEditor::open() {
    if (!_label.isInputEnabled && !_callout) {
        const double u = uiScale();
        _panel = make<ConfigPanel>(480 * u, 360 * u, _label, Callback<>{this, &UnitEditor::close}, 2 * u);
        showCallout(_panel);
    }
    // Returns if the input is already there or the callout holds only the panel of units. A
    // callout with a keypad but no input passes: that is the state after the options panel when
    // the input was removed meanwhile.
    if (!_label.isInputEnabled || _input || (_callout && !_keyboard))
        return;

    _label.setCursor({});
    createInput();
    // The keypad outlives an input that was removed under the options panel. Then only the input
    // is made anew and connected to the existing keypad.
    if (!_callout)
        showKeypad();
    _keyboard->setTextfield(&_input->textEditor());
    // Only now: a modal callout takes the focus from whatever has it.
    _input->setFocus();
    followLabel();
}

void UnitEditor::createInput() {
    _input = make<LMInput>(_label.size(), _label.showInputBorder ? LMInput::DefaultColor : _label._defaultColor, false,
                           _label.showInputKeyboard);
    _input->setSize(inputWidthFor(_label.actualWidth()), _label.textRenderer().height());
    _input->setShowBackground(_label.showInputBorder);
    _input->setIsFocusEnabled(false);
    _label.addChild(_input);
    // The border stands clear of the text, which stays where the label showed it.
    const double clearance = _label.showInputBorder ? px(6) : 0;
    _input->setX(-clearance);
    _input->setPadding({_label.inputPaddingTop, _label.inputPaddingRight + clearance, _label.inputPaddingBottom,
                        _label.inputPaddingLeft + clearance});
    _input->validate();
    // `removeInput` shows the label's text again, so the two must stay paired.
    _label.textRenderer().setVisible(false);

    _isEdited = false;
    _input->on(LMInput::CHANGE, this, &UnitEditor::onInputChange);
    // Focus can still move while the callout opens. Heard at once, that would end an entry that
    // has only begun.
    after(Settling, [this, input = _input] { input->on(LMInput::FOCUS_OUT, this, &UnitEditor::onFocusOut); });
}

// With a text of 40, paddings of 5 and 5 and the extra 30, the input wants 80, which is then held
// between the label's limits. The minimum is applied last and wins if the limits cross.
double UnitEditor::inputWidthFor(double textWidth) const {
    const double wanted = textWidth + _label.inputPaddingLeft + _label.inputPaddingRight + ExtraInputWidth;
    return std::floor(std::fmax(std::fmin(wanted, _label.maxInputWidth), _label.minInputWidth));
}

void UnitEditor::onInputChange() {
    _isEdited = true;
    auto& editor = _input->textEditor();
    // The layout must be up to date before its width is read. The input only grows during an entry
    // and does not shrink when characters are deleted.
    editor.validate();
    _input->setWidth(std::max(_input->width(), inputWidthFor(editor.layout().size().width())));
}

void UnitEditor::followLabel() {
    if (!_input || _isEdited)
        return;
    _input->textEditor().setHtmlText(_label.text());
    // With everything selected, the first character typed replaces the old value.
    _input->selectAll();
    // Clears the mark again in case setting the text was reported as a change, since the user has
    // typed nothing yet.
    _isEdited = false;
}

void UnitEditor::showKeypad() {
    _layout = UIKeyboard::createNumericLayout();
    _layout->on(SoftKeyboardEvent::ENTER, this, &UnitEditor::applySoon);
    if (_label.showOptionsKey && _label.magnitude() != Magnitudes::DIMENSION_LESS)
        _layout->showOptionsKey();
    if (!_label.showExponentKey)
        _layout->hideExponent();
    if (!_label.showScientificNotationKey)
        _layout->hideTenToX();

    _keyboard = make<UIKeyboard>();
    _keyboard->paddingHorizontal = toInt(10 * uiScale());
    _keyboard->setController(_layout);
    _keyboard->setDispatchHardKeyboardEvents(true);
    _keyboard->on(SoftKeyboardEvent::KEY_TRIGGERED, this, &UnitEditor::onKeypadKey);
    showCallout(_keyboard);
    // Runs once for each editor, so a detour through the options panel does not replace the
    // remembered value.
    _label.rememberStartingValue();
}

void UnitEditor::showCallout(Ref<display::DisplayObject> content) {
    // The callout points at an invisible area over label and input together, placed at the bottom
    // of the stage. There is no input when only the panel of units opens.
    const QRectF area = _label.boundsIn(nullptr) | (_input ? _input->boundsIn(nullptr) : QRectF());
    _origin = makeHitArea(area.width(), area.height());
    _origin->setPosition(area.topLeft());
    _label.stage()->addChildAt(_origin, 0);

    _callout = kit::Callout::show(std::move(content), *_origin);
    _callout->setCloseOnTouchOutside(false);
    _callout->on(kit::Callout::CLOSE, this, &UnitEditor::close);
}

void UnitEditor::onKeypadKey(const SoftKeyboardEvent& event) {
    // Keys not named here count as an entry once they change the text, through `onInputChange`.
    if (event.command == "options")
        openOptionsPanel();
    // Typing the very number that a rounded text shows changes no character, and is an entry all the same.
    else if (event.isClear() || (!event.character.isEmpty() && event.character.front().isDigit()))
        _isEdited = true;
}

// While `_panel` is set, Enter is left to the panel, and neither a lost focus nor a touch applies
// the entry. A touch outside now closes the callout, and the editor with it.
void UnitEditor::openOptionsPanel() {
    _panel = make<OptionPanel>(*_keyboard, _label, Callback<>{this, &UnitEditor::close});
    _panel->on(UnitPanel::REMOVED_FROM_STAGE, this, &UnitEditor::onClosedOptionsPanel);
    _callout->addChild(_panel);
    _callout->setCloseOnTouchOutside(true);
}

// `_panel` is cleared first, since `open` and the handlers go by it. If the input survived, `open`
// returns early, hence the separate call for focus.
void UnitEditor::onClosedOptionsPanel() {
    _panel = nullptr;
    _callout->setCloseOnTouchOutside(false);
    after(Moment, [this] {
        open();
        if (_input)
            _input->setFocus();
    });
}

void UnitEditor::onKeyDown(KeyboardEvent& event) {
    const Key key = event.key;
    const bool isEnter = key == Key::Enter || key == Key::NumpadEnter;
    if (key == Key::Escape || key == Key::Back || (isEnter && !_panel)) {
        event.preventDefault();
        event.stopImmediatePropagation();
        return isEnter ? applySoon() : close();
    }
    // Characters reach the input through the keypad only.
    constexpr std::array fieldKeys{Key::Backspace, Key::Delete, Key::Left, Key::Right, Key::Space};
    // While the input has focus, other keys lose their default action. Tab keeps it when a panel
    // is open.
    if (_input && _input->hasFocus() && std::ranges::count(fieldKeys, key) == 0 && !(_panel && key == Key::Tab))
        event.preventDefault();
}

// Decides by where a touch began and ended. One that starts on the input or callout does not apply
// the entry, so a selection may be dragged out past the input's edge.
void UnitEditor::onStageTouch(const TouchEvent& event) {
    if (!_input)
        return;
    const auto* stage = _label.stage();
    const QRectF inputArea = _input->boundsIn(nullptr);
    if (const Touch* began = event.touchOn(stage, TouchPhase::Began)) {
        const bool isOnInput = inputArea.contains(began->position) && !began->isOn(_callout.get());
        _ignoresTouchEnd = isOnInput || _callout->boundsIn(nullptr).contains(began->position);
        // The callout's backdrop keeps the touch itself from the input.
        if (isOnInput)
            _input->textEditor().follow(*began, event.modifiers);
    } else if (const Touch* ended = event.touchOn(stage, TouchPhase::Ended)) {
        // The exchange stands first so that the flag is reset at every end of a touch, also while
        // a panel is open.
        if (!std::exchange(_ignoresTouchEnd, false) && !_panel && !inputArea.contains(ended->position))
            applySoon();
    }
}

// A touch on the input or callout may take the focus without ending the entry, so the focus is
// given back. Any other loss applies the entry, unless a panel is open.
void UnitEditor::onFocusOut() {
    if (_panel)
        return;
    if (!_ignoresTouchEnd)
        return applySoon();
    // Where there is no focus manager, any touch beside an input ends its editing.
    after(0ms, [input = _input] { input->setFocus(); });
}

// Enter, a touch and the lost focus can all come from one action, and the pending timer merges
// them into one `apply`. The delay also keeps the editor from being disposed inside the event that
// ended it.
void UnitEditor::applySoon() {
    if (!_applying.isPending())
        _applying = after(Moment, &UnitEditor::apply);
}

void UnitEditor::apply() {
    if (!_input)
        return;
    const auto label = ref(&_label);
    // An untouched text is not read back, because it may be rounded: a value of 0.3333 shown as
    // 0.33 would lose digits. Listeners are told all the same.
    if (_isEdited) {
        _layout->rebuildInputText();
        label->applyEntry(_layout->inputText());
    } else {
        label->dispatch(UnitLabelEvent::VALUE_CHANGED);
    }
    closeInput();
}

void UnitEditor::removeInput() {
    if (!_input)
        return;
    // Listeners go first, so that a loss of focus during disposal cannot start another `apply`.
    _input->offAll(this);
    disposeAndClear(_input);
    _label.textRenderer().setVisible(true);
}

void UnitEditor::closeInput() {
    if (_panel)
        removeInput();
    else
        close();
}

void UnitEditor::close() {
    if (isDisposed())
        return;
    // Both are read before the editor is disposed, because the rest of the method may use only
    // these locals.
    const auto label = ref(&_label);
    const bool hadInput = _input != nullptr;
    disposeAndClear(label->_editor);
    // These timers belong to the label, since the editor's life ends here. The final check is
    // skipped if a new editor has opened by then.
    label->after(Moment, &UnitLabel::alignLine);
    label->after(Settling, [label = label.get()] {
        if (!label->_editor)
            label->checkFinalValue();
    });
    // A session that showed only the panel of units had no input, so the label is not told that
    // one ended.
    if (hadInput)
        label->callbackInputEnd();
}

void UnitEditor::onDispose() {
    // Also brings back the label's hidden text, whichever way the editor ends. The callout goes
    // before the area that it points at.
    removeInput();
    disposeAndClear(_callout);
    disposeAndClear(_origin);
    _panel = nullptr;
    _keyboard = nullptr;
    _layout = nullptr;
    Object::onDispose();
}

} // namespace lm
