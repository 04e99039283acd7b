/*
 * Builds the rows of a form: a text input with a label and an error line, and a picker with a
 * label. Each control places its children in draw() from their measured sizes and reports a total
 * size, from which a form can stack the rows. placeAbove() serves both controls when the label
 * stands on top.
 */
#include "screens/profile/profile_fields.h"

#include "screens/pages/page_parts.h"
#include "theme/palette.h"

namespace lm {
namespace {

constexpr double Indent = 8;
constexpr double LineGap = 6;

Ref<LMLabel> makeFieldLabel(const QString& text) {
    auto label = make<LMLabel>(px(32), palette::Grey);
    label->setText(text);
    return label;
}

/// Answers where the control under the label begins.
double placeAbove(LMLabel& label) {
    label.setPosition(px(Indent), 0);
    return std::ceil(kit::measure(&label).height()) + px(LineGap);
}

} // namespace

ProfileTextInput::ProfileTextInput(const QString& label, const QString& value, bool editable)
    : _label(addChild(makeFieldLabel(label))),
      _input(addChild(make<LMInput>(px(40), LMInput::DefaultColor, false, false))),
      _error(addChild(make<LMLabel>(px(28), 0x990000))) {
    followChildren();
    _input->addStyleName("rounded-border");
    _input->setText(value);
    // The label's text is also the input's spoken name, so setLabelText() has to change both.
    _input->setSpeech(label);
    _error->textRenderer().setWordWrap(true);
    setEditable(editable);
    hideError();
}

void ProfileTextInput::setLabelText(const QString& text) {
    _label->setText(text);
    _input->setSpeech(text);
}

void ProfileTextInput::setLabelAlignTop(bool isAbove) {
    // Beside the input the label is right-aligned, so that labels given one common width all end
    // next to their inputs.
    if (update(_labelAlignTop, isAbove, kit::Invalid::Layout))
        _label->setAlign(isAbove ? TextAlign::Left : TextAlign::Right);
}

void ProfileTextInput::setEditable(bool editable) {
    // editable() reads back only the enabled flag, so the two flags must change together.
    _input->setIsEnabled(editable);
    _input->textEditor().setIsEditable(editable);
}

void ProfileTextInput::showError(const QString& text) {
    _error->setText(text);
    _error->setVisible(true);
}

// The blank keeps the line's room, so that the form does not jump when an error appears.
void ProfileTextInput::hideError() {
    _error->setText(" ");
    _error->setVisible(false);
}

void ProfileTextInput::draw() {
    const double inputHeight = std::ceil(kit::measure(_input.get()).height());
    if (_labelAlignTop) {
        _input->setPosition(0, placeAbove(*_label));
    } else {
        const QSizeF label = kit::measure(_label.get());
        // Centres the label on the input: an input 60 high with a label 40 high puts the label at
        // y 10.
        _label->setPosition(0, roundHalfUp((inputHeight - label.height()) / 2));
        _input->setPosition(label.width() + px(20), 0);
    }
    // Without an explicit width the row ends where the input does. With one, the input takes what
    // the label leaves: 600 wide with the input at x 220 makes it 380.
    const double width = valueOr(explicitWidth(), _input->bounds().right());
    _input->setWidth(width - _input->x());

    _error->setPosition(_input->x() + px(Indent), _input->y() + inputHeight + px(LineGap));
    _error->setWidth(width - _error->x());
    // The error line counts towards the height even while hidden.
    setMeasuredSize(width, _error->y() + std::ceil(kit::measure(_error.get()).height()));
}

ProfilePickerList::ProfilePickerList(const QString& label)
    : _label(addChild(makeFieldLabel(label))), _picker(addChild(make<kit::PickerList>())) {
    followChildren();
    _picker->button().addStyleName("form");
    _picker->setHeight(px(80));
}

void ProfilePickerList::draw() {
    _picker->setY(placeAbove(*_label));
    // The row reports the width that the picker measures, not the one passed in here.
    _picker->setWidth(explicitWidth());
    const QSizeF picker = kit::measure(_picker.get());
    setMeasuredSize(picker.width(), _picker->y() + picker.height());
}

} // namespace lm
