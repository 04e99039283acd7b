/*
 * Draws one slide as a picture with a strip of buttons and a name, and turns touches and keys on
 * it into selection, a settings menu and reordering. The parts are made once in `build`; later
 * changes of data, selection, panel mode or drag state only recolour, move or hide them. A drag
 * makes a second renderer, the ghost, which reports its position through the list's CHECK_DRAG_HIT
 * and CHECK_RELEASE_HIT events. The items in the list listen for these, work out where the ghost
 * lies over them and ask the controller to move the slide. `_isClone` tells the two roles apart,
 * and the list's selection stays blocked from the ghost's start to its release.
 */
#include "slides/list/slide_item_renderer.h"

#include "controls/buttons/icon_buttons.h"
#include "controls/lists/option_renderers.h"
#include "controls/text/lm_label.h"
#include "dialogs/modals/modal.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "input/touch/drag_util.h"
#include "lists/images/small_shadow_image.h"
#include "platform/display/image.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/quad.h"
#include "platform/display/stage.h"
#include "platform/kit/popups/callout.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "slides/list/dirty_buttons_panel.h"
#include "slides/list/slide_name_panel.h"
#include "slides/list/slides_list_item_renderer_controller.h"
#include "slides/panel/slides_list_panel.h"
#include "theme/textures.h"

