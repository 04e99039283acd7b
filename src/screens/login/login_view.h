#pragma once

#include "controls/buttons/lm_button.h"
#include "controls/buttons/toggle_buttons.h"
#include "controls/text/lm_input.h"

namespace lm {

class TextButton;

/// The login form: a column that centres itself on the stage. Its screen gives it its actions.
class LoginView final : public kit::Control {
public:
    LoginView();

    LMButton& btnEnter() const { return *_btnEnter; }
    LMInput& inputUser() const { return *_inputUser; }
    LMInput& inputPassword() const { return *_inputPassword; }
    LMCheck& checkRemember() const { return *_checkRemember; }

    /// While on, as it is at first, the button is enabled only when both inputs hold something.
    void setEnableAutoCheck(bool enable);

protected:
    void initialize() override;
    void draw() override;

private:
    Ref<display::Sprite> addRow(const Ref<kit::Control>& control, double designY);
    Ref<LMInput> addInput(const QString& iconId, double iconX, const QString& prompt, double designY);
    void addRememberCheck();
    void addEnterButton();
    void addForgotLink();
    void updateEnterButton();

    const double _inputWidth;
    bool _autoCheck = true;
    Ref<LMInput> _inputUser;
    Ref<LMInput> _inputPassword;
    Ref<LMCheck> _checkRemember;
    Ref<LMButton> _btnEnter;
    Ref<TextButton> _forgotLink;
};

} // namespace lm
