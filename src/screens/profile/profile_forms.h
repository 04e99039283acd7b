#pragma once

#include "controls/buttons/lm_button.h"
#include "platform/core/value.h"
#include "platform/kit/scrolling/scroll_container.h"
#include "screens/profile/profile_avatar_picker.h"
#include "screens/profile/profile_fields.h"

namespace lm {

/// The centred column in which the tabs and the forms of the user's settings stand.
struct SettingsColumn {
    explicit SettingsColumn(double stageWidth);

    double width;
    double left;
};

/// Text fields and a save button, in a column that scrolls when it must. It follows the user's language, and checks no
/// value: the service does. Give it the stage's width.
class SettingsForm : public kit::ScrollContainer {
public:
    LMButton& btnSave() const { return *_btnSave; }
    /// Runs for the save button, and for Enter in any field.
    Callback<> onSubmit;

    /// From the service's objections by field key; keys of no field are ignored.
    void showErrors(const Value& messages);
    void hideErrors();

protected:
    struct Field {
        const char* key;
        const char* labelKey;
        Ref<ProfileTextInput> control;
    };

    SettingsForm();
    Ref<ProfileTextInput> addField(const char* key, const char* labelKey, const QString& value, bool editable);
    const std::vector<Field>& fields() const { return _fields; }

    /// Also runs at the end of construction.
    virtual void relabel();
    /// Places the children of `content()`.
    virtual void arrange(const SettingsColumn& column) = 0;

    void construct() override;
    QSizeF layOutContent(const kit::SizeBounds& view) override;

private:
    std::vector<Field> _fields;
    Ref<LMButton> _btnSave;
};

/// The signed-in user's picture, names, addresses and language, editable as far as the permissions go.
class ProfileForm final : public SettingsForm {
public:
    ProfileForm();

    ProfileAvatarPicker& avatarPicker() const { return *_avatarPicker; }
    ProfileTextInput& firstName() const { return *_firstName; }
    ProfileTextInput& middleName() const { return *_middleName; }
    ProfileTextInput& lastName() const { return *_lastName; }
    ProfileTextInput& email() const { return *_email; }
    ProfileTextInput& userName() const { return *_userName; }
    ProfilePickerList& language() const { return *_language; }

    /// Whether a text field differs from the user's record.
    bool isEdited() const;
    /// From "canEditName", "canEditEmail" and "canEditUsername"; an absent one changes nothing.
    void applyPermissions(const Value& flags);
    void focusFirstEditable();

private:
    void relabel() override;
    void arrange(const SettingsColumn& column) override;
    /// Answers the bottom of the last line.
    double arrangeIdentity(QPointF origin);

    Ref<ProfileAvatarPicker> _avatarPicker;
    Ref<LMLabel> _idLabel, _idValue, _explanation;
    Ref<display::DisplayObject> _divider;
    Ref<ProfileTextInput> _firstName, _middleName, _lastName, _email, _userName;
    Ref<ProfilePickerList> _language;
};

class PasswordForm final : public SettingsForm {
public:
    PasswordForm();

    ProfileTextInput& oldPassword() const { return *fields()[0].control; }
    ProfileTextInput& password() const { return *fields()[1].control; }
    ProfileTextInput& confirmPassword() const { return *fields()[2].control; }

    /// Errors and inputs alike.
    void clear();

private:
    void relabel() override;
    void arrange(const SettingsColumn& column) override;
};

} // namespace lm
