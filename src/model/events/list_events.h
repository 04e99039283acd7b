#pragma once

#include "model/records/list_item.h"
#include "platform/core/event.h"

namespace lm {

class FileEvent : public Event {
public:
    static constexpr EventType<FileEvent> START_FILE_EDIT_MODUS{"START_FILE_EDIT_MODUS"};
    static constexpr EventType<FileEvent> END_FILE_EDIT_MODUS{"END_FILE_EDIT_MODUS"};
    static constexpr EventType<FileEvent> PROGRESS{"PROGRESS"};

    explicit FileEvent(const EventName& type, Ref<Object> data = nullptr, double bytesLoaded = 0, double bytesTotal = 0)
        : Event(type), _data(std::move(data)), _bytesLoaded(bytesLoaded), _bytesTotal(bytesTotal) {}

    const Ref<Object>& data() const { return _data; }
    double bytesLoaded() const { return _bytesLoaded; }
    double bytesTotal() const { return _bytesTotal; }

private:
    Ref<Object> _data;
    double _bytesLoaded;
    double _bytesTotal;
};

/// Carries the renderer's entry. Preventing the default leaves the renderer unselected.
struct ListItemRendererEvent {
    static constexpr EventType<Ref<Object>> ITEM_WILL_BE_SELECTED{"itemWillBeSelected", Bubbles};
};

class UIListViewEvent : public Event {
public:
    static constexpr EventType<UIListViewEvent> LIST_SCREEN_CHANGE{"onListScreenChange"};
    static constexpr EventType<UIListViewEvent> TOGGLE_VISIBILITY{"toggle_visibility"};
    static constexpr EventType<UIListViewEvent> ICON_TOUCH{"onItemIconTouch"};
    static constexpr EventType<UIListViewEvent> TOGGLE_SELECTION{"toggle_selection"};

    explicit UIListViewEvent(const EventName& type, bool bubbles = false, Ref<Object> data = nullptr)
        : Event(type), _data(std::move(data)) {
        setBubbles(bubbles);
    }

    const Ref<Object>& data() const { return _data; }
    /// The data when it is a list item, otherwise null.
    Ref<ListItem> model() const { return as<ListItem>(_data); }

private:
    Ref<Object> _data;
};

} // namespace lm
