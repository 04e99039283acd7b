#pragma once

#include "webapi/current/cmd_api.h"
#include "webapi/login.h"

namespace lm {

class Language;

/// A request whose answer only says that it was done.
class CMDAcknowledged : public CMDAPI {
protected:
    CMDAcknowledged(const char* method, QString path, Callback<> success, ErrorHandler error)
        : CMDAPI(method, std::move(path), std::move(error)), _success(std::move(success)) {}
    Callback<> accept(const Value&) override { return _success; }

private:
    Callback<> _success;
};

/// Fills the user record and the module list. An answer with a blocking message calls neither handler.
class CMDUserLogin final : public CMDAcknowledged {
public:
    CMDUserLogin(const QString& login, const QString& password, Callback<> success, ErrorHandler error,
                 bool isPasswordEncrypted = false);

private:
    Callback<> accept(const Value& answer) override;

    Login _login;
};

/// The token and the login's digests are forgotten at once, whatever becomes of the request.
class CMDUserLogout final : public CMDAcknowledged {
public:
    CMDUserLogout();
    void execute(Callback<> = {}) override;
};

class CMDChangeLanguage final : public CMDAcknowledged {
public:
    CMDChangeLanguage(const Language& language, Callback<> success, ErrorHandler error);
};

/// Fills the user's permissions.
class CMDGetUserPermissions final : public CMDAcknowledged {
public:
    CMDGetUserPermissions(Callback<> success, ErrorHandler error);

private:
    Callback<> accept(const Value& answer) override;
};

/// A form that the service judges field by field. The error record always has a message.
class CMDUserForm : public CMDAPI {
protected:
    CMDUserForm(const char* method, QString path, Callback<Value> success, Callback<ErrorData> error);
    Callback<> accept(const Value& answer) override { return _success.with(answer); }

private:
    Callback<> failure(const QString& message) override;

    Callback<Value> _success;
    Callback<ErrorData> _error;
};

struct PasswordSettings {
    QString hash;
    QString old_password;
    QString new_password;
    QString confirm_password;
};

class CMDUpdateUserPassword final : public CMDUserForm {
public:
    CMDUpdateUserPassword(const PasswordSettings& settings, Callback<Value> success, Callback<ErrorData> error);
};

struct ProfileSettings {
    QString hash;
    QString first_name;
    QString middle_name;
    QString last_name;
    QString user_name;
    QString email;
    int language_id = 0;
    std::optional<int> institution_id;
    QString password;
    QImage photo; ///< Null keeps the avatar.
};

/// Fills the user record from the answer.
class CMDUpdateUserProfile final : public CMDUserForm {
public:
    CMDUpdateUserProfile(const ProfileSettings& settings, Callback<Value> success, Callback<ErrorData> error);

private:
    Callback<> accept(const Value& answer) override;
};

} // namespace lm
