#include "input/accessibility/accessibility.h"

#include "foundation/globals/globals.h"
#include "foundation/globals/session.h"
#include "input/accessibility/accessibility_hint.h"
#include "input/accessibility/lumetras_event_type.h"
#include "input/speech/text_to_speech.h"
#include "model/config/config.h"
#include "model/records/tool_tip_properties.h"
#include "platform/core/global.h"
#include "platform/core/property_table.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/native_stage.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/buttons/button.h"
#include "platform/kit/buttons/slider.h"
#include "platform/kit/buttons/tab_bar.h"
#include "platform/kit/buttons/toggle_switch.h"
#include "platform/kit/buttons/toggles.h"
#include "platform/kit/lists/list.h"
#include "platform/kit/lists/list_row.h"
#include "platform/kit/lists/picker_list.h"
#include "platform/kit/text/text_input.h"
#include "platform/runtime/desktop.h"
#include "services/lang/term.h"

namespace lm {

namespace {

constexpr auto StoreKey = "screenReader";
/// Focus that only passes over a control is not spoken.
constexpr Millis KeyboardFocusDelay = 500ms;

Value storedRecord() {
    Value record = Config::getById(StoreKey);
    if (!record.isMap()) {
        record = Value::map({{"isEnabled", false}, {"speechOnButtonClick", true}});
        Config::saveById(StoreKey, record);
    }
    return record;
}

QString withRole(const QString& name, const QString& role);

template <class Kind>
bool is(const display::DisplayObject& object) {
    return dynamic_cast<const Kind*>(&object) != nullptr;
}

/// A chooser shows its choice on a button of its own, and its list opens in a callout of its own.
const kit::PickerList* chooserOf(const display::DisplayObject& object) {
    if (const auto* chooser = dynamic_cast<const kit::PickerList*>(&object))
        return chooser;
    return object.parent() ? dynamic_cast<const kit::PickerList*>(object.parent()) : nullptr;
}

bool opensChoices(const display::DisplayObject& object) {
    return chooserOf(object) != nullptr;
}

QString nameOf(const display::DisplayObject& object) {
    if (!object.speech().isEmpty())
        return object.speech();
    if (const auto& tooltip = object.tooltipProperties(); tooltip && !tooltip->tooltipSpeech().isEmpty())
        return tooltip->tooltipSpeech();
    if (const auto* button = dynamic_cast<const kit::Button*>(&object); button && !button->label().isEmpty())
        return button->label();
    // A button that shows only an icon is named by its tooltip.
    if (!object.tooltip().isEmpty())
        return object.tooltip();
    return object.properties().find("label") ? getProperty(object, "label").toString() : QString();
}

/// A chooser is said by its own name, then by the choice it shows.
QString speechOf(const display::DisplayObject& object) {
    const kit::PickerList* chooser = chooserOf(object);
    if (!chooser)
        return nameOf(object);
    const QString name = chooser->speech().isEmpty() ? chooser->tooltip() : chooser->speech();
    return withRole(name, chooser->button().label());
}

bool isTab(const display::DisplayObject& object) {
    return is<kit::Button>(object) && object.parent() && is<kit::TabBar>(*object.parent());
}

using Role = std::pair<std::function<bool(const display::DisplayObject&)>, QString>;

/// The kinds that the libraries above add, ahead of those below.
std::vector<Role>& addedRoles() {
    static std::vector<Role> roles;
    return roles;
}

/// What kind of control it is, said after its name. The narrower kinds come first.
QString roleOf(const display::DisplayObject& object) {
    static const std::pair<bool (*)(const display::DisplayObject&), const char*> roles[] = {
        {&is<kit::Check>, termKey("ROLE_CHECK_BOX")},
        {&is<kit::Radio>, termKey("ROLE_RADIO_BUTTON")},
        {&isTab, termKey("ROLE_TAB")},
        {&opensChoices, termKey("ROLE_DROP_DOWN")},
        {&is<kit::ListRow>, termKey("ROLE_LIST_ITEM")},
        {&is<kit::Button>, termKey("ROLE_BUTTON")},
        {&is<kit::ToggleSwitch>, termKey("ROLE_SWITCH")},
        {&is<kit::TextInput>, termKey("ROLE_TEXT_FIELD")},
        {&is<kit::Slider>, termKey("ROLE_SLIDER")},
        {&is<kit::List>, termKey("ROLE_LIST")},
    };
    for (const auto& [fits, role] : addedRoles())
        if (fits(object))
            return term(role);
    for (const auto& [fits, role] : roles)
        if (fits(object))
            return term(role);
    return {};
}

/// What a control holds that its name and kind leave unsaid.
QString stateOf(const display::DisplayObject& object) {
    if (const auto* check = dynamic_cast<const kit::Check*>(&object))
        return term(check->isSelected() ? "STATE_CHECKED" : "STATE_NOT_CHECKED");
    return {};
}

/// A name with spoken forms is spoken as those alone, so the role joins it as one more. A control without a name is at
/// least said to be there.
QString withRole(const QString& name, const QString& role) {
    if (role.isEmpty() || name.isEmpty())
        return name.isEmpty() ? role : name;
    if (name.contains("@speak(", Qt::CaseInsensitive))
        return name + " @speak(" + session().languageTag.toLower().replace('-', '_') + ':' + role + ')';
    return name + ", " + role;
}

class ScreenReader : public Object {
public:
    bool isEnabled = false;
    bool speaksClickFocus = true;

