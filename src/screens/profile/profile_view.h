#pragma once

#include "platform/kit/base/control.h"

namespace lm {

class FaSpinner;
class PasswordForm;
class ProfileForm;
class TextButton;

/// A band across the top of the page with a row of tabs on its lower edge. Give it the stage's width.
class ProfileTabs final : public kit::Control {
public:
    ProfileTabs();

    /// The first one added is selected.
    Ref<TextButton> addTab(const QString& label);
    void updateLabels(const QStringList& labels);

    /// Receives the index of each tab that the user picks.
    Callback<int> onChange;

protected:
    void draw() override;

private:
    void select(int index);

    Ref<DisplayObject> _band, _baseLine, _selectionLine;
    std::vector<Ref<TextButton>> _tabs;
};

/// The tabs and the two forms of the user's settings. It asks the service for the user's permissions first.
class ProfileView final : public kit::Control {
public:
    /// Both are null until `onReady` has run.
    ProfileForm* formProfile() const { return _formProfile.get(); }
    PasswordForm* formPassword() const { return _formPassword.get(); }

    Callback<> onReady;

protected:
    void initialize() override;
    void draw() override;

private:
    void build();
    void updateLanguage();
    void showForm(int index);

    Ref<FaSpinner> _spinner;
    Ref<ProfileTabs> _tabs;
    Ref<ProfileForm> _formProfile;
    Ref<PasswordForm> _formPassword;
};

} // namespace lm
