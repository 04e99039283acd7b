#pragma once

#include "animator/records/slide_data.h"
#include "platform/core/event.h"

namespace lm::slides {

using animator::SlideData;

/// The slides, in order: one vector that the player, the panel, its list and the list's drag controller share, and
/// that each of them edits in place.
using SlideVector = std::vector<Ref<SlideData>>;
using SharedSlides = std::shared_ptr<SlideVector>;

struct SlideDeletion {
    int index = -1;
    /// The slide selected afterwards; -1 when none is.
    int nextIndex = -1;
};

struct SlideDrag {
    /// Where the slide stood when the event was raised: `index` at the start, `endIndex` at the end.
    int index = -1;
    int endIndex = -1;
    /// Added by the panel when it forwards the end of a drag whose start it saw.
    int startIndex = -1;
    Ref<SlideData> data;
};

struct SlideRename {
    int index = -1;
    QString name;
};

/// What the slides panel raises; none of them bubbles. Those without a payload mean the panel.
struct SlidePanelEvent {
    /// The value of `editMode` while slides are reordered by dragging; the only edit mode.
    static inline const QString SLIDE_EDIT_MODE_DRAG = QStringLiteral("slideEditModeDrag");

    static constexpr EventType<> ON_SLIDE_GOT_DIRTY{"onSlideGotDirty"};
    /// When the panel turns dirty, and after every deletion.
    static constexpr EventType<> ON_SLIDE_PANEL_GOT_DIRTY{"onSlidePanelGotDirty"};
    /// Before the text and picture of an update are taken, with the slide's index.
    static constexpr EventType<int> WILL_UPDATE_SLIDE{"willUpdateSlide"};
    static constexpr EventType<Ref<SlideData>> ON_UPDATED_SLIDE{"onUpdatedSlide"};
    static constexpr EventType<Ref<SlideData>> ON_CREATED_SLIDE{"onCreatedSlide"};
    static constexpr EventType<SlideDeletion> ON_SLIDE_DELETED{"onSlideDeleted"};
    static constexpr EventType<Ref<SlideData>> WILL_RESET_SLIDE{"willResetSlide"};
    static constexpr EventType<Ref<SlideData>> ON_SLIDE_RESET{"onSlideReset"};
    static constexpr EventType<> WILL_UPDATE_SLIDE_AND_CREATE_NEW{"willUpdateSlideAndCreateNew"};
    static constexpr EventType<> WILL_RESET_SLIDE_AND_CREATE_NEW{"willResetSlideAndCreateNew"};
    static constexpr EventType<SlideDrag> ON_START_DRAGGING{"onStartDragging"};
    static constexpr EventType<SlideDrag> ON_DRAGGING_FINISHED{"onDraggingFinished"};
    static constexpr EventType<SlideRename> ON_SLIDE_NAME_CHANGED{"onSlideNameChanged"};
    static constexpr EventType<QString> ON_SLIDE_PANEL_EDIT_MODE_ON{"onSlidePanelEditModeOn"};
    static constexpr EventType<> ON_SLIDE_PANEL_EDIT_MODE_OFF{"onSlidePanelEditModeOff"};
    /// The list's selection changed.
    static constexpr EventType<> CHANGE{"change"};
};

} // namespace lm::slides