namespace lm::slides {

namespace {

// Unscaled units, multiplied by `uiScale()` where they are used. With an item width of 316, the
// frame has a margin of (316 - 274) / 2 = 21 on each side and the name one of 28.
constexpr double FrameWidth = 274, FrameHeight = 180, StripHeight = 44, NameWidth = 260;
constexpr Rgb IconColor = 0x999999, IconHoverColor = 0xFF9B00;
// A selected item's strip is filled with SelectedColor or DirtyColor instead of white, so its
// icons need a second pair of colours.
constexpr Rgb SelectedIconColor = 0xFFFFFF, SelectedIconHoverColor = 0x7C2B2A;

// The same picture serves all three icon arguments; the states differ only by the colours that
// `applyButtonColors` sets.
Ref<IconButton> iconButton(const QString& icon) {
    const auto button = make<IconButton>(icon, icon, icon);
    button->setUseHandCursor(true);
    return button;
}

/// What a slide without a picture shows: a blank capture, so that it keeps its frame, its shadow and its strip.
const QImage& blankPicture() {
    // Made on the first call and then shared by all items. A new QImage has uninitialised pixels,
    // so the fill is needed.
    static const QImage blank = [] {
        QImage picture(int(SlidesListPanel::ThumbnailWidth), int(SlidesListPanel::ThumbnailHeight),
                       QImage::Format_RGB32);
        picture.fill(Qt::white);
        return picture;
    }();
    return blank;
}

/// A touch that begins on the object goes no further.
void keepTouches(display::DisplayObject& object) {
    // Only the beginning and the end of a touch are stopped, which keeps a press on a button from
    // also counting as a press on the item around it. Other phases still bubble.
    object.on(display::TouchEvent::TOUCH, &object, [&object](display::TouchEvent& event) {
        if (event.touchOn(&object, display::TouchPhase::Began) || event.touchOn(&object, display::TouchPhase::Ended))
            event.stopPropagation();
    });
}

} // namespace

SlideItemRenderer::SlideItemRenderer() {
    setIsFocusEnabled(true);
}

void SlideItemRenderer::initialize() {
    ExtendedBasicItemRenderer::initialize();
    build();
}

// Reached from `initialize`, `commitData` and `setIsClone`, whichever comes first, so the flag
// makes the later calls do nothing. The order of the `addChild` calls is the stacking order: the
// strip lies over the frame, and the buttons over the strip.
void SlideItemRenderer::build() {
    if (_isBuilt)
        return;
    _isBuilt = true;
    const double u = uiScale();
    // Fully transparent, this quad gives the item its whole width and height even where no visible
    // part reaches.
    _background = addChild(make<display::Quad>(Width * u, Height * u, 0xFFFFFF));
    _background->setAlpha(0);

    _divider = addChild(make<display::Image>(Textures::named("slides-separator")));
    _divider->setColor(0xCCCCCC);
    // Placed at the item's right edge, outside its own width, so it falls between this slide and
    // the next.
    _divider->setPosition(Width * u, toInt((Height * u - _divider->height()) / 2));
    _divider->setTouchable(false);

    _frame = addChild(make<SmallShadowImage>(toInt(FrameWidth * u), toInt(FrameHeight * u)));
    _frame->setPosition(toInt((Width - FrameWidth) * u / 2), 18 * u);
    _frame->setColor(UpColor);
    _frame->setBackgroundVisible(true);
    // A new picture can change the size of the frame's content, and the strip and buttons are
    // placed by that content.
    _frame->resizeCallback = {this, [this] { alignButtons(); }};

    _strip = addChild(make<display::Quad>(FrameWidth * u, StripHeight * u, UpColor));

    _dragHandle = addChild(iconButton("slide-move"));
    // Dragging takes a pointer; the keyboard reorders the slides with the panel's own button.
    _dragHandle->setIsFocusEnabled(false);
    // The drag starts on the press itself. Stopping the event keeps the same press from reaching
    // the item and the list, which could take it as a tap or a scroll.
    _dragHandle->on(display::TouchEvent::TOUCH, this, [this](display::TouchEvent& event) {
        if (!event.touchOn(_dragHandle.get(), display::TouchPhase::Began))
            return;
        event.stopPropagation();
        startDrag();
    });
    _textButton = addChild(iconButton("slides_panel/text-small"));
    _textButton->setSpeech(term("slides_panel::slide_text"));
    keepTouches(*_textButton);
    _textButton->on(kit::Button::TRIGGERED, this, [this](Event& event) {
        event.stopPropagation();
        if (const auto panel = _panel.lock())
            panel->openHTMLTextPanel();
    });
    _settingsButton = addChild(iconButton("slides_panel/settings"));
    _settingsButton->setSpeech(term("slides_panel::slide_settings"));
    keepTouches(*_settingsButton);
    _settingsButton->on(kit::Button::TRIGGERED, this, [this](Event& event) {
        event.stopPropagation();
        openSettingsMenu();
    });

    _dirtyPanel = addChild(make<DirtyButtonsPanel>());
    _dirtyPanel->setVisible(false);

    _nameLabel = addChild(make<LMLabel>(30 * u, 0x000000));
    _nameLabel->setMaximalWidth(NameWidth * u);
    _nameLabel->setPosition(toInt((Width - NameWidth) * u / 2), (Height - 50) * u);
    _nameLabel->setTouchable(false);
    // The label takes no touches, so this transparent quad covers the name's area at a fixed size,
    // however short the name is.
    _nameHitArea = addChild(make<display::Quad>(NameWidth * u, 42 * u, 0xFFFFFF));
    _nameHitArea->setAlpha(0);
    _nameHitArea->setPosition(_nameLabel->x(), _nameLabel->y());
    applyButtonColors();
    applyButtonVisibility();
}

// Moves the item's listeners from the old list to the new one. With an owner that is not a
// SlidesList, or with none, the item ends up listening to no list.
void SlideItemRenderer::setOwner(kit::List* owner) {
    if (owner == this->owner())
        return;
    // Has to come before `_list` is overwritten below, or the old list would keep its handlers for
    // this item.
    listenToList(_list.get(), false);
    ExtendedBasicItemRenderer::setOwner(owner);
    auto* list = dynamic_cast<SlidesList*>(owner);
    if (!list)
        return;
    _list = list;
    _panel = dynamic_cast<SlidesListPanel*>(list->parent());
    _controller = list->itemRendererController();
    listenToList(list, true);
}

void SlideItemRenderer::listenToList(SlidesList* list, bool listen) {
    if (!list)
        return;
    // Removing first makes a repeated call harmless: listening twice still leaves one handler for
    // each event.
    list->off(SlidesList::UPDATE_ITEMRENDERER, this);
    list->off(SlidesList::CHECK_DRAG_HIT, this);
    list->off(SlidesList::CHECK_RELEASE_HIT, this);
    if (!listen)
        return;
    list->on(SlidesList::UPDATE_ITEMRENDERER, this, &SlideItemRenderer::updateDivider);
    list->on(SlidesList::CHECK_DRAG_HIT, this, &SlideItemRenderer::onDragHit);
    list->on(SlidesList::CHECK_RELEASE_HIT, this, &SlideItemRenderer::onReleaseHit);
}

void SlideItemRenderer::setIsSelected(bool isSelected) {
    if (isSelected == this->isSelected())
        return;
    // The list is told while `isSelected()` is still false, so its callback runs before this item
    // changes its state or colours.
    if (isSelected)
        if (const auto list = _list.lock(); list && !_isClone)
            list->slideWillBeSelected(index());
    ExtendedBasicItemRenderer::setIsSelected(isSelected);
    applyButtonColors();
    applyButtonVisibility();
    applySelectionColors(isSelected);
}

void SlideItemRenderer::commitData() {
    // Data can arrive before `initialize` has run, and the lines below need the parts.
    build();
    const auto slide = this->slide();
    if (!slide)
        return;
    // A recycled item shows the picture of the slide it shows now: a slide without one keeps no other's, and shows a
    // blank one.
    const QImage picture = slide->bitmapData();
    _frame->setBitmap(picture.isNull() ? blankPicture() : picture);
    _nameLabel->setText(slide->name());
    setSpeech(slide->name());
    stopColorTweens();
    applySelectionColors(isSelected());
    _alignTimer.cancel();
    // Each commit restarts the wait. Three commits within 100 ms lead to one alignment, 100 ms
    // after the last of them.
    _alignTimer = after(100ms, &SlideItemRenderer::alignButtons);
}

void SlideItemRenderer::draw() {
    ExtendedBasicItemRenderer::draw();
    updateDivider();
    applyButtonVisibility();
}

// Whether the item is last depends on the list, not on its own data, so this runs at each draw and
// on UPDATE_ITEMRENDERER after slides were added, removed or moved. A ghost is left out: its
// divider was hidden for good in `setIsClone`.
void SlideItemRenderer::updateDivider() {
    if (_divider && !_isClone)
        _divider->setVisible(!isLast());
}

// Places everything by the picture's real area inside the frame. At scale 1, with the frame at y =
// 18 and content 180 high at offset 0, the strip lies at 18 + 180 - 44 = 154. A button 20 high
// then goes to 154 + 12 + 6 = 172, and the dirty panel covers the 136 units above the strip.
void SlideItemRenderer::alignButtons() {
    if (!_isBuilt)
        return;
    const double pictureX = _frame->x() + _frame->contentX();
    const double pictureY = _frame->y() + _frame->contentY();
    // As long as the frame reports no content width, the strip keeps the width it has instead of
    // shrinking to zero.
    const double pictureWidth = _frame->contentWidth() > 0 ? _frame->contentWidth() : _strip->width();
    const double pictureHeight = _frame->contentHeight();
    _strip->setWidth(pictureWidth);
    _strip->setPosition(pictureX, pictureY + pictureHeight - _strip->height());
    const double inset = 6 * uiScale();
    for (const auto& button : {_dragHandle, _textButton, _settingsButton}) {
        // Settles the button's size first, because its height and width are read for the placing
        // below.
        button->validate();
        button->setY(_strip->y() + (_strip->height() - button->height()) / 2 + inset);
    }
    _dragHandle->setX(_strip->x() + inset);
    // The same place as the drag handle. The two do not collide, because `applyButtonVisibility`
    // shows the handle only in ordering mode and the text button only outside it.
    _textButton->setX(_strip->x() + inset);
    _settingsButton->setX(_strip->x() + _strip->width() - _settingsButton->width() - inset);
    _dirtyPanel->setPosition(pictureX, pictureY);
    _dirtyPanel->setWidth(pictureWidth);
    // A picture shorter than the strip puts the strip's top above the picture's; a content height
    // of 30 would give 30 - 44 = -14, which becomes 0.
    _dirtyPanel->setHeight(std::max(0.0, _strip->y() - pictureY));
    applyButtonColors();
    // `startDrag` adds the ghost hidden. It appears here, once its strip and buttons are in place.
    if (_isClone)
        setVisible(true);
}

void SlideItemRenderer::applyButtonColors() {
    if (!_isBuilt)
        return;
    const bool selected = isSelected();
    for (const auto& button : {_dragHandle, _textButton, _settingsButton}) {
        button->setColor(selected ? SelectedIconColor : IconColor);
        button->setColorHover(selected ? SelectedIconHoverColor : IconHoverColor);
        button->setColorDown(selected ? SelectedIconHoverColor : IconHoverColor);
    }
}

void SlideItemRenderer::applyButtonVisibility() {
    if (!_isBuilt)
        return;
    // Two independent switches: `_showUIControls` is set from outside, while `_controlsOn` goes
    // off when a dragged slide hovers over its own place. Either one hides the strip and all three
    // buttons.
    const bool on = _showUIControls && _controlsOn;
    const auto panel = _panel.lock();
    // Without a panel the item counts as not ordering, so it offers no drag handle.
    const bool ordering = panel && panel->enableSlidesOrderingModus();
    _strip->setVisible(on);
    _settingsButton->setVisible(on);
    _dragHandle->setVisible(on && ordering);
    _textButton->setVisible(on && !ordering && isSelected());
}

void SlideItemRenderer::setShowUIControls(bool show) {
    if (std::exchange(_showUIControls, show) == show)
        return;
    applyButtonVisibility();
}

void SlideItemRenderer::stopColorTweens() {
    // The field is emptied before the tween is destroyed, and with no tween running the call does
    // nothing.
    if (const auto tween = std::exchange(_colorTween, nullptr))
        tween->destroy();
}

// Only the strip is tweened; the callback copies its colour to the frame, so the two match. The
// previous tween is stopped first, or both would write to the strip at once.
void SlideItemRenderer::tweenColor(Rgb color, double seconds) {
    stopColorTweens();
    _colorTween = TweenUtil::toRGB(_strip, color, seconds, {}, 0ms, TweenUtil::DefaultTransition,
                                   {this, [this] { _frame->setColor(_strip->color()); }});
}

void SlideItemRenderer::applySelectionColors(bool selected) {
    if (!_isBuilt)
        return;
    const auto slide = this->slide();
    // A selected slide with uncaptured changes jumps to SelectedColor and then fades to
    // DirtyColor, while the other cases fade from whatever colour the strip has now. An unselected
    // dirty slide looks like any other unselected one.
    if (selected && slide && slide->isDirty) {
        _strip->setColor(SelectedColor);
        _frame->setColor(SelectedColor);
        tweenColor(DirtyColor, ColorSeconds);
        _dirtyPanel->setVisible(true);
        return;
    }
    tweenColor(selected ? SelectedColor : UpColor, ColorSeconds);
    _dirtyPanel->setVisible(false);
}

// Looks the slide up in the data instead of using `index()`, because a ghost shows a slide without
// having a place in the list. Gives -1 if the list or its data is gone or does not hold the slide.
int SlideItemRenderer::slideIndex() const {
    const auto list = _list.lock();
    return list && list->dataProvider() ? list->dataProvider()->indexOf(slide()) : -1;
}

// The settings menu.

void SlideItemRenderer::openSettingsMenu() {
    // One menu at a time: `_callout` is set exactly while the menu is open.
    if (_callout)
        return;
    const auto menu = make<LMList>();
    menu->setItemRendererType<CalloutListItemRenderer>();
    menu->setSelectChildOnKeyDownOrUp(false);
    menu->setHasElasticEdges(false);
    menu->setMinWidth(260 * uiScale());
    menu->layout()->setUseVirtualLayout(false);
    // The order of the rows matters: the CHANGE handler below takes row 0 as delete and row 1 as
    // rename.
    menu->setDataProvider(
        make<kit::ListCollection>(std::vector<Ref<Object>>{make<CalloutListItem>(term("slides_panel::delete_slide")),
                                                           make<CalloutListItem>(term("slides_panel::rename_slide"))}));
    // Remembered now, because the item can be given another slide while the menu is open.
    _menuSlide = slide();
    // The handler belongs to the menu, so a strong reference to the menu in it would be a cycle
    // that keeps the menu alive.
    menu->on(kit::Control::CHANGE, this, [this, menu = Weak<LMList>(menu)] {
        const auto held = menu.lock();
        const int choice = held ? held->selectedIndex() : -1;
        if (choice == 0)
            deleteFlow();
        else if (choice == 1)
            renameFlow();
        // Taken out of the field before closing, so the CLOSE handler finds `_callout` already
        // empty.
        if (const auto callout = std::exchange(_callout, nullptr))
            callout->close();
    });
    _callout = kit::Callout::show(menu, *_settingsButton, kit::Callout::AnySide, false);
    _callout->setCloseOnTouchOutside(true);
    // A touch outside closes the callout without a choice. Clearing the field here lets the menu
    // be opened again.
    _callout->on(kit::Callout::CLOSE, this, [this] { _callout = nullptr; });
}

void SlideItemRenderer::deleteFlow() {
    const auto panel = _panel.lock();
    // Before a menu has been opened there is no remembered slide, and the one shown now is used.
    const auto slide = _menuSlide ? _menuSlide : this->slide();
    if (!panel || !slide)
        return;
    // The item may show another slide by the time the user answers: the question is about this one.
    Modal::confirm(Message::CONFIRM_SLIDE_DELETION(),
                   {panel, [panel = panel.get(), slide] { panel->deleteSlide(slide); }});
}

void SlideItemRenderer::renameFlow() {
    const auto panel = _panel.lock();
    const auto slide = _menuSlide ? _menuSlide : this->slide();
    if (!panel || !slide)
        return;
    // The callback is bound to the panel and holds the slide itself, so it does not depend on what
    // this item shows by then. It takes no argument; the name is read from `inputText` when the
    // user accepts.
    SlideNamePanel::show(slide->name(), {panel, [panel = panel.get(), slide] {
                                             panel->renameSlide(slide, SlideNamePanel::inputText());
                                         }});
}

// Keys.

void SlideItemRenderer::onFocusIn(kit::FocusCause cause) {
    ExtendedBasicItemRenderer::onFocusIn(cause);
    if (const auto list = _list.lock())
        list->scrollToDisplayIndex(index(), 0.3);
}

// Space only arms the item here; `onKeyUp` does the work. Pressing Escape while Space is held
// disarms it, so the release then does nothing. Space is ignored while the item is already pressed
// down.
void SlideItemRenderer::onKeyDown(display::KeyboardEvent& event) {
    if (event.key == Key::Space && currentState() != STATE_DOWN)
        _isKeyPressed = true;
    else if (event.key == Key::Escape)
        _isKeyPressed = false;
}

void SlideItemRenderer::onKeyUp(display::KeyboardEvent& event) {
    // The exchange tests and clears the flag in one step, so a Space whose press began on another
    // control has no effect here. For other keys the flag stays as it is.
    if (event.key != Key::Space || !std::exchange(_isKeyPressed, false))
        return;
    // The same way as a tap, so the panel can ask about unsaved changes first.
    toggleSelection = true;
    activate();
    toggleSelection = false;
}

// Dragging.

Ref<SlideItemRenderer> SlideItemRenderer::makeGhost() {
    const auto ghost = make<SlideItemRenderer>();
    // The links are copied directly instead of through `setOwner`, so the ghost can send events to
    // the list without listening to its events.
    ghost->_list = _list;
    ghost->_panel = _panel;
    ghost->_controller = _controller;
    ghost->setData(data());
    ghost->setIsSelected(isSelected());
    return ghost;
}

// Works in one direction: passing true for the first time turns the item into a ghost and starts
// its drag. A repeated true does nothing, and false only clears the flag.
void SlideItemRenderer::setIsClone(bool isClone) {
    if (std::exchange(_isClone, isClone) == isClone || !isClone)
        return;
    build();
    _divider->setVisible(false);
    // Removes the handlers that `build` added for this item, so the ghost can neither start a drag
    // of its own nor open a menu.
    for (const auto& button : {_dragHandle, _textButton, _settingsButton})
        button->offAll(this);
    setTouchable(false);
    const auto self = ref(this);
    if (const auto controller = _controller.lock())
        controller->onStartDrag(self);
    // `onGhostRelease` lifts this block; the two calls must stay paired.
    if (const auto list = _list.lock())
        list->blockItemsSelection();
    DragUtil::dragUntilRelease(
        *this,
        {this,
         [this](display::DisplayObject&, QPointF, QPointF, QPointF, display::TouchEvent& event) {
             // An event without touches is reported as the point (0, 0).
             onGhostMove(event.touches.empty() ? QPointF() : event.touches.front().position);
         }},
        {this, [this](display::DisplayObject&, QPointF, QPointF, QPointF, display::TouchEvent& event) {
             onGhostRelease(event.touches.empty() ? QPointF() : event.touches.front().position);
         }});
}

void SlideItemRenderer::startDrag() {
    auto* stage = this->stage();
    if (!stage || !slide())
        return;
    // Transparent, not invisible: the item keeps its place and its bounds during the drag, and
    // `onReleaseHit` fades it back in.
    setAlpha(0);
    const auto ghost = makeGhost();
    ghost->setVisible(false);
    // The ghost becomes a child of the stage, so its place is the item's top left corner in global
    // coordinates.
    const QPointF place = localToGlobal({0, 0});
    stage->addChild(ghost);
    ghost->setPosition(place);
    ghost->validate();
    // Comes last because it starts the drag: the ghost must already be on the stage, placed and
    // filled with its data when the controller receives it.
    ghost->setIsClone(true);
}

void SlideItemRenderer::onGhostMove(QPointF pointer) {
    const auto list = _list.lock();
    if (!list)
        return;
    const auto self = ref(this);
    // `_dragging` is not reset, so each ghost announces the start once, with its first move. A
    // press released without moving sends no start event.
    if (!std::exchange(_dragging, true))
        list->dispatch(SlidePanelEvent::ON_START_DRAGGING, SlideDrag{.index = slideIndex(), .data = slide()});
    list->dispatch(SlidesList::CHECK_DRAG_HIT, SlideDragHit{pointer, localToGlobal({0, 0}), slide(), self});
}

void SlideItemRenderer::onGhostRelease(QPointF pointer) {
    const auto list = _list.lock();
    const auto self = ref(this);
    // Read before the controller and the items react below, so what they do cannot change the
    // index that is reported.
    const int endIndex = slideIndex();
    if (const auto controller = _controller.lock())
        controller->onDragStopped(self);
    if (!list)
        return;
    list->dispatch(SlidesList::CHECK_RELEASE_HIT, SlideDragHit{pointer, localToGlobal({0, 0}), slide(), self});
    // Follows the release hit, so the items make their last move before the list restores the
    // selection.
    list->unblockItemsSelection();
    list->dispatch(SlidePanelEvent::ON_DRAGGING_FINISHED, SlideDrag{.endIndex = endIndex, .data = slide()});
}

// Each item in the list receives the same hit and decides for itself whether the ghost is over it.
// The dividers are hidden in all of them until the release.
void SlideItemRenderer::onDragHit(const SlideDragHit& hit) {
    if (_isClone || !_isBuilt)
        return;
    _divider->setVisible(false);
    // Mixes the ghost's left edge with the pointer's height. A ghost at x = 400 under a pointer at
    // (520, 90) is tested as (400, 90), so where along the item the handle was grabbed does not
    // matter.
    const QPointF point(hit.viewPosition.x(), hit.mousePosition.y());
    if (!boundsIn(nullptr).contains(point)) {
        // Forgetting the side makes the release skip this item.
        _leftSide = _rightSide = false;
        applySelectionColors(false);
        return;
    }
    // The ghost is over its own slide's place, which is coloured as selected and shows no
    // controls, and nothing is moved.
    if (slide() == hit.data) {
        applySelectionColors(true);
        _controlsOn = false;
        applyButtonVisibility();
        return;
    }
    _controlsOn = true;
    applyButtonVisibility();
    // The border is the strip's left edge. At scale 1, with the item at x = 316 and the strip 21
    // further in, the border is 337: a point at 330 asks for this item's index, one at 400 for the
    // index after it.
    _leftSide = point.x() <= localToGlobal({_strip->x(), 0}).x();
    _rightSide = !_leftSide;
    if (const auto controller = _controller.lock())
        controller->moveItemTo(hit.data, _leftSide ? index() : index() + 1, hit.viewPosition, nullptr);
}

// The side stored by the last drag hit decides whether this item asks for a move. This time the
// ghost is passed along, where `onDragHit` passes null. Items without a side move nothing but
// still restore their controls, divider and colours.
void SlideItemRenderer::onReleaseHit(const SlideDragHit& hit) {
    if (_isClone || !_isBuilt)
        return;
    const auto controller = _controller.lock();
    if (controller && _leftSide)
        controller->moveItemTo(hit.data, index(), hit.viewPosition, hit.ghost);
    else if (controller && _rightSide)
        controller->moveItemTo(hit.data, index() + 1, hit.viewPosition, hit.ghost);
    _leftSide = _rightSide = false;
    _controlsOn = true;
    applyButtonVisibility();
    _divider->setVisible(true);
    // Brings back an item that `startDrag` made transparent.
    if (alpha() < 1)
        TweenUtil::fade(ref(this), 1, 0.4);
    applySelectionColors(isSelected());
    if (isLast())
        _divider->setVisible(false);
}

void SlideItemRenderer::onDispose() {
    // Must precede the clearing of `_list`, which is the only way to reach the handlers.
    listenToList(_list.get(), false);
    stopColorTweens();
    if (const auto callout = std::exchange(_callout, nullptr))
        callout->close();
    _panel = nullptr;
    _list = nullptr;
    _controller = nullptr;
    _menuSlide = nullptr;
    ExtendedBasicItemRenderer::onDispose();
}

} // namespace lm::slides
