/*
 * Offers static functions for posting and receiving notifications, so that sender and listener
 * need not know each other. Ordinary listeners are registered on the one dispatcher that bus()
 * returns, while light listeners are kept apart and are removed by handle. dispatchEvent builds an
 * event and serves both kinds; dispatchNotificationEvent takes a finished event and serves the
 * ordinary ones only. The constants are the shared vocabulary: each holds just a text, and the
 * target and data are supplied with every post.
 */
#pragma once

#include "foundation/designpatterns/notification_event.h"
#include "platform/core/listener_set.h"

#include <optional>

namespace lm {

/// The application-wide event bus. Delivery is synchronous, by priority and then in order of registration.
///
///     NotificationCenter::addEventListener(NotificationCenter::ON_STAGE_RESIZE, this, &Panel::layOut);
///     NotificationCenter::dispatchEvent(this, NotificationCenter::ON_OPENED_MODAL);
///
/// A listener takes a `NotificationEvent&` or nothing, and lapses when its owner is disposed. Any `Notification` may be
/// posted, not only the ones below; a few of these travel under a text that differs from their name.
struct NotificationCenter {
    // All members are static, so an instance would have no use; the listeners are held by the
    // shared dispatcher and the light sets.
    NotificationCenter() = delete;

    /// Adding the same method of the same owner twice adds it once.
    template <class O, class F>
    static Listener addEventListener(const Notification& type, const O& owner, F function, int priority = 0) {
        // Owner and function are passed on separately rather than bound into one callback, since
        // the pair identifies the registration, both for ignoring a duplicate and for removing it
        // later.
        return bus().on(type, owner, std::move(function), {.priority = priority});
    }

    /// Takes an owner and a method, an owner alone, or the `Listener` that `addEventListener` returned.
    template <class... Which>
    static void removeEventListener(const Notification& type, const Which&... which) {
        // Reaches ordinary listeners only. A light listener stays registered until
        // removeLightListener is called with its handle.
        bus().off(type, which...);
    }
    // A second name for removeEventListener, with the same argument forms.
    template <class... Which>
    static void removeListener(const Notification& type, const Which&... which) {
        removeEventListener(type, which...);
    }

    /// For listeners that come and go by the thousand, which need no event: adding and removing cost the same however
    /// many there are, also during a dispatch. They run after the ordinary listeners of the same notification.
    static ListenerSet::Handle addLightListener(const Notification& type, Callback<> callback);
    // The handle is looked up only in the set of the given type, so pass the notification it was
    // added under. If that type never had a light listener, nothing happens.
    static void removeLightListener(const Notification& type, ListenerSet::Handle handle);

    /// Answers the event as the listeners left it, or nothing when nobody listens.
    static std::optional<NotificationEvent> dispatchEvent(Weak<Object> target, const Notification& type,
                                                          NotificationData data = {});
    // For a caller that builds the event itself. Listeners work on that same object, so the caller
    // can read what they changed in it afterwards. Light listeners are not called.
    static void dispatchNotificationEvent(NotificationEvent& event);

    /// The dispatcher behind the facade, for `offAll` and for counting listeners.
    static EventDispatcher& bus();

