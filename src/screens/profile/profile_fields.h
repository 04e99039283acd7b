#pragma once

#include "controls/text/lm_input.h"
#include "controls/text/lm_label.h"
#include "platform/kit/lists/picker_list.h"

namespace lm {

/// A labelled input with a line for the service's objection under it. Give it a width.
class ProfileTextInput final : public kit::Control {
public:
    ProfileTextInput(const QString& label, const QString& value, bool editable);

    LMInput& input() const { return *_input; }
    LMLabel& label() const { return *_label; }
    /// Also names the input for the screen reader.
    void setLabelText(const QString& text);
    /// Without white space at either end.
    QString value() const { return _input->text().trimmed(); }

    /// Whether the label stands above the input, as it does at first, or beside it.
    bool labelAlignTop() const { return _labelAlignTop; }
    void setLabelAlignTop(bool isAbove);
    bool editable() const { return _input->isEnabled(); }
    void setEditable(bool editable);

    void showError(const QString& text);
    void hideError();

protected:
    void draw() override;

private:
    Ref<LMLabel> _label;
    Ref<LMInput> _input;
    Ref<LMLabel> _error;
    bool _labelAlignTop = true;
};

/// A picker under its label. Give it a width.
class ProfilePickerList final : public kit::Control {
public:
    explicit ProfilePickerList(const QString& label);

    kit::PickerList& pickerList() const { return *_picker; }
    LMLabel& label() const { return *_label; }

protected:
    void draw() override;

private:
    Ref<LMLabel> _label;
    Ref<kit::PickerList> _picker;
};

} // namespace lm
