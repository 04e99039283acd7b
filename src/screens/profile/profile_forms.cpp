/*
 * Lays out and runs the profile form and the password form on a shared scrolling base. addField()
 * appends to one list of text fields, and errors, labels and layout all walk that list in order.
 * The subclass's constructor adds its children, construct() then adds the save button and sets the
 * labels, and layOutContent() calls the subclass's arrange() before handing over to the scroll
 * container. A save leaves through onSubmit, and the service's objections return through
 * showErrors().
 */
#include "screens/profile/profile_forms.h"

#include "foundation/util/system.h"
#include "model/events/shell_events.h"
#include "model/records/user.h"
#include "platform/display/quad.h"
#include "screens/pages/page_parts.h"
#include "services/lang/language.h"
#include "services/lang/term.h"
#include "theme/palette.h"

namespace lm {
namespace {

constexpr double ContentPadding = 60;
constexpr Rgb NoteColor = 0x666666;

/// Answers the control's bottom.
double placeRow(kit::Control& control, double x, double y, double width) {
    control.setPosition(x, y);
    // Set before measuring, since wrapped text grows taller as the row gets narrower.
    control.setWidth(width);
    return y + std::ceil(kit::measure(&control).height());
}

} // namespace

// With px(1) equal to 1, a stage of 1000 gives a width of 600 and a left of 200. Stages under 400
// give a width of 0, and beyond 2448 only the margins grow. `width` must stay declared before
// `left`, which is computed from it.
SettingsColumn::SettingsColumn(double stageWidth)
    : width(std::clamp(stageWidth - px(400), 0.0, px(2048))), left(roundHalfUp((stageWidth - width) / 2)) {}

SettingsForm::SettingsForm() : _btnSave(makeFormButton(palette::Blue, palette::White)) {
    setHorizontalScrollPolicy(kit::ScrollPolicy::Off);
    setScrollBarDisplay(MobileUtil::isTablet() ? kit::ScrollBarDisplay::Float : kit::ScrollBarDisplay::Fixed);
    setPadding({.bottom = px(10)});
    // The lambda looks up onSubmit when the button is pressed, so the owner may assign it after
    // construction.
    onPress(*_btnSave, {this, [this] { onSubmit(); }});
}

void SettingsForm::construct() {
    ScrollContainer::construct();
    // Last, for the order of Tab.
    content().addChild(_btnSave);
    // Called here because a virtual call in the base constructor would not reach the subclass's
    // override.
    relabel();
    User::getInstance().on(LanguageEvent::LANGUAGE_CHANGED, this, &SettingsForm::relabel);
}

Ref<ProfileTextInput> SettingsForm::addField(const char* key, const char* labelKey, const QString& value,
                                             bool editable) {
    auto control = content().addChild(make<ProfileTextInput>(term(labelKey), value, editable));
    control->input().inputHandler().onEnter({this, [this] { onSubmit(); }});
    // The keys are kept as plain pointers, so their text must outlive the form.
    _fields.push_back({key, labelKey, control});
    return control;
}

void SettingsForm::showErrors(const Value& messages) {
    for (const Field& field : _fields) {
        const Value objection = messages[field.key];
        // A field without an objection is left as it is, so an older error goes away only through
        // hideErrors().
        if (objection.isNull())
            continue;
        QStringList sentences;
        // A single objection is treated as a list of one. Several are joined by blanks into one
        // text, which the error line can wrap.
        for (const Value& sentence : objection.isList() ? objection.items() : std::vector{objection})
            sentences << sentence.toString();
        field.control->showError(sentences.join(' '));
    }
}

void SettingsForm::hideErrors() {
    for (const Field& field : _fields)
        field.control->hideError();
}

void SettingsForm::relabel() {
    for (const Field& field : _fields)
        field.control->setLabelText(term(field.labelKey));
    _btnSave->setLabel(term("save"));
}

QSizeF SettingsForm::layOutContent(const kit::SizeBounds& view) {
    // An unset width counts as 0 and gives an empty column.
    arrange(SettingsColumn(valueOr(explicitWidth(), 0)));
    return ScrollContainer::layOutContent(view);
}

ProfileForm::ProfileForm() {
    const User& user = User::getInstance();
    const UserPermissions may = user.permissions().value_or(UserPermissions{});

    _avatarPicker = content().addChild(make<ProfileAvatarPicker>(user.avatar()));
    // The identity label and the explanation stay without text until relabel() runs from
    // construct().
    _idLabel = content().addChild(make<LMLabel>(px(32), NoteColor));
    _idValue = content().addChild(make<LMLabel>(px(32), NoteColor, true));
    _idValue->setText(user.matriculation());
    _explanation = content().addChild(make<LMLabel>(px(32), NoteColor));
    _explanation->textRenderer().setWordWrap(true);
    _divider = content().addChild(make<display::Quad>(px(2), 1, 0xCCCCCC));

    _firstName = addField("first_name", termKey("first_name"), user.firstName(), may.canEditName);
    _middleName = addField("middle_name", termKey("middle_name"), user.middleName(), may.canEditName);
    _lastName = addField("last_name", termKey("last_name"), user.lastName(), may.canEditName);
    _email = addField("email", termKey("email"), user.email(), may.canEditEmail);
    // The first key finds the service's objection and the second the label's term; here the two
    // differ.
    _userName = addField("user_name", termKey("username"), user.userName(), may.canEditUsername);

    // The picker is not among fields(), so this form has to label and place it itself.
    _language = content().addChild(make<ProfilePickerList>(term("language")));
    kit::PickerList& picker = _language->pickerList();
    picker.list().setDescriber<Language>([](const Language& item) { return kit::ListEntry(item.nameCapitalized()); });
    picker.setDataProvider(make<kit::ListCollection>(Language::AVAILABLE_LANGUAGES()));
    picker.setSelectedItem(Language::forAbbreviation(user.language()->abbreviation));

    if (may.canEditName && may.canEditEmail)
        once(CREATION_COMPLETE, this, &ProfileForm::focusFirstEditable);
}

bool ProfileForm::isEdited() const {
    const User& user = User::getInstance();
    // value() is trimmed, so blanks typed around an otherwise unchanged value do not count as an
    // edit.
    return _firstName->value() != user.firstName() || _middleName->value() != user.middleName() ||
           _lastName->value() != user.lastName() || _email->value() != user.email() ||
           _userName->value() != user.userName();
}

void ProfileForm::applyPermissions(const Value& flags) {
    // One flag rules all three name fields, and a value other than true locks them.
    if (flags.contains("canEditName"))
        for (const auto& field : {_firstName, _middleName, _lastName})
            field->setEditable(flags["canEditName"] == Value(true));
    if (flags.contains("canEditEmail"))
        _email->setEditable(flags["canEditEmail"] == Value(true));
    if (flags.contains("canEditUsername"))
        _userName->setEditable(flags["canEditUsername"].toBool());
}

void ProfileForm::focusFirstEditable() {
    // The middle and last names share the first name's permission, so testing the first is enough.
    // Returning at the first hit keeps later fields from taking the focus, and with none editable
    // the focus stays where it is.
    for (const auto& field : {_firstName, _email, _userName})
        if (field->editable())
            return field->input().setFocus();
}

void ProfileForm::relabel() {
    SettingsForm::relabel();
    _language->label().setText(term("language"));
    _idLabel->setText(term("UNIQUE_IDENTIFICATION") + ':');
    _explanation->setText(term("LOGIN_EXPLANATION"));
}

double ProfileForm::arrangeIdentity(QPointF origin) {
    _avatarPicker->setPosition(origin);
    // Reads the picker's bounds, which arrange() has measured before calling this.
    _idLabel->setPosition(origin.x(), _avatarPicker->bounds().bottom() + px(40));
    _idValue->setPosition(origin.x() + std::ceil(kit::measure(_idLabel.get()).width()) + px(10), _idLabel->y());
    const double below = _idLabel->y() + std::ceil(kit::measure(_idValue.get()).height()) + px(20);
    return placeRow(*_explanation, origin.x(), below, _avatarPicker->width());
}

void ProfileForm::arrange(const SettingsColumn& column) {
    const double padding = px(ContentPadding), gap = px(80);
    const double avatarWidth = kit::measure(_avatarPicker.get()).width();
    // This is the room beside the picture. With px(1) equal to 1 and a picker 640 wide, a column
    // of 1600 leaves 1600 - 120 - 640 - 80 = 760, which is wide. A column of 1200 leaves 360, so
    // the fields move below the identity block.
    double width = std::min(column.width - 2 * padding - avatarWidth - gap, px(3000));
    double x = column.left + padding + avatarWidth + gap;
    double y = px(60);

    const bool isWide = width >= px(500);
    if (isWide) {
        arrangeIdentity({column.left + padding, y});
    } else {
        const auto centred = [&](double inner) { return column.left + roundHalfUp((column.width - inner) / 2); };
        // The fields now take the whole column, but no less than the picker's width. In a column
        // of 500 a picker 640 wide gets an offset of -70 and so overhangs both sides equally.
        width = std::max(column.width, avatarWidth);
        x = centred(width);
        y = arrangeIdentity({centred(avatarWidth), y}) + px(40);
    }

    for (const Field& field : fields())
        y = placeRow(*field.control, x, y, width) + px(10);
    y = placeRow(*_language, x, y, width) + px(50);
    btnSave().setPosition(x + width - std::ceil(kit::measure(&btnSave()).width()), y);

    _divider->setVisible(isWide);
    // The divider stands in the middle of the gap, and its height below ends it at the top of the
    // save button.
    _divider->setPosition(x - gap / 2, px(60));
    _divider->setHeight(y - px(60));
}

PasswordForm::PasswordForm() {
    // Each key serves both as the objection's key and as the label's term. oldPassword(),
    // password() and confirmPassword() read the fields by index, so this order must not change.
    for (const char* key : {termKey("old_password"), termKey("new_password"), termKey("confirm_password")})
        addField(key, key, {}, true)->input().textEditor().setDisplayAsPassword(true);
}

void PasswordForm::clear() {
    hideErrors();
    for (const Field& field : fields())
        field.control->input().setText({});
}

void PasswordForm::relabel() {
    // Errors on show are finished sentences that cannot be relabelled, so they are cleared, and
    // the typed passwords go with them.
    clear();
    SettingsForm::relabel();
}

void PasswordForm::arrange(const SettingsColumn& column) {
    double labelWidth = 0;
    for (const Field& field : fields()) {
        const auto& label = field.control->label();
        // Measures the text and not the label control, whose width is overwritten below and would
        // carry over the last pass's value.
        labelWidth = std::max(
            labelWidth, std::ceil(display::TextLayout(label.text(), label.textRenderer().format()).size().width()));
    }

    const double x = column.left + px(ContentPadding);
    const double room = column.width - 2 * px(ContentPadding);
    // With px(1) equal to 1, a column of 900 leaves 780, so the labels go above fields 800 wide. A
    // column of 1000 leaves 880, so the labels go beside the inputs in rows of 880.
    const bool isNarrow = room < px(800);
    const double width = isNarrow ? std::min(column.width, px(800)) : room;
    double y = px(60);
    for (const Field& field : fields()) {
        field.control->label().setWidth(labelWidth);
        field.control->setLabelAlignTop(isNarrow);
        y = placeRow(*field.control, x, y, width) + px(20);
    }

    // Unset removes the width left by an earlier narrow pass, so that the next line measures the
    // button's own width.
    btnSave().setWidth(isNarrow ? width + px(8) : Unset);
    btnSave().setPosition(isNarrow ? x : x + width - std::ceil(kit::measure(&btnSave()).width()), y + px(40));
}

} // namespace lm
