/*
 * Ties a strip of slide thumbnails to the live scene. onItemWillBeSelected holds back a selection
 * while the current slide is dirty, and onListChange hands a newly selected slide to the
 * controllers, which restore it. Dirtiness is kept twice, as a flag on each slide and as one for
 * the whole panel, and the two may differ, since a rename or a new order sets only the panel's.
 * _nextSelection carries a held selection through the save question. Notifications are heard from
 * initialize until onDispose, which stops them before it disposes the parts that their handlers
 * use.
 */
#include "slides/panel/slides_list_panel.h"

#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_promise.h"
#include "foundation/util/texture_manager.h"
#include "model/events/list_events.h"
#include "platform/display/native_stage.h"
#include "platform/display/quad.h"
#include "services/lang/term.h"
#include "shell/panels.h"
#include "slides/controllers/slides_data_controllers_handler.h"
#include "slides/controllers/slides_data_html_text_controller.h"
#include "slides/list/slide_item_renderer.h"
#include "slides/list/slides_list.h"
#include "slides/panel/slides_list_panel_layout_controller.h"
#include "slides/panel/slides_list_panel_states_controller.h"

namespace lm::slides {

namespace {

/// The notifications that the panel hears from its first validation until its disposal.
const std::array<Notification, 8> heardNotifications{
    NotificationCenter::ON_MOVED_ANNOTATION_VIEW,
    NotificationCenter::ON_RESIZED_ANNOTATION_VIEW,
    NotificationCenter::ON_CLOSED_ANNOTATION_VIEW_FOR_DELETION,
    NotificationCenter::PROJECT_WILL_BE_SAVED,
    NotificationCenter::ON_SLIDE_SHOW_START,
    NotificationCenter::ON_SLIDE_SHOW_END,
    NotificationCenter::SLIDES_UPDATE_USER_REQUEST,
    NotificationCenter::SLIDES_RESET_USER_REQUEST,
};

constexpr Rgb ShadowColor = 0x000000;

} // namespace

// Creates the parts that the setters use without a null check, such as the background, the divider
// and the list, so these can be called before the first validation. The slide index is only stored
// here; setSlides applies it.
SlidesListPanel::SlidesListPanel(int openWithSlideIndex) : _openWithSlideIndex(openWithSlideIndex) {
    termAskForSavingBeforeSwitch = term("SLIDE_HAS_CHANGES__SAVE_BEFORE_SWITCH");
    termDoNotAskAgain = term("DO_NOT_ASK_AGAIN");
    _controllersHandler = make<SlidesDataControllersHandler>(this);
    _htmlTextController = make<SlidesDataHtmlTextController>();
    _htmlTextController->onDisposeHideHtmlPanel = true;
    _htmlTextController->setSlidesListPanel(this);
    _textureManager = make<TextureManager>();
    _pictures = make<SlidePictureQueue>();

    const double u = uiScale();
    const double stageWidth = display::nativeStage().stageWidth();
    _shadow = addChild(make<display::Quad>(stageWidth, 6 * u, ShadowColor));
    _shadow->setAlpha(0.12);
    // Puts the shadow just above the panel's top edge, on a whole pixel: at a scale of 1.25 it is
    // 7.5 high and floor(-7.5) places it at -8.
    _shadow->setY(std::floor(-6 * u));
    _shadow->setTouchable(false);
    _background = addChild(make<display::Quad>(stageWidth, 240 * u, _backgroundColor));
    _list = addChild(make<SlidesList>());
    _list->setPosition(10 * u, 0);
    // Leaves a margin of 10 units on both sides: a stage 1000 wide at scale 1 gives a list from 10
    // to 990.
    _list->setSize(stageWidth - 20 * u, 240 * u);
    _divider = addChild(make<display::Quad>(stageWidth, 2 * u, 0xCCCCCC));
    _divider->setY(_divider->height() + 4 * u);
    _divider->setVisible(false);
    _divider->setTouchable(false);

    _list->on(SlidePanelEvent::CHANGE, this, &SlidesListPanel::onListChange);
    _list->on(ListItemRendererEvent::ITEM_WILL_BE_SELECTED, this, &SlidesListPanel::onItemWillBeSelected);
    _list->on(SlidePanelEvent::ON_START_DRAGGING, this, &SlidesListPanel::onStartDragging);
    _list->on(SlidePanelEvent::ON_DRAGGING_FINISHED, this, &SlidesListPanel::onDraggingFinished);
}

void SlidesListPanel::construct() {
    kit::LayoutGroup::construct();
    const auto layout = make<SlidesListPanelLayoutController>();
    _layoutController = layout;
    layout->setSlidesListPanel(this);
    const auto states = make<SlidesListPanelStatesController>();
    states->setAnimationSpeed(0.4);
    states->setSlidesListPanel(this);
    _statesController = states;
}

void SlidesListPanel::initialize() {
    kit::LayoutGroup::initialize();
    listenToNotifications(true);
    // setResizeToStageWidth does not resize before initialization, so a request made earlier is
    // carried out here.
    if (_resizeToStageWidth)
        onStageResize();
    display::nativeStage().on(display::Stage::RESIZE, this, &SlidesListPanel::onStageResize);
}

void SlidesListPanel::draw() {
    // Read before the base class draws, so that nothing it does to the flags can change the
    // answer.
    const bool sized = isInvalid(kit::Invalid::Size) || isInvalid(kit::Invalid::Layout);
    kit::LayoutGroup::draw();
    if (!sized)
        return;
    // The height follows the list, while the widths below follow the panel, so a height given to
    // setHeight lasts on the background only until the next sized draw.
    _background->setHeight(_list->y() + _list->height());
    _divider->setWidth(actualWidth());
    _shadow->setWidth(actualWidth());
    _background->setWidth(actualWidth());
    if (autoAlignToBottom && _statesController)
        _statesController->update();
    if (_layoutController)
        _layoutController->update();
}

void SlidesListPanel::setWidth(double width) {
    kit::LayoutGroup::setWidth(width);
    // An unset width is passed to the base class but not to the background, which keeps its width
    // until draw knows the actual one.
    if (isSet(width))
        _background->setWidth(width);
    invalidate(kit::Invalid::Size);
}

void SlidesListPanel::setHeight(double height) {
    kit::LayoutGroup::setHeight(height);
    if (isSet(height))
        _background->setHeight(height);
    invalidate(kit::Invalid::Size);
}

void SlidesListPanel::onStageResize() {
    if (_resizeToStageWidth)
        setWidth(display::nativeStage().stageWidth());
}

void SlidesListPanel::setResizeToStageWidth(bool follow) {
    _resizeToStageWidth = follow;
    if (follow && isInitialized())
        onStageResize();
}

void SlidesListPanel::setBackgroundColor(Rgb color) {
    _backgroundColor = color;
    _background->setColor(color);
}

void SlidesListPanel::setBackgroundVisible(bool visible) {
    _backgroundVisible = visible;
    _background->setVisible(visible);
}

void SlidesListPanel::setShowDivisor(bool show) {
    _showDivisor = show;
    _divider->setVisible(show);
}

// Slides and selection.

void SlidesListPanel::setSlides(SharedSlides slides) {
    // Only a non-null vector is compared, so null goes on and replaces the slides with a new empty
    // vector.
    if (slides && slides == _slides)
        return;
    // Written directly: setHasDirtySlides(false) would also clear the flag of the selected slide,
    // which still belongs to the former slides.
    _hasDirtySlides = false;
    _slides = slides ? std::move(slides) : std::make_shared<SlideVector>();
    if (!_slides->empty()) {
        _htmlTextController->reset();
        _controllersHandler->reset();
    }
    // Forgotten so that onListChange restores the next selected slide even if it is the one that
    // the scene showed before.
    _restoredSlide = nullptr;
    _list->setSlides(_slides);
    // A lesson saved with a slide beyond its slides opens at its last one.
    if (_openWithSlideIndex >= 0) {
        // With 3 slides an index of 7 becomes min(7, 2) = 2. The index is cleared afterwards, so
        // later slides do not jump to it.
        setSelectedIndex(std::min(_openWithSlideIndex, length() - 1));
        _openWithSlideIndex = -1;
    }
}

void SlidesListPanel::setSlidesWithSelected(SharedSlides slides, int selected) {
    // Stored first because setSlides applies it. A negative value leaves an index given to the
    // constructor in force.
    if (selected >= 0)
        _openWithSlideIndex = selected;
    setSlides(std::move(slides));
}

Ref<SlideData> SlidesListPanel::selectedItem() const {
    return _list->selectedSlide();
}

int SlidesListPanel::selectedIndex() const {
    return _list->selectedIndex();
}

void SlidesListPanel::setSelectedIndex(int index) {
    if (!_slides || index >= length())
        return;
    _list->setSelectedIndex(index < 0 ? -1 : index);
}

int SlidesListPanel::length() const {
    return _slides ? static_cast<int>(_slides->size()) : 0;
}

int SlidesListPanel::getSlideIndex(const Ref<SlideData>& slide) const {
    if (!_slides)
        return -1;
    // Compares references, not contents: two slides with equal data are different slides here.
    const auto found = std::ranges::find(*_slides, slide);
    return found == _slides->end() ? -1 : static_cast<int>(found - _slides->begin());
}

void SlidesListPanel::restoreSelected() {
    const auto slide = selectedItem();
    // Recorded even when null, so that onListChange can tell a real change of slide from a mere
    // change of its place.
    _restoredSlide = slide;
    if (slide) {
        _controllersHandler->restore(slide);
        _htmlTextController->restore(slide);
    } else if (!_willRestoreSlideAfterSlideDeletion) {
        _htmlTextController->hideHTMLView();
    }
}

void SlidesListPanel::onListChange() {
    // A move keeps the selection on its slide; nothing new is shown.
    if (_list->isMovingItems())
        return;
    // The scene shows the selected slide already when only its place in the list changed.
    const auto selected = selectedItem();
    // Ignoring list changes, or finding the slide already shown, skips only the restoring; CHANGE
    // is still dispatched below.
    if (!_ignoreListChangeEvents && !(selected && selected == _restoredSlide))
        restoreSelected();
    dispatch(SlidePanelEvent::CHANGE);
}

void SlidesListPanel::onItemWillBeSelected(Event& event) {
    const auto selected = selectedItem();
    if (!selected || !selected->isDirty)
        return;
    const auto* row = dynamic_cast<const kit::ListRow*>(event.target());
    // Kept before the question is asked, because a remembered answer may act at once. With slide 1
    // dirty and row 4 tapped, 4 waits here; discarding calls setNextSelection(-1), which takes it
    // out and selects it.
    _nextSelection = row ? row->index() : -1;
    event.preventDefault();
    askForSavingBeforeSwitch();
}

// Passing -1 carries out the pending selection rather than just clearing it. The field already
// holds -1 when setSelectedIndex runs, so the same selection cannot be carried out twice.
void SlidesListPanel::setNextSelection(int index) {
    const int pending = std::exchange(_nextSelection, index);
    if (index == -1 && pending >= 0)
        setSelectedIndex(pending);
}

// Changes.

void SlidesListPanel::setHasDirtySlides(bool dirty) {
    // The event below marks the step from unchanged to changed; repeated calls with true are
    // silent. Use markPanelChanged where each change must be heard.
    if (_hasDirtySlides == dirty)
        return;
    _hasDirtySlides = dirty;
    if (dirty) {
        dispatch(SlidePanelEvent::ON_SLIDE_PANEL_GOT_DIRTY);
    } else if (const auto selected = selectedItem()) {
        // Only the selected slide is cleared; other slides keep their own flags.
        selected->isDirty = false;
        refreshThumbnail(selected);
    }
}

// Raises the event for every change, also when the panel is dirty already and setHasDirtySlides
// would stay silent.
void SlidesListPanel::markPanelChanged() {
    if (!_hasDirtySlides)
        setHasDirtySlides(true);
    else
        dispatch(SlidePanelEvent::ON_SLIDE_PANEL_GOT_DIRTY);
}

void SlidesListPanel::markSelectedItemAsDirty() {
    markItemAsDirty(selectedIndex());
}

bool SlidesListPanel::markItemAsDirty(int index) {
    if (!_slides || index < 0 || index >= length())
        return false;
    const auto slide = (*_slides)[index];
    // A slide that is dirty already counts as success, but raises no event and needs no new
    // thumbnail.
    if (slide->isDirty)
        return true;
    // The panel's event goes out before the slide's flag is set, so its listeners still see this
    // slide as unchanged; those of ON_SLIDE_GOT_DIRTY see both flags set.
    setHasDirtySlides(true);
    slide->isDirty = true;
    refreshThumbnail(slide);
    dispatch(SlidePanelEvent::ON_SLIDE_GOT_DIRTY);
    return true;
}

bool SlidesListPanel::unmarkItemAsDirty(int index) {
    if (!_slides || index < 0 || index >= length())
        return false;
    const auto slide = (*_slides)[index];
    if (slide->isDirty) {
        slide->isDirty = false;
        // Recomputed over all slides: with 0 and 2 dirty, unmarking 0 leaves the panel dirty, and
        // unmarking 2 then clears it. Setting the field directly keeps the selected slide's flag
        // untouched.
        _hasDirtySlides = std::ranges::any_of(*_slides, [](const auto& each) { return each->isDirty; });
        refreshThumbnail(slide);
    }
    return true;
}

void SlidesListPanel::refreshThumbnail(const Ref<SlideData>& slide) {
    // A slide that is not in the vector gives -1 and is skipped, so callers may pass one that has
    // been removed.
    const int index = getSlideIndex(slide);
    if (index >= 0 && _list->dataProvider())
        _list->dataProvider()->updateItemAt(index);
}

void SlidesListPanel::setEnableDirtyHandlers(bool enabled) {
    _enabledDirtyHandlers = enabled;
    _controllersHandler->setEnabled(enabled);
    _htmlTextController->setEnabled(enabled);
}

void SlidesListPanel::addSlideDataController(const Ref<ISlideDataController>& controller) {
    _controllersHandler->addSlideDataController(controller);
}

void SlidesListPanel::removeSlideDataController(const Ref<ISlideDataController>& controller) {
    _controllersHandler->removeSlideDataController(controller);
}

void SlidesListPanel::openHTMLTextPanel() {
    const auto slide = selectedItem();
    if (!slide)
        return;
    if (!slide->annotation) {
        slide->annotation = make<Annotation>();
        // The new annotation makes the panel dirty but leaves the slide's own flag alone, so
        // leaving the slide does not raise the question for this alone.
        setHasDirtySlides(true);
        _htmlTextController->showHTMLView(slide);
        return;
    }
    const auto panel = _htmlTextController->htmlPanel();
    // A panel that is missing or hidden is shown with this slide's text; one already in view is
    // toggled.
    if (!panel || panel->isHidden())
        _htmlTextController->showHTMLView(slide);
    else
        _htmlTextController->toggleHTMLPanel();
}

// Reordering.

void SlidesListPanel::setEnableSlidesOrderingModus(bool on) {
    if (std::exchange(_enableSlidesOrderingModus, on) == on)
        return;
    // The new mode is stored by now, so rows that are updated here can read it through
    // enableSlidesOrderingModus.
    if (_list->dataProvider())
        _list->dataProvider()->updateAll();
    setEditMode(on ? SlidePanelEvent::SLIDE_EDIT_MODE_DRAG : QString());
}

// An empty mode means off. Going from one mode straight to another raises ON again with the new
// mode and no OFF in between.
void SlidesListPanel::setEditMode(const QString& mode) {
    if (_editMode == mode)
        return;
    _editMode = mode;
    if (!mode.isEmpty())
        dispatch(SlidePanelEvent::ON_SLIDE_PANEL_EDIT_MODE_ON, mode);
    else
        dispatch(SlidePanelEvent::ON_SLIDE_PANEL_EDIT_MODE_OFF);
}

void SlidesListPanel::onStartDragging(const SlideDrag& drag) {
    _draggingSlide = drag.index;
    dispatch(SlidePanelEvent::ON_START_DRAGGING, drag);
}

void SlidesListPanel::onDraggingFinished(const SlideDrag& drag) {
    // Taken out before the event, so draggingSlide() is -1 for its listeners. An end without a
    // recorded start is dropped.
    const int start = std::exchange(_draggingSlide, -1);
    if (start < 0)
        return;
    SlideDrag finished = drag;
    // The start comes from the beginning of the drag, whatever the list reports at its end: picked
    // up at 2 and dropped at 5, it goes out as 2 and 5 and marks the panel changed; dropped at 2
    // again, it changes nothing.
    finished.startIndex = start;
    dispatch(SlidePanelEvent::ON_DRAGGING_FINISHED, finished);
    // A new order is a change of the lesson, which must not close without the question whether to save it.
    if (finished.endIndex != start)
        markPanelChanged();
}

void SlidesListPanel::renameSlide(const Ref<SlideData>& slide, const QString& name) {
    const int index = getSlideIndex(slide);
    if (!slide || index < 0)
        return;
    slide->setName(name);
    refreshThumbnail(slide);
    // Listeners get the name when the slide already carries it, but before the panel is marked
    // dirty by this rename.
    dispatch(SlidePanelEvent::ON_SLIDE_NAME_CHANGED, SlideRename{index, name});
    setHasDirtySlides(true);
}

// Place.

Ref<TweenPromise> SlidesListPanel::show(bool tween) {
    // Null without a states controller, here and in the four methods below, so callers must check
    // before they chain on the promise.
    return _statesController ? _statesController->show(tween) : nullptr;
}
Ref<TweenPromise> SlidesListPanel::hide(bool tween) {
    return _statesController ? _statesController->hide(tween) : nullptr;
}
Ref<TweenPromise> SlidesListPanel::expand(bool tween) {
    return _statesController ? _statesController->expand(tween) : nullptr;
}
Ref<TweenPromise> SlidesListPanel::collapse(bool tween) {
    return _statesController ? _statesController->collapse(tween) : nullptr;
}
Ref<TweenPromise> SlidesListPanel::toggle(bool tween) {
    return _statesController ? _statesController->toggle(tween) : nullptr;
}
bool SlidesListPanel::isHidden() const {
    return _statesController && _statesController->isHidden();
}
bool SlidesListPanel::isCollapsed() const {
    return _statesController && _statesController->isCollapsed();
}

void SlidesListPanel::setLayoutController(Ref<ISlidesListPanelLayoutController> controller) {
    if (controller == _layoutController)
        return;
    // The panel owns its layout controller: the former one is disposed once the member already
    // names its successor. Null removes the controller, and draw then skips the layout.
    if (const auto former = std::exchange(_layoutController, controller))
        former->dispose();
    if (_layoutController)
        _layoutController->setSlidesListPanel(this);
}

Ref<SlidesListPanelLayoutController> SlidesListPanel::defaultLayoutController() const {
    // Null when a controller of another type has been set.
    return std::dynamic_pointer_cast<SlidesListPanelLayoutController>(_layoutController);
}

Ref<SlidesListPanelStatesController> SlidesListPanel::defaultStatesController() const {
    return std::dynamic_pointer_cast<SlidesListPanelStatesController>(_statesController);
}

void SlidesListPanel::setSelectedItemWillChangeCallback(Callback<int, int> callback) {
    _list->selectedItemWillChangeCallback = std::move(callback);
}

void SlidesListPanel::setSlideWillBeSelectedCallback(Callback<int> callback) {
    _list->slideWillBeSelectedCallback = std::move(callback);
}

// The bus.

void SlidesListPanel::listenToNotifications(bool listen) {
    if (_isListening == listen)
        return;
    _isListening = listen;
    // Runs over heardNotifications, so each name added below must be in that array too, or its
    // listener would outlive the panel's disposal.
    for (const auto& name : heardNotifications)
        NotificationCenter::removeEventListener(name, this);
    if (!listen)
        return;
    const auto dirty = [this] { setHasDirtySlides(true); };
    NotificationCenter::addEventListener(NotificationCenter::ON_MOVED_ANNOTATION_VIEW, this, dirty);
    NotificationCenter::addEventListener(NotificationCenter::ON_RESIZED_ANNOTATION_VIEW, this, dirty);
    NotificationCenter::addEventListener(NotificationCenter::ON_CLOSED_ANNOTATION_VIEW_FOR_DELETION, this, dirty);
    NotificationCenter::addEventListener(NotificationCenter::PROJECT_WILL_BE_SAVED, this,
                                         &SlidesListPanel::onProjectWillBeSaved);
    // During a slide show the handlers are off, so that what the show does to the scene is not
    // taken for the user's changes. At its end they come back on and the selected slide is
    // restored, as the scene may show another.
    NotificationCenter::addEventListener(NotificationCenter::ON_SLIDE_SHOW_START, this,
                                         [this] { setEnableDirtyHandlers(false); });
    NotificationCenter::addEventListener(NotificationCenter::ON_SLIDE_SHOW_END, this, [this] {
        setEnableDirtyHandlers(true);
        restoreSelected();
    });
    NotificationCenter::addEventListener(NotificationCenter::SLIDES_UPDATE_USER_REQUEST, this,
                                         [this] { updateCurrentSlide(); });
    NotificationCenter::addEventListener(NotificationCenter::SLIDES_RESET_USER_REQUEST, this, [this] {
        // Clears the panel's flag and the selected slide's before the slide is reset.
        setHasDirtySlides(false);
        forceSelectedListItemReset(true);
    });
}

void SlidesListPanel::onProjectWillBeSaved(NotificationEvent& event) {
    const auto selected = selectedItem();
    if (!selected || !selected->isDirty)
        return;
    // Asked for before the capture starts, so that the project is not saved with the slide's old
    // state. A clean selection lets the save go on undelayed.
    event.delayDefault();
    updateCurrentSlide();
}

void SlidesListPanel::onDispose() {
    setSelectedItemWillChangeCallback(nullptr);
    display::nativeStage().offAll(this);
    // Comes before the controllers are disposed, since the handlers of the slide show call them
    // without a null check.
    listenToNotifications(false);
    disposeAndClear(_layoutController);
    disposeAndClear(_htmlTextController);
    disposeAndClear(_textureManager);
    disposeAndClear(_controllersHandler);
    _slides = nullptr;
    _slideUpdatedCallback = nullptr;
    // Waiting updates are dropped without calling their callbacks; a caller must not count on an
    // answer once the panel is gone.
    _waitingUpdates.clear();
    // Disposed ahead of the promises, so that no waiting capture can run and try to complete one
    // of them.
    _pictures->dispose();
    disposeAndClear(_updatePromise);
    disposeAndClear(_createPromise);
    disposeAndClear(_checkStatePromise);
    _firstSlideLabelsData = {};
    _slideToUpdate = nullptr;
    _restoredSlide = nullptr;
    // Done after the parts are disposed, so events that they cause on the way still reach the
    // panel's listeners; nothing dispatched later does.
    removeAllListeners();
    kit::LayoutGroup::onDispose();
}

} // namespace lm::slides
