/*
 * Shows a prompt with one text field and runs a callback once a name is accepted. The name is not
 * passed to the callback but kept in a static text, which `show` fills with the preset, typing
 * refreshes and `accept` writes a last time before the callback runs. Only the newest prompt may
 * write that text, so an older one still open cannot overwrite it.
 */
#include "slides/list/slide_name_panel.h"

#include "controls/buttons/small_buttons.h"
#include "controls/text/lm_input.h"
#include "dialogs/modals/dialog_parts.h"
#include "foundation/globals/globals.h"
#include "foundation/layout/box_layout.h"
#include "foundation/util/string_util.h"
#include "platform/core/global.h"
#include "platform/kit/text/text_input.h"
#include "services/lang/word.h"

namespace lm::slides {

using namespace dialog;

namespace {

// Weak, so a closed prompt is not kept alive. The text is stored apart from it because the
// callback reads it after the prompt has closed.
Global<Weak<SlideNamePanel>> latest;
Global<QString> latestText;

} // namespace

Ref<SlideNamePanel> SlideNamePanel::show(const QString& presetName, Callback<> accept, Callback<> cancel) {
    const auto prompt = make<SlideNamePanel>(presetName, std::move(accept));
    prompt->cancelCallBack = std::move(cancel);
    *latest = prompt;
    *latestText = presetName;
    // Qualified because this class's static `show` hides the inherited one.
    prompt->Modal::show(false);
    return prompt;
}

QString SlideNamePanel::inputText() {
    return *latestText;
}

SlideNamePanel::SlideNamePanel(QString presetName, Callback<> accept)
    : _presetName(std::move(presetName)), _accept(std::move(accept)) {}

void SlideNamePanel::build() {
    const double u = uiScale();
    setFixedWidth(622 * u);
    setFixedHeight(218 * u);

    _input = content->addChild(make<LMInput>(26 * u, LMInput::DefaultColor, false));
    _input->setPrompt(Word::NAME().toUpper());
    if (!_presetName.isEmpty())
        _input->setText(_presetName);
    _input->setSize(530 * u, 56 * u);
    _input->textEditor().setMaxChars(MaxChars);
    _input->on(kit::Control::CHANGE, this, &SlideNamePanel::validateName);
    _input->on(kit::TextInput::ENTER, this, &SlideNamePanel::accept);

    _btnConfirm = addButton(*content, Tone::Yellow, Word::OK().toUpper(), {this, &SlideNamePanel::accept});
    // Off until `validateName` first runs, on a change or after the 200 ms below.
    _btnConfirm->setIsEnabled(false);
    const auto cancel = addCancelButton(*content, {this, &SlideNamePanel::onCancel});

    const auto buttons = make<HorizontalLayout>();
    buttons->setSnapToPixels(true);
    buttons->addItem(_btnConfirm, 265 * u);
    buttons->addItem(cancel, 265 * u);
    const auto column = centredColumn(10);
    for (const auto& item : std::initializer_list<Ref<Object>>{spacer(10), _input, spacer(20), buttons})
        column->addItem(item);
    column->setVerticalAlign(Align::MIDDLE);
    column->setWidth(fixedWidth());
    column->setHeight(fixedHeight());
    column->layout();

    after(200ms, [this] {
        _input->setFocus();
        // Selects the whole preset, so typing replaces it.
        _input->selectRange(0, static_cast<int>(_input->text().size()));
        validateName();
    });
}

void SlideNamePanel::validateName() {
    if (_input && (*latest).get() == this)
        *latestText = _input->text();
    // Without an accept function OK stays off, whatever the text.
    if (_btnConfirm && _input)
        _btnConfirm->setIsEnabled(_accept && !StringUtil::isEmpty(_input->text()));
}

void SlideNamePanel::accept() {
    // Enter in the field also comes here, so a blank name has to be refused here too.
    if (!_btnConfirm || !_btnConfirm->isEnabled())
        return;
    if ((*latest).get() == this)
        *latestText = _input->text();
    // Moved out before closing, because `destroy` clears `_accept`.
    const auto accepted = std::exchange(_accept, nullptr);
    close();
    accepted();
}

void SlideNamePanel::destroy() {
    if (_input)
        _input->offAll(this);
    _accept = nullptr;
    Modal::destroy();
}

} // namespace lm::slides
