#pragma once

#include "controls/buttons/icon_buttons.h"
#include "controls/lists/lm_list.h"
#include "slides/panel/slide_panel_event.h"

namespace lm::slides {

class SlideItemRenderer;
class SlidesListItemRendererController;
class SmoothHorizontalLayout;

/// What a drag ghost tells the items of the list at every move and at the release; positions are on the stage.
struct SlideDragHit {
    QPointF mousePosition;
    QPointF viewPosition;
    Ref<SlideData> data;
    Ref<SlideItemRenderer> ghost;
};

/// A paging arrow at one end of the slides list.
class ArrowButton final : public IconButton {
public:
    static constexpr Rgb EnabledColor = 0xFA9200, HoverColor = 0xCB6806, DisabledColor = 0xCCCCCC;

    explicit ArrowButton(const QString& icon);
    void setIsEnabled(bool isEnabled) override;
};

/// The strip of slide thumbnails inside the slides panel. It shows the shared slide vector and edits it in place when
/// slides are added, inserted, removed or moved; only the slides in view have items.
///
/// While a thumbnail is dragged the selection is blocked, and afterwards the slide that was selected before is selected
/// again wherever it now stands.
class SlidesList final : public LMList {
public:
    static constexpr EventType<> UPDATE_ITEMRENDERER{"update_itemrenderer"};
    static constexpr EventType<SlideDragHit> CHECK_DRAG_HIT{"check_drag_hit"};
    static constexpr EventType<SlideDragHit> CHECK_RELEASE_HIT{"check_release_hit"};
    static constexpr double ScrollSeconds = 0.4;

    SlidesList();

    const SharedSlides& slides() const { return _slides; }
    void setSlides(SharedSlides slides);
    const Ref<SlidesListItemRendererController>& itemRendererController() const { return _itemRendererController; }
    const Ref<SmoothHorizontalLayout>& smoothLayout() const { return _layout; }

    /// Called with the present and the new index before the selection changes.
    Callback<int, int> selectedItemWillChangeCallback;
    /// Called with an item's index when it is about to become selected.
    Callback<int> slideWillBeSelectedCallback;

    void setSelectedIndex(int index) override;
    /// Tab goes on from the strip through each slide and its two buttons.
    bool isFocusGroup() const override { return false; }
    void setSelectedSlide(const Ref<SlideData>& slide);
    Ref<SlideData> selectedSlide() const { return selectedItem<SlideData>(); }
    void slideWillBeSelected(int index);

    void nextPage();
    void previousPage();
    /// The first index in view and how many there are, at the present scroll position.
    std::pair<int, int> visibleIndices() const;

    /// Each selects the new slide and scrolls to it.
    void addSlide(const Ref<SlideData>& slide);
    void addSlideAt(const Ref<SlideData>& slide, int index);
    /// The others glide into place; choosing the next selection is the caller's.
    void removeSlideAt(int index);
    /// In the vector and the list at once, keeping the selection on its slide; gliding when asked.
    void moveSlide(int from, int to, bool glide);
    /// True while items are being moved, when the selection changes only to follow its slide.
    bool isMovingItems() const { return _isMovingItems; }

    void blockItemsSelection();
    void unblockItemsSelection();
    bool isSelectionBlocked() const { return _isSelectionBlocked; }

    const Ref<ArrowButton>& leftArrow() const { return _leftArrow; }
    const Ref<ArrowButton>& rightArrow() const { return _rightArrow; }

protected:
    void initialize() override;
    void draw() override;
    kit::Insets reservedRoom() override;
    void showSelection() override;
    void onDispose() override;

private:
    void updateArrows();
    double scrollPositionOf(int index) const;

    Ref<SmoothHorizontalLayout> _layout;
    Ref<SlidesListItemRendererController> _itemRendererController;
    Ref<ArrowButton> _leftArrow;
    Ref<ArrowButton> _rightArrow;
    SharedSlides _slides;
    Ref<SlideData> _rememberedSlide;
    bool _isSelectionBlocked = false;
    bool _isMovingItems = false;
};

} // namespace lm::slides
