#pragma once

#include "shell/navigation/lumetra_screen.h"

namespace lm {

class ErrorData;
class ProfileView;
class SettingsForm;

/// The page on which the user edits the profile and changes the password. Leaving it with unsaved edits asks first.
class UserSettings final : public LumetraScreen {
public:
    bool canExit(const Ref<CmdGeneric>& cmd = nullptr) override;

protected:
    void init() override;
    void onStageResize() override;

private:
    void connectForms();
    /// The callbacks belong to this one save, so nothing of it can linger into the next.
    void saveProfile(const Callback<>& onSaved = {}, const Callback<>& onFailed = {});
    void savePassword();
    static void showFailure(SettingsForm& form, const ErrorData& error);
    static void showSuccess();

    Ref<display::DisplayObject> _background;
    Ref<ProfileView> _view;
    /// A picture was taken since the last save.
    bool _hasNewImage = false;
};

} // namespace lm
