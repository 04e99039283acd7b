/*
 * Runs the settings page: gathers the forms' values, sends them to the service and reports the
 * outcome. Once ProfileView signals onReady, connectForms() ties each form's submit to its save
 * method. Both saves clear the old errors and go through send(), which shows the busy indicator;
 * showSuccess() or showFailure() hides it when the service answers. canExit() holds back an exit
 * while the profile has unsaved changes, and hands saveProfile() the steps that finish or cancel
 * it.
 */
#include "screens/profile/user_settings.h"

#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/feedback/notify.h"
#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/cmd_generic.h"
#include "foundation/util/table_log.h"
#include "model/records/user.h"
#include "platform/display/quad.h"
#include "platform/display/stage.h"
#include "screens/pages/page_parts.h"
#include "screens/profile/profile_forms.h"
#include "screens/profile/profile_view.h"
#include "services/lang/language.h"
#include "services/lang/message.h"
#include "services/lang/word.h"
#include "shell/navigation/screen_manager.h"
#include "webapi/current/account_commands.h"

namespace lm {
namespace {

ProfileSettings settingsOf(const ProfileForm& form, const Language& language) {
    const User& user = User::getInstance();
    // An id of 0 stands for no institution and is sent as an absent value.
    const int institution = user.institution().id;
    return {.hash = user.hash(),
            .first_name = form.firstName().value(),
            .middle_name = form.middleName().value(),
            .last_name = form.lastName().value(),
            .user_name = form.userName().value(),
            .email = form.email().value(),
            .language_id = language.id,
            .institution_id = institution != 0 ? std::optional(institution) : std::nullopt,
            .password = "",
            .photo = form.avatarPicker().bitmapData()};
}

// The user's hash is left out: it is what keeps the avatar's address private.
void print(const ProfileSettings& settings) {
    // A missing institution is printed as 0, and the photo only as whether there is one.
    TableLog::printData(Value::map({{"first_name", settings.first_name},
                                    {"middle_name", settings.middle_name},
                                    {"last_name", settings.last_name},
                                    {"user_name", settings.user_name},
                                    {"email", settings.email},
                                    {"language_id", settings.language_id},
                                    {"institution_id", settings.institution_id.value_or(0)},
                                    {"photo", !settings.photo.isNull()}}),
                        "Sending User Data");
}

/// `onUnsent` runs when the user has been told that nothing went out.
void send(const std::function<Ref<WebCommand>()>& makeRequest, const Callback<>& onUnsent = {}) {
    BusyIndicator::show();
    try {
        // Built inside the try, which is why send() takes a function: an Error thrown while making
        // the request is then handled like one thrown by execute().
        const auto request = makeRequest();
        // Being offline and a thrown Error both end in onUnsent, so a caller waiting on the save
        // hears of either.
        request->onOffline = onUnsent;
        request->execute();
    } catch (const Error& error) {
        BusyIndicator::hide();
        Modal::alert(error.message());
        onUnsent();
    }
}

} // namespace

void UserSettings::init() {
    _background = addChild(make<display::Quad>(1, 1, 0xF6F6F6));
    _view = addChild(make<ProfileView>());
    _view->onReady = {this, &UserSettings::connectForms};
    // Gives the two new children their first size.
    onStageResize();
}

void UserSettings::onStageResize() {
    const auto [width, height] = stage()->stageSize();
    _background->setSize(width, height);
    _view->setSize(width, height);
}

void UserSettings::connectForms() {
    // saveProfile() takes two callbacks that a plain submit has no use for, hence the lambda.
    _view->formProfile()->onSubmit = {this, [this] { saveProfile(); }};
    // isEdited() compares text fields only, so a new picture has to be remembered separately.
    _view->formProfile()->avatarPicker().on(CHANGE, this, [this] { _hasNewImage = true; });
    _view->formPassword()->onSubmit = {this, &UserSettings::savePassword};
}

bool UserSettings::canExit(const Ref<CmdGeneric>& cmd) {
    // Before the permissions have arrived the forms are null, and there is nothing to lose by
    // leaving.
    if (!_view || !_view->formProfile() || !(_hasNewImage || _view->formProfile()->isEdited()))
        return true;

    // `leave` and `stay` each hold their own reference to cmd, which keeps the command alive until
    // the user has answered. Each also settles the screen manager's pending commands: one executes
    // them, the other destroys them.
    const Callback<> leave{this, [this, cmd] {
                               screenManager.executePendingCommands();
                               if (cmd) {
                                   cmd->execute();
                                   cmd->destroy();
                               }
                           }};
    const Callback<> stay{this, [this, cmd] {
                              screenManager.destroyPendingCommands();
                              if (cmd)
                                  cmd->destroy();
                          }};
    // Yes saves first, then leaves if the save succeeds and stays if it fails. No leaves without
    // saving.
    Modal::confirm(Message::ASK_SAVE_BEFORE_CLOSING(), {this, [this, leave, stay] { saveProfile(leave, stay); }}, leave,
                   stay, Word::YES().toUpper(), Word::NO().toUpper());
    // Refuses the exit for now; `leave` carries it out later by running the pending commands.
    return false;
}

void UserSettings::saveProfile(const Callback<>& onSaved, const Callback<>& onFailed) {
    ProfileForm& form = *_view->formProfile();
    form.hideErrors();
    const auto language = form.language().pickerList().selectedItem<Language>();
    const ProfileSettings settings = settingsOf(form, *language);
    print(settings);

    // The language is captured with the request, so the one that was sent is applied even if the
    // picker has been changed since. onSaved() comes last because it may carry out the exit.
    const Callback<Value> saved{this, [this, language, onSaved] {
                                    _hasNewImage = false;
                                    User::getInstance().setLanguageByAbbreviation(language->abbreviation);
                                    showSuccess();
                                    onSaved();
                                }};
    // The form is captured by reference, which holds because _view owns it. The error's data may
    // carry new permission flags, so fields are locked or unlocked before the objections are
    // shown.
    const Callback<ErrorData> failed{this, [&form, onFailed](const ErrorData& error) {
                                         onFailed();
                                         form.applyPermissions(error.data());
                                         showFailure(form, error);
                                     }};
    // onFailed is needed twice: `failed` runs it when the service refuses, and send() when nothing
    // went out.
    send([&] { return make<CMDUpdateUserProfile>(settings, saved, failed); }, onFailed);
}

void UserSettings::savePassword() {
    PasswordForm& form = *_view->formPassword();
    form.hideErrors();
    // The new password and its confirmation are not compared here; both go to the service, which
    // does the checking.
    const PasswordSettings settings{User::getInstance().hash(), form.oldPassword().value(), form.password().value(),
                                    form.confirmPassword().value()};

    const Callback<Value> saved{this, [&form] {
                                    // The inputs are emptied only on success, so after a refusal
                                    // the user can correct what was typed.
                                    form.clear();
                                    showSuccess();
                                }};
    const Callback<ErrorData> failed{this, [&form](const ErrorData& error) { showFailure(form, error); }};
    // No exit waits on this save, so there is no onUnsent to pass.
    send([&] { return make<CMDUpdateUserPassword>(settings, saved, failed); });
}

void UserSettings::showFailure(SettingsForm& form, const ErrorData& error) {
    BusyIndicator::hide();
    TableLog::printData(Value::map({{"code", error.code()}, {"message", error.message()}}), "Error");
    if (!error.data().isNull())
        TableLog::printData(error.data());

    // Without messages for single fields the form would have nothing to show, so the general
    // message goes into an alert.
    if (error.messages().members().empty())
        Modal::alert(error.message());
    else
        form.showErrors(error.messages());
}

void UserSettings::showSuccess() {
    BusyIndicator::hide();
    NotifyOptions notice;
    notice.title = "";
    notice.message = Message::CHANGES_SAVED_SUCCESSFULLY();
    Notify::success(notice);
}

} // namespace lm
