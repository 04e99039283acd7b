#pragma once

#include "platform/core/event.h"
#include "platform/core/value.h"

namespace lm::nembrel {

/// A request for a scene, bubbling up to the stage where the application root takes it; a listener on the way may
/// prevent it.
class ApplicationEvent : public Event {
public:
    static constexpr EventType<ApplicationEvent> SET_SCENE{"set_scene", Bubbles};
    static constexpr EventType<ApplicationEvent> SET_OR_RELOAD_SCENE{"set_or_reload_scene", Bubbles};

    explicit ApplicationEvent(const EventName& type, QString sceneClassName = {}, Value data = nullptr)
        : Event(type), sceneClassName(std::move(sceneClassName)), data(std::move(data)) {}

    QString sceneClassName;
    Value data;
};

/// A change of language, bubbling up to the stage. It does not set the current language: the program does.
class LanguageEvent : public Event {
public:
    static constexpr EventType<LanguageEvent> CHANGE_LANGUAGE{"CHANGE_LANGUAGE", Bubbles};

    LanguageEvent(const EventName& type, QString language) : Event(type), language(std::move(language)) {}

    QString language;
};

/// A page has gone in or out.
class AppSceneEvent : public Event {
public:
    static constexpr EventType<AppSceneEvent> SCENE_IN{"scene_in", Bubbles};
    static constexpr EventType<AppSceneEvent> SCENE_OUT{"scene_out", Bubbles};

    explicit AppSceneEvent(const EventName& type) : Event(type) {}
};

class AppPopup;

/// Opens or closes pop-ups; it bubbles to the stage.
class AppPopupEvent : public Event {
public:
    static constexpr EventType<AppPopupEvent> OPEN_POPUP{"app_open_popup", Bubbles};
    /// `data` is the pop-up to close.
    static constexpr EventType<AppPopupEvent> CLOSE_POPUP{"app_close_popup", Bubbles};
    static constexpr EventType<AppPopupEvent> CLOSE_ALL_POPUPS{"app_close_all_popups", Bubbles};
    static constexpr EventType<AppPopupEvent> POPUP_OPENED{"app_popup_opened", Bubbles};
    static constexpr EventType<AppPopupEvent> POPUP_CLOSED{"app_popup_closed", Bubbles};

    /// Throws for a close request whose data is no pop-up.
    explicit AppPopupEvent(const EventName& type, QString popupClassName = {}, bool modal = false,
                           bool allowMultipleInstances = false, Value data = nullptr);

    const QString& popupClassName() const { return _popupClassName; }
    bool isModal() const { return _isModal; }
    bool allowMultipleInstances() const { return _allowMultipleInstances; }
    const Value& data() const { return _data; }

private:
    QString _popupClassName;
    bool _isModal, _allowMultipleInstances;
    Value _data;
};

/// The language codes, and the current and default language ("pt-br" at first).
struct Language {
    static inline const QString BRAZILIAN_PORTUGUESE = "pt-br", CHINESE_SIMPLIFIED = "zh-hans",
                                CHINESE_TRADITIONAL = "zh-hant", CZECH = "cs", DANISH = "da", DUTCH = "nl",
                                ENGLISH = "en", ENGLISH_AMERICAN = "en-us", ENGLISH_BRITISH = "en-gb", FINNISH = "fi",
                                FRENCH = "fr", GERMAN = "de", HUNGARIAN = "hu", ITALIAN = "it", JAPANESE = "ja",
                                KOREAN = "ko", NORWEGIAN = "no", POLISH = "pl", PORTUGUESE = "pt", ROMANIAN = "ro",
                                RUSSIAN = "ru", SPANISH = "es", SWEDISH = "sv", TURKISH = "tr", UKRAINIAN = "uk";
    static QString& ACTUAL();
    static QString& DEFAULT();
    /// As an XML element is named: every "-" written as "_".
    static QString elementName(const QString& code) { return QString(code).replace('-', '_'); }
};

} // namespace lm::nembrel
