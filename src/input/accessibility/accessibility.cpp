#include "input/accessibility/accessibility.h"

#include "foundation/globals/globals.h"
#include "input/accessibility/accessibility_hint.h"
#include "input/accessibility/lumetras_event_type.h"
#include "input/speech/text_to_speech.h"
#include "model/config/config.h"
#include "model/records/tool_tip_properties.h"
#include "platform/core/global.h"
#include "platform/core/property_table.h"
#include "platform/display/gpu_stage.h"
#include "platform/kit/buttons/button.h"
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

QString speechOf(const display::DisplayObject& object) {
    if (!object.speech().isEmpty())
        return object.speech();
    if (const auto& tooltip = object.tooltipProperties(); tooltip && !tooltip->tooltipSpeech().isEmpty())
        return tooltip->tooltipSpeech();
    if (const auto* button = dynamic_cast<const kit::Button*>(&object))
        return button->label();
    return object.properties().find("label") ? getProperty(object, "label").toString() : QString();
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
        const QString text = speechOf(*target);
        if (text.isEmpty())
            return;
        _pending.cancel();
        if (focus.isClickFocus)
            speak(text);
        else
            _pending = after(KeyboardFocusDelay, [text] { speak(text); });
    }

private:
    Timer _pending;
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
    stelkStage().on(display::KeyboardEvent::KEY_DOWN, &reader(), &ScreenReader::onKeyDown);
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

bool Accessibility::SPEAK_ON_BUTTON_CLICK_FOCUS() {
    return reader().speaksClickFocus;
}

void Accessibility::setSpeakOnButtonClickFocus(bool speaks) {
    reader().speaksClickFocus = speaks;
}

} // namespace lm
