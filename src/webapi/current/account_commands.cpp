/*
 * Builds the account requests of the web API, from login and logout to the profile form, and takes
 * in their answers. The constructors fill the request from their arguments and the current user.
 * Where an answer carries data, accept writes it to the shared user record first and then returns
 * the caller's callback, so the success handler already finds the new state. An empty callback
 * from accept ends the command without a word to the caller.
 */
#include "webapi/current/account_commands.h"

#include "dialogs/feedback/toast.h"
#include "dialogs/modals/modal.h"
#include "foundation/globals/session.h"
#include "foundation/util/string_util.h"
#include "foundation/util/system.h"
#include "model/config/config.h"
#include "model/monitoring/network_monitor.h"
#include "model/records/user.h"
#include "platform/codec/digests.h"
#include "platform/codec/images.h"
#include "platform/codec/json.h"
#include "platform/runtime/folders.h"
#include "services/io/text_file_handler.h"
#include "services/lang/language.h"
#include "webapi/wiring.h"

namespace lm {
namespace {

Value describeDevice() {
    return Value::map({{"platform", System::OS()}, {"deviceId", codec::md5Text(NetworkMonitor::hardwareAddress())}});
}

/// The service reads the text "null" as a missing password.
QString digestOrNull(const QString& password) {
    // The digest is of the trimmed text, so a password typed with a space at its end gives the
    // same digest as one without.
    return StringUtil::isEmpty(password) ? "null" : codec::md5Text(StringUtil::trim(password));
}

} // namespace

CMDUserLogin::CMDUserLogin(const QString& login, const QString& password, Callback<> success, ErrorHandler error,
                           bool isPasswordEncrypted)
    : CMDAcknowledged("POST", "/api/users/login", std::move(success), std::move(error)), _login{login, password,
                                                                                                isPasswordEncrypted} {
    const Value data = describeDevice();
    data.set("login", login);
    // The digest is asked of _login, since it was built with isPasswordEncrypted, which
    // digestOrNull knows nothing of.
    data.set("password", _login.digest());
    data.set("languageId", User::getInstance().languageId());
    setJsonData(data);
    showsBusyIndicator = true;
    logsLocally = true;
}

Callback<> CMDUserLogin::accept(const Value& answer) {
    if (const Value notice = answer["loginMessage"]; notice.toBool()) {
        const QString text = notice["message"].toString();
        // A blocking notice returns before anything is stored: the user record, the module file
        // and the remembered login stay as they were, and the empty callback keeps the success
        // handler from running.
        if (notice["block"].toBool()) {
            Modal::blockAlert(text);
            return {};
        }
        if (notice["isModal"].toBool())
            Modal::alert(text);
        else
            Toast::pushMessage(text);
    }

    // Both required parts are read before the first change, so that an answer found wanting here
    // has not yet replaced the modules or the profile.
    const Value modules = required(answer, "modules");
    const Value profile = required(answer, "profile");
    loginHooks().takeModules(modules);
    Login::setOrganization(answer["institution"]);
    // The file gets an object with the single key "modules"; whatever else the answer's modules
    // part holds is not written to it.
    TextFileHandler::writeContentAsync(runtime::storagePath("modules/modules.json"),
                                       codec::jsonText(Value::map({{"modules", modules["modules"]}})));
    User::setUserProfile(profile);
    User::setInstitutionData(answer["institution"]);
    if (answer["legal"].toBool())
        User::setLegalInfos(answer["legal"]);
    // Remembered only now, past the blocking notice and the required parts, so that a login which
    // was turned down is not kept.
    _login.remember();
    Language::update(answer["termsVersion"].toInt());
    return Login::conclude(CMDAcknowledged::accept(answer));
}

// With both handlers empty, neither outcome is reported to a caller.
CMDUserLogout::CMDUserLogout() : CMDAcknowledged("POST", "/api/users/logout", {}, {}) {
    setJsonData(describeDevice());
}

void CMDUserLogout::execute(Callback<>) {
    User::getInstance().storeLoginInfos({}, {});
    // The token header was added when the command was constructed, so clearing the session's token
    // here does not take it from the logout request itself.
    session().apiToken.clear();
    CMDAPI::execute();
}

CMDChangeLanguage::CMDChangeLanguage(const Language& language, Callback<> success, ErrorHandler error)
    : CMDAcknowledged("PUT", "/api/users/" + User::getInstance().hash() + "/language/" + QString::number(language.id),
                      std::move(success), std::move(error)) {}

CMDGetUserPermissions::CMDGetUserPermissions(Callback<> success, ErrorHandler error)
    : CMDAcknowledged("GET", "/users/" + User::getInstance().hash() + "/permissions", std::move(success),
                      std::move(error)) {
    // The path has no "/api" in front because the v2 base address supplies it, whereas the login's
    // path carries its own.
    useApiV2 = true;
}

Callback<> CMDGetUserPermissions::accept(const Value& answer) {
    User::setPermissions(answer["data"]);
    return CMDAcknowledged::accept(answer);
}

CMDUserForm::CMDUserForm(const char* method, QString path, Callback<Value> success, Callback<ErrorData> error)
    : CMDAPI(method, std::move(path), {}), _success(std::move(success)), _error(std::move(error)) {
    useApiV2 = true;
    request.manageCookies = false;
}

// The base was given no error handler, because this one takes a whole record instead of a text. A
// body that parses to a map keeps its fields, such as the service's remarks on single entries, and
// only its message is replaced. Any other body, such as a proxy's page, gives a record with the
// message alone.
Callback<> CMDUserForm::failure(const QString& message) {
    const Value answer = codec::tryParseJson(body());
    const Value record = answer.isMap() ? answer : Value::map();
    record.set("message", message);
    return _error.with(ErrorData(record));
}

CMDUpdateUserPassword::CMDUpdateUserPassword(const PasswordSettings& settings, Callback<Value> success,
                                             Callback<ErrorData> error)
    : CMDUserForm("PUT", "/users/" + settings.hash + "/password", std::move(success), std::move(error)) {
    addVariable("new_password", digestOrNull(settings.new_password));
    addVariable("old_password", digestOrNull(settings.old_password));
    addVariable("confirm_password", digestOrNull(settings.confirm_password));
    addVariable("encrypted", true);
}

CMDUpdateUserProfile::CMDUpdateUserProfile(const ProfileSettings& settings, Callback<Value> success,
                                           Callback<ErrorData> error)
    : CMDUserForm("POST", "/users/" + settings.hash, std::move(success), std::move(error)) {
    // Sent as a POST whose "_method" field says PUT. A missing institution is not left out but
    // goes as the text "null".
    request.form = {{"first_name", settings.first_name},
                    {"middle_name", settings.middle_name},
                    {"last_name", settings.last_name},
                    {"user_name", settings.user_name},
                    {"email", settings.email},
                    {"language_id", QString::number(settings.language_id)},
                    {"institution_id", settings.institution_id ? QString::number(*settings.institution_id) : "null"},
                    {"hash", settings.hash},
                    {"_method", "PUT"}};
    // An empty password is left out here, so that a profile can be saved without one; digestOrNull
    // would turn it into the text "null".
    if (!StringUtil::isEmpty(settings.password))
        addVariable("password", digestOrNull(settings.password));
    if (const auto& user = User::getInstance(); user.isLoggedIn())
        addVariable("sessionId", user.sessionId());
    // The photo is encoded anew as a JPEG whatever it was loaded from, which is why the file name
    // can be fixed.
    if (!settings.photo.isNull())
        setForm({{"avatar", URLFileVariable{codec::encodeJpeg(settings.photo, 100), "avatar.jpg"}}});
}

Callback<> CMDUpdateUserProfile::accept(const Value& answer) {
    User::setUser(required(answer, "user"));
    return CMDUserForm::accept(answer);
}

} // namespace lm