    void onKeyDown(const display::KeyboardEvent& event) {
        if (event.key == Key::F10 && !event.isRepeat && !event.isDefaultPrevented())
            Accessibility::setSpeechEnabled(!isEnabled);
    }

    void onFocus(const AccessibilityEventData& focus) {
        const auto* target = focus.target.get();
        if (!isEnabled || (focus.isClickFocus && !speaksClickFocus) || !target || !target->isSpeechEnabled())
            return;
        // The system's dialog has the keys: what lies beneath it is said once it has gone.
        if (runtime::systemDialogs().isOpen())
            return;
        watchState(focus.target.lock());
        QString text = said(*target);
        if (text.isEmpty())
            return;
        // The dialog that has just opened is said together with its first focus.
        if (!_opening.isEmpty())
            text = std::exchange(_opening, {}) + ". " + text;
        QStringList texts{text};
        // A list that the keyboard brings the focus to tells how to move through it, once.
        if (!focus.isClickFocus && is<kit::List>(*target) && _said.lock() != focus.target.lock())
            texts << term("SPEECH::USE_ARROW_KEYS_FOR_NAVIGATION");
        _pending.cancel();
        const auto sayAll = [this, texts, target = focus.target] {
            _said = target;
            for (const QString& each : texts)
                speak(each);
        };
        if (focus.isClickFocus)
            sayAll();
        else
            _pending = after(KeyboardFocusDelay, sayAll);
    }

    void onOpened(const display::DisplayObject& dialog) {
        const QString name = nameOf(dialog);
        if (!isEnabled || !dialog.isSpeechEnabled() || name.isEmpty() || runtime::systemDialogs().isOpen())
            return;
        _opening = withRole(name, term("ROLE_DIALOG"));
        _pending.cancel();
        _pending = after(KeyboardFocusDelay, [this] { speak(std::exchange(_opening, {})); });
    }

    /// Whatever was about to be said belongs to the window, which the system's dialog now covers.
    void onSystemDialogOpened(const QString& title) {
        if (!isEnabled)
            return;
        _pending.cancel();
        _opening.clear();
        speak(withRole(title.isEmpty() ? term("SYSTEM_FILE_DIALOG") : title, term("ROLE_DIALOG")), SpeechTurn::New);
    }