    // From here to RESET_CAMERA the texts are in lower case. Light listeners are found by the text
    // and not by the constant's name, so a notification made by hand with the text
    // APP_MODULE_WILL_START would look in a different set from this one.
    static constexpr Notification APP_MODULE_WILL_START{"app_module_will_start"};
    static constexpr Notification APP_MODULE_WILL_EXIT{"app_module_will_exit"};
    static constexpr Notification BREADCRUMB_SELECTED{"breadcrumb_selected"};
    static constexpr Notification BACKGROUND_3D_SWITCH{"background_3d_switch"};
    static constexpr Notification ON_GENDER_SWITCH{"on_gender_switch"};
    static constexpr Notification SWITCH_GENDER{"switch_gender"};
    static constexpr Notification RESET_CAMERA{"reset_camera"};
    // From here on the text repeats the constant's name, except in the three places noted below.
    static constexpr Notification ON_PICKED_COLOR{"ON_PICKED_COLOR"};
    static constexpr Notification START_ANIMATION_RECORDING{"START_ANIMATION_RECORDING"};
    static constexpr Notification ENABLE_FILE_MENU{"ENABLE_FILE_MENU"};
    static constexpr Notification DISABLE_FILE_MENU{"DISABLE_FILE_MENU"};
    static constexpr Notification ON_OPENING_DRAWING_TOOLS{"ON_OPENING_DRAWING_TOOLS"};
    static constexpr Notification ON_CLOSING_DRAWING_TOOLS{"ON_CLOSING_DRAWING_TOOLS"};
    // The prefix shared down to RC_ON_CONNECTION_LOST does not form a group for light listeners:
    // they are found by the whole text, so each notification of interest needs its own
    // registration.
    static constexpr Notification RC_START_SERVER{"RC_START_SERVER"};
    static constexpr Notification RC_CANCEL{"RC_CANCEL"};
    static constexpr Notification RC_GENERATE_CONNECTION_ID{"RC_GENERATE_CONNECTION_ID"};
    static constexpr Notification RC_ON_CANCELED_CONNECTION{"RC_ON_CANCELED_CONNECTION"};
    static constexpr Notification RC_CONNECT_WITH_ID{"RC_CONNECT_WITH_ID"};
    static constexpr Notification RC_ON_CONNECTION_SUCCESS{"RC_ON_CONNECTION_SUCCESS"};
    static constexpr Notification RC_ON_CONNECTION_ERROR{"RC_ON_CONNECTION_ERROR"};
    static constexpr Notification RC_ON_CONNECTION_LOST{"RC_ON_CONNECTION_LOST"};
    static constexpr Notification CONNECT_ON_POSTED_TOPIC{"CONNECT_ON_POSTED_TOPIC"};
    static constexpr Notification CONNECT_ON_POSTED_COMMENT{"CONNECT_ON_POSTED_COMMENT"};
    static constexpr Notification CONNECT_ON_DELETED_COMMENT{"CONNECT_ON_DELETED_COMMENT"};
    static constexpr Notification CONNECT_ON_DELETED_TOPIC{"CONNECT_ON_DELETED_TOPIC"};
    // The four modal notifications are independent constants. Posting one does not post another,
    // so a light listener that follows a modal from opening to closing must be added to each stage
    // it cares about.
    static constexpr Notification ON_OPENING_MODAL{"ON_OPENING_MODAL"};
    static constexpr Notification ON_OPENED_MODAL{"ON_OPENED_MODAL"};
    static constexpr Notification ON_CANCELED_MODAL{"ON_CANCELED_MODAL"};
    static constexpr Notification ON_CLOSED_MODAL{"ON_CLOSED_MODAL"};
    static constexpr Notification ON_OPENED_CALLOUT{"ON_OPENED_CALLOUT"};
    static constexpr Notification ON_CLOSED_CALLOUT{"ON_CLOSED_CALLOUT"};
    static constexpr Notification ON_OPENED_BUSY_INDICATOR{"ON_OPENED_BUSY_INDICATOR"};
    static constexpr Notification ON_CLOSED_BUSY_INDICATOR{"ON_CLOSED_BUSY_INDICATOR"};
    // The text lacks the final _HINT of the name. Use the constant rather than a notification
    // spelled out by hand, since a light listener added under the full name would not be called
    // for this one.
    static constexpr Notification ON_OPENING_ACCESSIBILITY_HINT{"ON_OPENING_ACCESSIBILITY"};
    // Shortened in the same way as its opening counterpart.
    static constexpr Notification ON_CLOSED_ACCESSIBILITY_HINT{"ON_CLOSED_ACCESSIBILITY"};
    static constexpr Notification ON_CANVAS_PANEL_DRAWING_BEGIN{"ON_CANVAS_PANEL_DRAWING_BEGIN"};
    static constexpr Notification ON_CANVAS_PANEL_DRAWING_END{"ON_CANVAS_PANEL_DRAWING_END"};
    static constexpr Notification ON_SCREENSHOT_PANEL_OPENING{"ON_SCREENSHOT_PANEL_OPENING"};
    static constexpr Notification ON_SCREENSHOT_PANEL_CLOSED{"ON_SCREENSHOT_PANEL_CLOSED"};
    static constexpr Notification ON_SCREENSHOT_START{"ON_SCREENSHOT_START"};
    static constexpr Notification ON_SCREENSHOT_END{"ON_SCREENSHOT_END"};
    static constexpr Notification PLACE_EMPTY_TEXTBOX{"PLACE_EMPTY_TEXTBOX"};
    static constexpr Notification ON_GENERATED_AUDIO_DATA{"ON_GENERATED_AUDIO_DATA"};
    static constexpr Notification ASSIGN_RECORDED_ANIMATION_THUMB{"ASSIGN_RECORDED_ANIMATION_THUMB"};
    static constexpr Notification ON_SLIDE_SHOW_START{"ON_SLIDE_SHOW_START"};
    static constexpr Notification ON_SLIDE_SHOW_END{"ON_SLIDE_SHOW_END"};
    static constexpr Notification ON_SCREEN_STATE_CHANGE{"ON_SCREEN_STATE_CHANGE"};
    static constexpr Notification PROJECT_WILL_BE_SAVED{"PROJECT_WILL_BE_SAVED"};
    static constexpr Notification ON_MOVED_ANNOTATION_VIEW{"ON_MOVED_ANNOTATION_VIEW"};
    static constexpr Notification ON_RESIZED_ANNOTATION_VIEW{"ON_RESIZED_ANNOTATION_VIEW"};
    static constexpr Notification ON_CLOSED_ANNOTATION_VIEW_FOR_DELETION{"ON_CLOSED_ANNOTATION_VIEW_FOR_DELETION"};
    static constexpr Notification ON_MODIFIED_LPL_MODEL_VISUALIZATION{"ON_MODIFIED_LPL_MODEL_VISUALIZATION"};
    // Begins with the whole text of the constant above, yet the two stay separate: posting this
    // one does not reach light listeners of the shorter one.
    static constexpr Notification ON_MODIFIED_LPL_MODEL_VISUALIZATION_BY_SETTINGS_PANEL{
        "ON_MODIFIED_LPL_MODEL_VISUALIZATION_BY_SETTINGS_PANEL"};
    static constexpr Notification LPLEVT___DESERIALIZE_STATE_START{"LPLEVT___DESERIALIZE_STATE_START"};
    static constexpr Notification LPLEVT___DESERIALIZE_STATE_STOP{"LPLEVT___DESERIALIZE_STATE_STOP"};
    // The text ends in LABELDATA, without the underscore that the constant's name has before DATA.
    static constexpr Notification LBLEVT___REQUEST_MODELS_LABEL_DATA{"LBLEVT___REQUEST_MODELS_LABELDATA"};
    static constexpr Notification LBLEVT___REMOVE_MODEL_LABELS{"LBLEVT___REMOVE_MODEL_LABELS"};
    static constexpr Notification LBLEVT___ON_LABEL_CHANGE{"LBLEVT___ON_LABEL_CHANGE"};
    static constexpr Notification LBLEVT___ON_LABEL_DRAG{"LBLEVT___ON_LABEL_DRAG"};
    static constexpr Notification LBLEVT___ON_LABEL_CREATED{"LBLEVT___ON_LABEL_CREATED"};
    static constexpr Notification LBLEVT___RESTORE_MODEL_LABELS{"LBLEVT___RESTORE_MODEL_LABELS"};
    static constexpr Notification LBLEVT___SHOW_LABELS{"LBLEVT___SHOW_LABELS"};
    static constexpr Notification LBLEVT___HIDE_LABELS{"LBLEVT___HIDE_LABELS"};
    static constexpr Notification LBLEVT___ON_LABEL_REMOVED{"LBLEVT___ON_LABEL_REMOVED"};
    // Listeners run inside dispatchEvent, so when the poster continues, they have already
    // returned, and a slow one holds the poster up.
    static constexpr Notification ON_STAGE_RESIZE{"ON_STAGE_RESIZE"};
    static constexpr Notification ON_STAGE_KEYBOARD_KEYDOWN{"ON_STAGE_KEYBOARD_KEYDOWN"};
    static constexpr Notification ON_LUMETRAS_TABBAR_TWEEN{"ON_LUMETRAS_TABBAR_TWEEN"};
    static constexpr Notification ON_BOTTOM_BAR_RESIZE{"ON_BOTTOM_BAR_RESIZE"};
    static constexpr Notification ON_HTML_PANEL_RESIZE{"ON_HTML_PANEL_RESIZE"};
    static constexpr Notification ON_HTML_ACTION_EVENT{"ON_HTML_ACTION_EVENT"};
    static constexpr Notification ON_PARSED_TRANSLATIONS{"ON_PARSED_TRANSLATIONS"};
    static constexpr Notification ON_OPENING_TOOLTIP{"ON_OPENING_TOOLTIP"};
    static constexpr Notification ON_CLOSED_TOOLTIP{"ON_CLOSED_TOOLTIP"};
    static constexpr Notification ON_HTML_EDITOR_ENTER_EDIT_MODE{"ON_HTML_EDITOR_ENTER_EDIT_MODE"};
    static constexpr Notification ON_HTML_EDITOR_EXIT_EDIT_MODE{"ON_HTML_EDITOR_EXIT_EDIT_MODE"};
    static constexpr Notification ON_LPL_CHOOSER_SELECT{"ON_LPL_CHOOSER_SELECT"};
    static constexpr Notification ON_LPL_CHOOSER_CLOSE{"ON_LPL_CHOOSER_CLOSE"};
    static constexpr Notification RESET_UIDISPLAY_TOOL{"RESET_UIDISPLAY_TOOL"};
    // Posts are not stored. A listener added after one was sent does not hear of it and has to
    // read the current state for itself.
    static constexpr Notification ON_APPLICATION_STATE_UPDATED{"ON_APPLICATION_STATE_UPDATED"};
    static constexpr Notification ON_UPDATING_APP_HEADER{"ON_UPDATING_APP_HEADER"};
    static constexpr Notification OPEN_SLIDES_PANEL{"OPEN_SLIDES_PANEL"};
    static constexpr Notification SLIDES_UPDATE_USER_REQUEST{"SLIDES_UPDATE_USER_REQUEST"};
    // A constant added to this list needs a text that no other uses, because light listeners of
    // equal texts share one set and would be called for both.
    static constexpr Notification SLIDES_RESET_USER_REQUEST{"SLIDES_RESET_USER_REQUEST"};
};

} // namespace lm
