/*
 * Asks for the login again in a modal that Escape cannot close. The static show admits one panel
 * at a time, and making the panel runs build, so both fields exist before one gets the focus.
 * Enter in the password field and the OK button both lead to identify, which either closes the
 * panel or lays an alert over it.
 */
#include "dialogs/modals/authentication_panel.h"

#include "controls/buttons/lm_button.h"
#include "controls/text/lm_input.h"
#include "controls/text/lm_label.h"
#include "dialogs/modals/dialog_parts.h"
#include "foundation/globals/globals.h"
#include "foundation/layout/box_layout.h"
#include "model/records/user.h"
#include "platform/kit/base/focus_manager.h"
#include "services/lang/message.h"
#include "services/lang/word.h"

namespace lm {
namespace {

using namespace dialog;

constexpr Rgb TextColor = 0x666666;

// Weak, so remembering the panel does not keep it alive; once it has gone, show may make another.
Global<Weak<AuthenticationPanel>> openPanel;

} // namespace

void AuthenticationPanel::show() {
    if ((openPanel && !openPanel->isClosed()) || !User::getInstance().hasLoginInfos())
        return;
    const auto panel = make<AuthenticationPanel>();
    openPanel = panel;
    // The qualified call reaches the inherited show, which the static one hides. Its default
    // leaves out the Escape listener.
    panel->Modal::show();
    panel->_user->setFocus();
}

void AuthenticationPanel::build() {
    const double u = uiScale();
    setFixedWidth(toInt(822 * u));
    const auto message = content->addChild(make<LMLabel>(35 * u, TextColor));
    message->textRenderer().setWordWrap(true);
    message->setWidth(fixedWidth() - 80 * u);
    message->setText(Message::IDLE_MESSAGE());

    _user = addField(Word::USER_EMAIL(), message->width() - 30 * u);
    _password = addField(Word::PASSWORD(), _user->width());
    _password->textEditor().setDisplayAsPassword(true);
    _password->on(kit::TextInput::ENTER, this, &AuthenticationPanel::identify);
    // The two fields hand the focus to each other, so it returns to the form when it would
    // otherwise be lost.
    passFocusOn(*_user, _password);
    passFocusOn(*_password, _user);
    const auto ok = addButton(*content, Tone::Yellow, Word::OK().toUpper(), {this, &AuthenticationPanel::identify});

    const auto column = centredColumn(0);
    for (const auto& item : std::initializer_list<Ref<Object>>{spacer(30), message, spacer(30), _user, spacer(20),
                                                               _password, spacer(30), ok, spacer(30)})
        column->addItem(item);
    setFixedHeight(message->height() + 2 * _user->height() + ok->height() + 120 * u);
    column->setVerticalAlign(Align::MIDDLE);
    column->setWidth(fixedWidth());
    column->setHeight(fixedHeight());
    column->layout();
}

Ref<LMInput> AuthenticationPanel::addField(const QString& prompt, double width) {
    auto field = content->addChild(make<LMInput>(32 * uiScale(), TextColor, false));
    field->setPrompt(prompt.toUpper());
    field->setSize(width, px(60));
    return field;
}

void AuthenticationPanel::passFocusOn(LMInput& from, const Ref<LMInput>& to) {
    // Later, and only if the focus went nowhere else: it is still on its way while the event runs.
    const auto take = [this, next = to.get()] {
        // While the alert for a wrong login is on top, current() is that alert, and the covered
        // panel must not pull the focus back.
        if (current() == this && !kit::FocusManager::focusedControl())
            next->setFocus();
    };
    from.on(kit::Control::FOCUS_OUT, this, [this, take] { after(0ms, take); });
}

void AuthenticationPanel::identify() {
    if (User::getInstance().identify(_user->text(), _password->text()))
        closeMe();
    else
        Modal::alert(Message::INVALID_IDENTIFICATION());
}

} // namespace lm
