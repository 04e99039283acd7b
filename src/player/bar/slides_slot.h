#pragma once

#include "animator/records/slide_data.h"
#include "platform/core/callback.h"

#include <functional>
#include <memory>
#include <vector>

namespace lm::display {
class Container;
class DisplayObject;
} // namespace lm::display

namespace lm::player {

/// The slides of a lesson, shared with the slides panel: slides that it adds land in the caller's list.
using SlideList = std::vector<Ref<animator::SlideData>>;

/// What the player bar needs of the slides panel that opens under it. The slides library implements it; whatever
/// implements it must be an `Object`. The panel raises its events on `view()`.
class ISlidesPanel {
public:
    static constexpr EventType<> ON_SLIDE_GOT_DIRTY{"onSlideGotDirty"};
    static constexpr EventType<> ON_SLIDE_PANEL_GOT_DIRTY{"onSlidePanelGotDirty"};
    static constexpr EventType<> ON_UPDATED_SLIDE{"onUpdatedSlide"};
    static constexpr EventType<> ON_SLIDE_RESET{"onSlideReset"};
    /// Carries the mode, "slideEditModeDrag" while slides are reordered.
    static constexpr EventType<QString> ON_EDIT_MODE_ON{"onSlidePanelEditModeOn"};
    static constexpr EventType<> ON_EDIT_MODE_OFF{"onSlidePanelEditModeOff"};
    /// The selection or the list changed.
    static constexpr EventType<> CHANGE{"change"};

    virtual ~ISlidesPanel() = default;

    virtual display::DisplayObject& view() = 0;
    /// Its width follows the native stage's.
    virtual void setResizeToStageWidth(bool follows) = 0;
    virtual void setShowDivisor(bool show) = 0;

    /// Held by reference; another list clears the unsaved flag and selects the index that the panel was made with.
    virtual const std::shared_ptr<SlideList>& slides() const = 0;
    virtual void setSlides(std::shared_ptr<SlideList> slides) = 0;
    /// -1 for none; an index beyond the list is ignored.
    virtual int selectedIndex() const = 0;
    virtual void setSelectedIndex(int index) = 0;
    virtual void setEnableDirtyHandlers(bool enable) = 0;
    /// Whether the lesson's slides changed since they were set: new, deleted, renamed or reordered slides too.
    virtual bool hasDirtySlides() const = 0;
    virtual void setHasDirtySlides(bool dirty) = 0;
    /// Whether the scene shows other than the selected slide holds, so that leaving it would lose changes.
    virtual bool isSelectedSlideDirty() const = 0;

    /// Captures the scene into a new slide after the unsaved-changes check.
    virtual void createSlide() = 0;
    /// Captures the scene into the selected slide; `onComplete` runs when that is done.
    virtual void updateCurrentSlide(Callback<> onComplete = {}) = 0;
    virtual void markSelectedItemAsDirty() = 0;
    /// Asks whether to keep the selected slide's unsaved changes, when it has any.
    virtual void askForSavingItem() = 0;
    /// `onComplete` runs once the selected slide's changes were saved or dropped, asking the user when needed.
    virtual void checkStatusAndContinue(Callback<> onComplete) = 0;
    virtual void openHTMLTextPanel() = 0;
    virtual bool enableSlidesOrderingModus() const = 0;
    virtual void setEnableSlidesOrderingModus(bool enable) = 0;
};

/// What the player reaches of the slides library above it. Filled by the application; with a slot empty, the player
/// bar shows no slides button and no slide show can start.
struct PlayerSlots {
    /// A slides panel that selects the slide of that index once it has slides, -1 for none. It comes with its
    /// slide-data controllers.
    std::function<Ref<ISlidesPanel>(int slideIndex)> createSlidesPanel;
    /// Shows the slides one after another over the 3D view, in that container. When the show ends it calls `onEnd`.
    std::function<void(display::Container& container, std::shared_ptr<SlideList> slides, Callback<> onEnd)>
        startSlideShow;
};

PlayerSlots& playerSlots();

} // namespace lm::player
