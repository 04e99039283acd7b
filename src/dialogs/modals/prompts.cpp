/*
 * Builds three modal prompts: where to save, a name with a description, and a pick from a list of
 * options. A static show makes each prompt, hands it its callbacks and shows it, while build
 * creates the controls in content before a column places them. The save and list prompts size
 * themselves from the widest control, so there the controls must exist before anything is
 * measured. These two also schedule the answer and then close, whereas the name prompt calls its
 * handler first and closes afterwards.
 */
#include "dialogs/modals/prompts.h"

#include "controls/text/lm_input.h"
#include "controls/text/lm_text_area.h"
#include "dialogs/modals/dialog_parts.h"
#include "foundation/globals/globals.h"
#include "foundation/util/string_util.h"
#include "platform/core/errors.h"
#include "platform/display/input/touch_event.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/buttons/toggles.h"
#include "platform/runtime/request_bounds.h"
#include "services/lang/term.h"
#include "services/lang/word.h"

namespace lm {

using namespace dialog;

namespace {

/// Long enough for the prompt to be gone when the caller opens its next dialog.
constexpr Millis AnswerDelay = 10ms;
constexpr Rgb FieldTextColor = 0x666666;

// Measures whatever content holds at the moment of the call, so controls added later do not count.
// At least one child must be there already, since std::ranges::max has no result for an empty
// range.
double widestOf(const display::Container& content) {
    return std::ranges::max(content.children() | std::views::transform(&display::DisplayObject::width));
}

} // namespace

void PromptAskWhereToSave::show(Choice choice, bool askMakeEditable, const QString& title, Callback<> onCancel) {
    const auto prompt = make<PromptAskWhereToSave>(std::move(choice), askMakeEditable,
                                                   title.isEmpty() ? Word::SAVE().toUpper() : title);
    // Both ways out get the same callback, so the caller cannot tell the cancel button from
    // Escape.
    prompt->cancelCallBack = prompt->closeOnEscapeKeyCallback = onCancel;
    prompt->Modal::show(true);
}

PromptAskWhereToSave::PromptAskWhereToSave(Choice choice, bool askMakeEditable, QString title)
    : _choice(std::move(choice)), _asksMakeEditable(askMakeEditable), _title(std::move(title)) {}

void PromptAskWhereToSave::build() {
    const double margin = 50 * uiScale();
    const auto title = addTitle(*content, _title);
    const auto cloud = addButton(*content, Tone::Yellow, Word::SAVE_TO_CLOUD().toUpper(),
                                 {this, [this] { choose(CLOUD); }}, Width::FitsLabel);
    const auto local = addButton(*content, Tone::Yellow, Word::SAVE_LOCAL().toUpper(),
                                 {this, [this] { choose(LOCAL); }}, Width::FitsLabel);
    // The cancel button is added further down and so has no say in this width. At a scale of 1,
    // controls of 180, 320 and 290 give 400, while a button of 460 stretches both choices and the
    // cancel button to 460 and makes the prompt 560 wide with its margins.
    const double width = std::max(400 * uiScale(), widestOf(*content));

    const auto column = centredColumn(20);
    column->addItem(title);
    column->addItem(spacer(20));
    column->addItem(cloud, width);
    column->addItem(local, width);
    if (_asksMakeEditable) {
        column->addItem(spacer(6));
        column->addItem(buildEditableRow(width));
    }
    column->addItem(spacer(_asksMakeEditable ? 20 : 10));
    column->addItem(addCancelButton(*content, {this, &PromptAskWhereToSave::onCancel}), width);
    column->setX(margin);
    column->setY(margin);
    column->setWidth(width);
    // The prompt's height below is taken from the column, so the layout has to run first.
    column->layout();

    setFixedWidth(width + 2 * margin);
    setFixedHeight(column->height() + 2 * margin);
}

// The box and its label become children of content; the row returned only arranges them, and takes
// its place as one item of the column.
Ref<Object> PromptAskWhereToSave::buildEditableRow(double width) {
    const auto row = make<HorizontalLayout>();
    _editable = content->addChild(make<kit::Check>());
    _editable->setIsSelected(true);
    _editable->setSpeech(term("MAKE_FILE_EDITABLE"));
    // Gives the box its size now, because the label's width is what the box and the gap leave
    // over: of 400, a box of 40 and a gap of 10 leave 350 for the wrapped text.
    _editable->validate();

    const auto label = content->addChild(make<LMLabel>(28 * uiScale(), 0x000000));
    label->setText(term("MAKE_FILE_EDITABLE"));
    label->textRenderer().setWordWrap(true);
    label->setWidth(width - _editable->width() - row->gap());
    label->setIsQuickHitAreaEnabled(true);
    label->setTouchable(true);
    label->validate();
    // Makes the label work as part of the check box. A touch that began on the label but is
    // released outside its bounds changes nothing. The label is captured as a plain reference,
    // since a Ref held by its own listener would keep it alive.
    label->on(display::TouchEvent::TOUCH, this, [this, &label = *label](const display::TouchEvent& event) {
        const auto* touch = event.touchOn(&label, display::TouchPhase::Ended);
        if (touch && label.localBounds().contains(touch->locationIn(&label)))
            _editable->setIsSelected(!_editable->isSelected());
    });

    row->setVerticalAlign(Align::MIDDLE);
    row->addItem(_editable);
    row->addItem(label);
    return row;
}

void PromptAskWhereToSave::choose(const QString& destination) {
    // The check box is read now, not when the delay ends. Without the editable row _editable is
    // null, and the second argument is then true.
    Clock::after(AnswerDelay, _choice.with(destination, !_editable || _editable->isSelected()));
    close();
}

void PromptFileName::show(SaveHandler saveHandler, Callback<> cancelHandler, const QString& proposedName,
                          const QString& proposedDescription) {
    const auto prompt = make<PromptFileName>(std::move(saveHandler), proposedName, proposedDescription);
    // Escape cancels, as the cancel button does.
    prompt->cancelCallBack = prompt->closeOnEscapeKeyCallback = std::move(cancelHandler);
    prompt->Modal::show(true);
}

void PromptFileName::build() {
    const double u = uiScale();
    setFixedWidth(822 * u);
    setFixedHeight(418 * u);

    _name = content->addChild(make<LMInput>(26 * u, FieldTextColor, false));
    _name->setPrompt(Word::NAME().toUpper());
    _name->setSpeech(Word::NAME());
    _name->setSize(730 * u, 56 * u);
    _name->textEditor().setMaxChars(runtime::RequestBounds::LongestName);
    _description = content->addChild(make<LMTextArea>(26 * u, FieldTextColor, false, true));
    _description->setPrompt(Word::DESCRIPTION().toUpper());
    _description->setSpeech(Word::DESCRIPTION());
    _description->setSize(730 * u, 164 * u);
    // A description stored longer than anyone may type, by another program, is offered whole all the same.
    _description->setMaxChars(
        std::max<int>(runtime::RequestBounds::LongestFieldText, int(_proposedDescription.size())));
    _description->setText(_proposedDescription);
    _btnConfirm = addButton(*content, Tone::Yellow, Word::OK().toUpper(), {this, &PromptFileName::save});
    _name->setText(_proposedName);
    // The listener for changes is only added below, so the proposed name set above does not reach
    // it and the first state has to be worked out here. Without a save handler the button stays
    // disabled whatever is typed.
    _btnConfirm->setIsEnabled(_saveHandler && !StringUtil::isEmpty(_name->text()));

    _name->on(kit::Control::CHANGE, this,
              [this] { _btnConfirm->setIsEnabled(_saveHandler && !StringUtil::isEmpty(_name->text())); });
    _name->on(kit::TextInput::ENTER, this, &PromptFileName::save);
    _name->on(kit::Control::FOCUS_OUT, this, [this] {
        // Later, and only if the focus went nowhere else: it is still on its way while this event runs.
        after(0ms, [this] {
            // Both conditions are tested when the delayed call runs. If this prompt is no longer
            // the current one, or the focus has landed on another control such as the cancel
            // button, the description does not take it.
            if (current() == this && !kit::FocusManager::focusedControl())
                _description->setFocus();
        });
    });
    after(200ms, [this] { _name->setFocus(); });

    const auto buttons = make<HorizontalLayout>();
    buttons->setSnapToPixels(true);
    buttons->addItem(_btnConfirm, 365 * u);
    buttons->addItem(addCancelButton(*content, {this, &PromptFileName::onCancel}), 365 * u);

    const auto column = centredColumn(10);
    for (const auto& item : std::initializer_list<Ref<Object>>{spacer(10), _name, _description, spacer(20), buttons})
        column->addItem(item);
    column->setVerticalAlign(Align::MIDDLE);
    column->setWidth(fixedWidth());
    column->setHeight(fixedHeight());
    column->layout();
}

// Serves the confirm button and the Enter key in the name box. Enter does not pass through the
// button, so its enabled state is checked here; with an empty name the prompt just stays open.
void PromptFileName::save() {
    if (!_btnConfirm->isEnabled())
        return;
    const QString description = _description->text();
    guarded([&] { _saveHandler(_name->text(), StringUtil::isEmpty(description) ? QString() : description); });
    close();
}

void MultipleChoice::show(Callback<int> choice, const QString& title, const QStringList& options) {
    make<MultipleChoice>(std::move(choice), title, options)->Modal::show(true);
}

MultipleChoice::MultipleChoice(Callback<int> choice, QString title, QStringList options)
    : _choice(std::move(choice)), _title(std::move(title)), _options(std::move(options)) {}

void MultipleChoice::build() {
    const auto title = addTitle(*content, _title);
    std::vector<Ref<LMButton>> buttons;
    for (int index = 0; index < _options.size(); ++index) {
        // The index is captured by value, so each button keeps its own: the second of three
        // options answers 1. It counts from 0 in the order of the options given.
        const auto choose = [this, index] {
            Clock::after(AnswerDelay, _choice.with(index));
            close();
        };
        buttons.push_back(addButton(*content, Tone::Yellow, _options[index], {this, choose}, Width::FitsLabel));
    }
    const auto cancel = addCancelButton(*content, {this, &MultipleChoice::onCancel});
    // Here the cancel button is already in content, so a long cancel label can widen the options
    // too.
    const double width = widestOf(*content);

    const auto column = centredColumn(20);
    column->addItem(title, width);
    column->addItem(spacer(20));
    for (const auto& button : buttons)
        column->addItem(button, width);
    column->addItem(spacer(10));
    column->addItem(cancel, width);

    const double margin = 50 * uiScale();
    setFixedWidth(width + 2 * margin);
    // The content height is asked for before the layout, because the column's own height is set
    // from the result. At a scale of 1, content of 430 gives 480 and so the minimum of 500, while
    // 600 gives 650, which the centred column splits into 25 above and 25 below.
    setFixedHeight(std::max(500 * uiScale(), column->getContentHeight() + margin));
    column->setVerticalAlign(Align::MIDDLE);
    column->setX(margin);
    column->setWidth(width);
    column->setHeight(fixedHeight());
    column->layout();
}

} // namespace lm