    /// Says where the keyboard's focus is once the program has handled the answer, unless something else is said
    /// first.
    void onSystemDialogClosed() {
        if (!isEnabled)
            return;
        _pending.cancel();
        _pending = after(KeyboardFocusDelay, [] {
            const kit::Control* focus = kit::FocusManager::focusedControl();
            if (focus && focus->showsFocus() && focus->isSpeechEnabled())
                if (const QString text = said(*focus); !text.isEmpty())
                    speak(text, SpeechTurn::New);
        });
    }

private:
    /// A check box that has the focus says its new state as it changes.
    void watchState(const Ref<display::DisplayObject>& target) {
        if (const auto former = std::exchange(_watched, {}).lock())
            former->off(kit::Control::CHANGE, this);
        const auto check = std::dynamic_pointer_cast<kit::Check>(target);
        if (!check)
            return;
        _watched = check;
        check->on(kit::Control::CHANGE, this, [this, control = check.get()] {
            if (isEnabled && control->hasFocus() && !runtime::systemDialogs().isOpen()) {
                _pending.cancel();
                speak(stateOf(*control));
            }
        });
    }

    static QString said(const display::DisplayObject& control) {
        return withRole(withRole(speechOf(control), roleOf(control)), stateOf(control));
    }

    Timer _pending;
    QString _opening;
    /// The control that the focus was last said on.
    Weak<display::DisplayObject> _said;
    Weak<kit::Check> _watched;
};

ScreenReader& reader() {
    return singleton<ScreenReader>();
}

} // namespace

void Accessibility::init() {
    const Value record = storedRecord();
    reader().isEnabled = record["isEnabled"].toBool();
    reader().speaksClickFocus = record["speechOnButtonClick"].toBool();
    stelkStage().on(LumetrasEventType::ACCESSIBILITY_EVENT, &reader(), &ScreenReader::onFocus);
    runtime::systemDialogs().on(runtime::SystemDialogs::OPENED, &reader(), &ScreenReader::onSystemDialogOpened);
    runtime::systemDialogs().on(runtime::SystemDialogs::CLOSED, &reader(), &ScreenReader::onSystemDialogClosed);
    // Ahead of any dialog or overlay, which keeps the other keys to itself.
    kit::FocusManager::keepWithinReach(Key::F10);
    stelkStage().nativeStage().on(display::KeyboardEvent::KEY_DOWN, &reader(), &ScreenReader::onKeyDown,
                                  {.priority = 2});
}

void Accessibility::sayOpened(const display::DisplayObject& dialog) {
    reader().onOpened(dialog);
}

bool Accessibility::isSpeechAvailable() {
    return SpeakerFactory::getSpeakerClass() != SpeakerFactory::SpeakerClass::None;
}

bool Accessibility::SPEECH_ENABLED() {
    return reader().isEnabled;
}

void Accessibility::setSpeechEnabled(bool enabled) {
    reader().isEnabled = enabled;
    const Value record = storedRecord();
    record.set("isEnabled", enabled);
    Config::saveById(StoreKey, record);

    constexpr auto Icon = "accessibility-hint/text-to-speech";
    if (enabled)
        AccessibilityHint::on(term("accessibility_text_reader_on"), Icon);
    else
        AccessibilityHint::off(term("accessibility_text_reader_off"), Icon, true);
}

void Accessibility::addRole(std::function<bool(const display::DisplayObject&)> fits, const QString& termKey) {
    std::erase_if(addedRoles(), [&](const Role& role) { return role.second == termKey; });
    addedRoles().insert(addedRoles().begin(), {std::move(fits), termKey});
}

bool Accessibility::SPEAK_ON_BUTTON_CLICK_FOCUS() {
    return reader().speaksClickFocus;
}

void Accessibility::setSpeakOnButtonClickFocus(bool speaks) {
    reader().speaksClickFocus = speaks;
}

} // namespace lm
