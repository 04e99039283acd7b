#pragma once

#include "shell/navigation/lumetra_screen.h"

namespace lm {

class CMDUserLogin;
class LoginView;

/// The first page of the platform edition. Without the service it lets the user go on with the modules stored here.
class LoginScreen final : public LumetraScreen {
public:
    LoginScreen();

protected:
    void init() override;

private:
    void showNetworkState(bool isOnline);
    void logIn();
    void continueOffline();
    void onLoggedIn();
    void onLoginFailed(const QString& message);

    Ref<LoginView> _view;
    /// While the service checks a login the busy overlay takes touches, but the keyboard still finds the form.
    Weak<CMDUserLogin> _pendingLogin;
};

} // namespace lm
