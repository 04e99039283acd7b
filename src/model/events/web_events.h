#pragma once

#include "platform/core/event.h"
#include "platform/core/object.h"

namespace lm {

/// Each carries the editor's content, or the null text for none.
struct HTMLEditorEvent {
    static constexpr EventType<QString> ON_CHANGE{"onChange"};
    static constexpr EventType<QString> ON_CLEAR_AND_CLOSE{"onClearAndClose"};
    static constexpr EventType<QString> ON_ENTER_EDIT_MODE{"ON_ENTER_EDIT_MODE"};
    static constexpr EventType<QString> ON_EXIT_EDIT_MODE{"ON_EXIT_EDIT_MODE"};
    static constexpr EventType<QString> ON_SELECTION_CHANGE{"ON_SELECTION_CHANGE"};
};

class WebviewEvent : public Event {
public:
    /// Carries the display object under the pointer; preventing the default keeps the view live.
    static constexpr EventType<WebviewEvent> WEBVIEW_WILL_FREEZE{"webviewWillFreeze"};
    static constexpr EventType<WebviewEvent> ON_READY{"ON_READY"};

    explicit WebviewEvent(const EventName& type, Weak<Object> data = {}) : Event(type), _data(std::move(data)) {}

    Object* data() const { return _data.get(); }
    void setData(Weak<Object> data) { _data = std::move(data); }
    /// Forgets that the default was prevented, so that the event can be dispatched again.
    void reset() { *this = WebviewEvent(type(), _data); }

private:
    Weak<Object> _data;
};

} // namespace lm
