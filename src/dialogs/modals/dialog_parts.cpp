/*
 * Makes the buttons, titles and layout pieces of dialogs, scaling design sizes by uiScale and
 * validating controls so that callers can read their size at once.
 */
#include "dialogs/modals/dialog_parts.h"

#include "controls/buttons/small_buttons.h"
#include "foundation/globals/globals.h"
#include "services/lang/word.h"

namespace lm::dialog {

Ref<LMButton> addButton(display::Container& content, Tone tone, const QString& label, Callback<> onTriggered,
                        Width width) {
    // The first branch names the base type because references to the two button classes have no
    // common type of their own.
    const auto button =
        tone == Tone::Yellow ? Ref<SmallButton>(make<SmallYellowButton>(label)) : make<SmallRedButton>(label);
    if (width == Width::FitsLabel)
        button->setDefaultWidth(Unset);
    button->addListener(LMButton::TRIGGERED, onTriggered);
    // Validated after joining the content and after the default width is settled, since callers
    // compute the panel height from the result.
    content.addChild(button)->validate();
    return button;
}

Ref<LMButton> addCancelButton(display::Container& content, Callback<> onTriggered) {
    // addButton shows a label as given, so capitals are up to its callers.
    return addButton(content, Tone::Red, Word::CANCEL().toUpper(), std::move(onTriggered));
}

Ref<LMLabel> addTitle(display::Container& content, const QString& text) {
    const auto title = content.addChild(make<LMLabel>(40 * uiScale(), 0x000000, true, display::TextAlign::Center));
    title->setText(text);
    title->validate();
    return title;
}

Ref<VerticalLayout> centredColumn(double gap) {
    const auto column = make<VerticalLayout>();
    column->setSnapToPixels(true);
    column->setHorizontalAlign(Align::CENTER);
    column->setGap(gap * uiScale());
    return column;
}

Ref<Spacer> spacer(double height) {
    return make<Spacer>(0, height * uiScale());
}

} // namespace lm::dialog
