/*
 * Holds the slides in a horizontal list with an arrow at each end, and pages, selects, adds,
 * removes and moves them. The slides live in a shared vector and again in the data provider; each
 * change is made to both, then laid out, then announced with UPDATE_ITEMRENDERER so the items
 * refresh their dividers. Selection changes are announced before they happen. During a drag the
 * selection is blocked and remembered by slide, since the indices shift.
 */
#include "slides/list/slides_list.h"

#include "foundation/globals/globals.h"
#include "foundation/util/system.h"
#include "services/lang/term.h"
#include "slides/list/horizontal_layouts.h"
#include "slides/list/slide_item_renderer.h"
#include "slides/list/slides_list_item_renderer_controller.h"

namespace lm::slides {

ArrowButton::ArrowButton(const QString& icon) : IconButton(icon, icon, icon) {
    setColor(EnabledColor);
    setColorHover(HoverColor);
    setColorDown(HoverColor);
    setUseHandCursor(true);
    setWidth(48 * uiScale());
    // Away from the desktop the touch area is at least 90 units each way, though the arrow is 48
    // wide.
    if (!System::isDesktop())
        setMinTouchSize(90 * uiScale(), 90 * uiScale());
}

void ArrowButton::setIsEnabled(bool isEnabled) {
    IconButton::setIsEnabled(isEnabled);
    // A disabled arrow is shown by colour alone, without fading. Hover and press take the same
    // colour, so it does not react to the pointer.
    setDisabledAlpha(1);
    setColor(isEnabled ? EnabledColor : DisabledColor);
    setColorHover(isEnabled ? HoverColor : DisabledColor);
    setColorDown(isEnabled ? HoverColor : DisabledColor);
}

SlidesList::SlidesList() {
    _layout = make<SmoothHorizontalLayout>();
    _layout->setVerticalAlign(VAlign::Top);
    setLayout(_layout);
    // Needs the layout, so it is made after it.
    _itemRendererController = make<SlidesListItemRendererController>(this, _layout);
    setSelectChildOnKeyDownOrUp(false);
    setSpeech(term("slides_panel::list"));
    setItemRendererType<SlideItemRenderer>();
    setHorizontalScrollPolicy(kit::ScrollPolicy::Auto);
    setVerticalScrollPolicy(kit::ScrollPolicy::Off);
}

void SlidesList::initialize() {
    LMList::initialize();
    _leftArrow = addChild(make<ArrowButton>("slides-list-panel-arrow-left"));
    _rightArrow = addChild(make<ArrowButton>("slides-list-panel-arrow-right"));
    for (const auto& arrow : {_leftArrow, _rightArrow}) {
        // Both start disabled; `updateArrows` sets them on a CHANGE or when a scroll completes.
        arrow->setIsEnabled(false);
        arrow->validate();
    }
    _leftArrow->on(kit::Button::TRIGGERED, this, &SlidesList::previousPage);
    _rightArrow->on(kit::Button::TRIGGERED, this, &SlidesList::nextPage);
    on(CHANGE, this, &SlidesList::updateArrows);
    on(SCROLL_COMPLETE, this, &SlidesList::updateArrows);
}

// Keeps the arrows' widths free at both ends of the content. Before the arrows exist nothing is
// reserved.
kit::Insets SlidesList::reservedRoom() {
    if (!_leftArrow)
        return {};
    return {0, _rightArrow->width(), 0, _leftArrow->width()};
}

void SlidesList::draw() {
    LMList::draw();
    if (!_leftArrow)
        return;
    for (const auto& arrow : {_leftArrow, _rightArrow})
        arrow->setHeight(actualHeight());
    _leftArrow->setPosition(0, 0);
    _rightArrow->setPosition(actualWidth() - _rightArrow->width(), 0);
    // Above the scrolled content, which takes the children's bottom.
    setChildIndex(_leftArrow, numChildren() - 1);
    setChildIndex(_rightArrow, numChildren() - 1);
}

void SlidesList::setSlides(SharedSlides slides) {
    // Null becomes an empty vector, so `_slides` is set from here on. The vector is shared with
    // the controller, which must get the same one.
    _slides = slides ? std::move(slides) : std::make_shared<SlideVector>();
    _itemRendererController->setSlides(_slides);
    setDataProvider(make<kit::ListCollection>(*_slides));
    validate();
}

void SlidesList::setSelectedIndex(int index) {
    if (index != selectedIndex())
        selectedItemWillChangeCallback(selectedIndex(), index);
    LMList::setSelectedIndex(index);
}

void SlidesList::setSelectedSlide(const Ref<SlideData>& slide) {
    // A slide that is not in the data gives -1, which clears the selection without the callback.
    // The base setter is called below because this class's own would announce the change a second
    // time.
    const int index = dataProvider() ? dataProvider()->indexOf(slide) : -1;
    if (slide != selectedSlide() && index >= 0)
        selectedItemWillChangeCallback(selectedIndex(), index);
    LMList::setSelectedIndex(index);
}

void SlidesList::slideWillBeSelected(int index) {
    slideWillBeSelectedCallback(index);
}

void SlidesList::updateArrows() {
    if (!_leftArrow)
        return;
    _rightArrow->setIsEnabled(horizontalScrollPosition() < maxHorizontalScrollPosition());
    _leftArrow->setIsEnabled(horizontalScrollPosition() > 0);
}

// Counts slides that are at least partly in view; one that only touches an edge is out. With
// slides 316 wide and a view from 300 to 900, slides 0, 1 and 2 count, giving {0, 3}. With nothing
// in view the result is {0, 0}.
std::pair<int, int> SlidesList::visibleIndices() const {
    const QRectF view = visibleArea();
    int first = -1;
    int count = 0;
    const int slides = itemCount();
    for (int index = 0; index < slides; ++index) {
        const QRectF place = itemBounds(index);
        if (place.right() <= view.left() || place.left() >= view.right())
            continue;
        if (first < 0)
            first = index;
        ++count;
    }
    return {std::max(first, 0), count};
}

double SlidesList::scrollPositionOf(int index) const {
    // The inner maximum keeps the upper bound from falling below 0, since `std::clamp` is
    // undefined for reversed bounds.
    return std::clamp(itemBounds(index).x(), 0.0, std::max(0.0, maxHorizontalScrollPosition()));
}

// Starts at the first slide after the visible ones and steps back until the way is at most one
// view plus a quarter slide. With ten slides 316 wide, a view of 800 and position 0, slide 3 is
// 948 away and 948 - 79 = 869 is too far. Slide 2 gives 632 - 79 = 553, so the list scrolls to 632
// and the slide that was cut off comes first.
void SlidesList::nextPage() {
    const int last = itemCount() - 1;
    if (last < 0)
        return;
    const auto [first, visible] = visibleIndices();
    const double typical = itemBounds(0).width();
    const double width = visibleArea().width();
    int index = std::min(first + visible, last);
    int tested = index;
    while (index >= 0) {
        tested = index;
        const double distance = scrollPositionOf(index) - horizontalScrollPosition();
        --index;
        if (distance - typical / 4 <= width)
            break;
    }
    scrollToPosition(scrollPositionOf(tested), 0, ScrollSeconds);
}

// The mirror of `nextPage`: starts a page back and steps forward. From position 1264 in the same
// list, slide 1 is 948 away and too far, so slide 2 at 632 is taken.
void SlidesList::previousPage() {
    if (itemCount() == 0)
        return;
    const auto [first, visible] = visibleIndices();
    const double typical = itemBounds(0).width();
    const double width = visibleArea().width();
    int index = std::max(first - visible, 0);
    int tested = index;
    while (index < itemCount()) {
        tested = index;
        const double distance = horizontalScrollPosition() - scrollPositionOf(index);
        ++index;
        if (distance - typical / 4 <= width)
            break;
    }
    scrollToPosition(scrollPositionOf(tested), 0, ScrollSeconds);
}

void SlidesList::addSlide(const Ref<SlideData>& slide) {
    addSlideAt(slide, itemCount());
}

void SlidesList::addSlideAt(const Ref<SlideData>& slide, int index) {
    if (!_slides || !dataProvider())
        setSlides(nullptr);
    index = std::clamp(index, 0, static_cast<int>(_slides->size()));
    _slides->insert(_slides->begin() + index, slide);
    dataProvider()->addItemAt(slide, index);
    // Lays out the new slide before the scrolling below, which depends on the content's new width.
    validate();
    dispatch(UPDATE_ITEMRENDERER);
    if (index == itemCount() - 1)
        scrollToPosition(Infinity, 0, ScrollSeconds);
    else
        scrollToDisplayIndex(index, ScrollSeconds);
    setSelectedIndex(index);
}

void SlidesList::removeSlideAt(int index) {
    if (!_slides || index < 0 || index >= static_cast<int>(_slides->size()))
        return;
    // Animation is on only for this one layout, so the remaining slides glide into the gap.
    _layout->setTweenAnimations(true);
    _slides->erase(_slides->begin() + index);
    dataProvider()->removeItemAt(index);
    validate();
    _layout->setTweenAnimations(false);
    dispatch(UPDATE_ITEMRENDERER);
}

// `to` is the index in the finished list. Moving 0 to 2 in A B C D first leaves B C D and then
// gives B C A D.
void SlidesList::moveSlide(int from, int to, bool glide) {
    const int count = _slides ? static_cast<int>(_slides->size()) : 0;
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    const auto selected = selectedSlide();
    const auto moved = (*_slides)[from];
    _isMovingItems = true;
    _slides->erase(_slides->begin() + from);
    _slides->insert(_slides->begin() + to, moved);
    _layout->setTweenAnimations(glide);
    dataProvider()->removeItemAt(from);
    dataProvider()->addItemAt(moved, to);
    // The same slide stays selected at a new index, so the base setter is used and no change is
    // announced.
    if (selected)
        LMList::setSelectedIndex(dataProvider()->indexOf(selected));
    validate();
    _isMovingItems = false;
    dispatch(UPDATE_ITEMRENDERER);
}

void SlidesList::blockItemsSelection() {
    _isSelectionBlocked = true;
    _rememberedSlide = selectedSlide();
}

void SlidesList::unblockItemsSelection() {
    // Cleared first, or `showSelection` below would do nothing.
    _isSelectionBlocked = false;
    if (const auto remembered = std::exchange(_rememberedSlide, nullptr))
        setSelectedSlide(remembered);
    showSelection();
}

void SlidesList::showSelection() {
    if (!_isSelectionBlocked)
        LMList::showSelection();
}

void SlidesList::onDispose() {
    // The controller was made with this list, so it is disposed of while the list is still whole.
    disposeAndClear(_itemRendererController);
    offAll(this);
    selectedItemWillChangeCallback = nullptr;
    slideWillBeSelectedCallback = nullptr;
    _rememberedSlide = nullptr;
    LMList::onDispose();
}

} // namespace lm::slides
