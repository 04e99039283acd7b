#pragma once

#include "webapi/legacy/cmd_web_service.h"
#include "webapi/login.h"

namespace lm {

/// Fills the user record, with its session id, and the module list.
class WSCMDLogin final : public CMDWebService {
public:
    WSCMDLogin(const QString& login, const QString& password, Callback<> success, ErrorHandler error,
               bool isPasswordEncrypted = false);

private:
    bool isSuccess(const Value& answer) const override { return answer["data"]["id"].toInt() != 0; }
    Callback<> accept(const Value& answer) override;

    Login _login;
    Callback<> _success;
};

/// The session id and the login's digests are forgotten at once, whatever becomes of the request.
class WSCMDLogout final : public CMDWebService {
public:
    WSCMDLogout();
    void execute(Callback<> = {}) override;

private:
    Callback<> onRequestEnd() override { return {}; }
};

} // namespace lm
