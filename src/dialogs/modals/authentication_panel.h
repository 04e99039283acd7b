#pragma once

#include "dialogs/modals/modal.h"

namespace lm {

class LMInput;

/// Locks the program after a long pause. The only way out is the login and password with which this run began.
class AuthenticationPanel final : public Modal {
public:
    /// Does nothing while the panel is open, or when nobody has logged in.
    static void show();

private:
    void build() override;
    bool locksProgram() const override { return true; }
    Ref<LMInput> addField(const QString& prompt, double width);
    void passFocusOn(LMInput& from, const Ref<LMInput>& to);
    void identify();

    Ref<LMInput> _user;
    Ref<LMInput> _password;
};

} // namespace lm
